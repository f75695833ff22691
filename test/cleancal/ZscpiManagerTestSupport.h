#pragma once
// The ZSCPI measurement manager against an emulated ZSCPI tester of a
// chosen dialect version: the station (call processor, cal paths, the
// bench's path-loss database), the link manager the sweeps use, and the RF
// bench the tester measures from.
#include <gtest/gtest.h>

#include <atomic>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "CleanCalTestSupport.h"
#include "cleancal/CRFCalCleanMeasurementManager_ZentrovaSCPI.h"
#include "cleancal/CRFLinkManager_ZentrovaSCPI.h"
#include "cleancal/CleanCalServices.h"
#include "core/nodebase/PhoneSeams.h"
#include "equipment/CIEEE488_EV.h"
#include "equipment/CIEEE488_EVFactory.h"
#include "instrument_emulator/InstrumentEmulator.h"
#include "managers/testermanagers/CZentrovaSCPICommonManager.h"
#include "managers/testers/TesterRegistry.h"
#include "repository/config/EquipmentConfiguration.h"
#include "repository/pathloss/CCalibrationManagerFactory.h"
#include "repository/pathloss/CalibrationRecords.h"
#include "repository/pathloss/ICalibrationManager.h"
#include "phone_emulator/PhoneEmulator.h"
#include "phone_emulator/PhoneModel.h"
#include "phonelib/diag/CSerialPort.h"
#include "phonelib/diag/Diag_FTM.h"
#include "phonelib/diag/DlixApi.h"
#include "rfbench/PhoneBench.h"
#include "rfbench/RfBench.h"
#include "rfbench/ZscpiBenchTester.h"

namespace zscpi_manager_test {

using Lines = std::vector<std::string>;
using Registry = TesterRegistry<CZentrovaSCPICommonManager, RegistryOrder::SessionAddress>;
using cleancal_test::ThrownText;

constexpr const char* kClass = "CRFCalCleanMeasurementManager_ZentrovaSCPI::";

// No phone on this bench: the manager's phone handle stays empty at once.
class NoPhone : public phone_seam::IPhoneServices {
public:
    phone_seam::PhoneHandle GetPhoneHandle(uint16_t, int32_t, int32_t) override { return nullptr; }
};

// The emulated phone on a pseudo-terminal, reporting into a bench, and the
// library's connection to it.
struct BenchPhone {
    explicit BenchPhone(rfbench::RfBench& bench) {
        static std::atomic<uint16_t> next{2720};
        model.Install();
        rfbench::AttachPhone(model, bench);
        const uint16_t port = next++;
        CSerialPort::SetDevicePath(port, phone.OpenPty());
        handle = DLIX_ConnectServer(port);
        if (handle) DLIX_ConfigureTimeOut(handle, TRUX_Timeout_SendSync, 400);
    }
    ~BenchPhone() {
        if (handle) DLIX_DisconnectServer(handle);
        phone.Stop();
    }
    emu::PhoneEmulator phone;
    emu::PhoneModel model{phone};
    DLIX_HANDLE handle = nullptr;
};

// Tester input 11, output 12, auxiliary output 13; tests may change them.
class BenchCalPaths : public ICalPathProvider {
public:
    int32_t GetOutputCalPath(CIEEE488_EV*) override { return output; }
    int32_t GetInputCalPath(CIEEE488_EV*) override { return input; }
    int32_t GetAuxOutputCalPath(CIEEE488_EV*) override { return 13; }
    std::vector<int32_t> GetInputCalPaths(CIEEE488_EV*, const std::vector<int32_t>& s) override {
        inputSelectors = s;
        return inputs;
    }
    std::vector<int32_t> GetOutputCalPaths(CIEEE488_EV*, const std::vector<int32_t>& s) override {
        outputSelectors = s;
        return outputs;
    }
    int32_t input = 11;
    int32_t output = 12;
    std::vector<int32_t> inputs{11};
    std::vector<int32_t> outputs{12};
    std::vector<int32_t> inputSelectors{-9};
    std::vector<int32_t> outputSelectors{-9};
};

// The exception's message and source.
template <class F>
std::pair<std::string, std::string> Thrown(F f) {
    try {
        f();
    } catch (const CApplicationException& e) {
        std::string file;
        int32_t line = 0;
        e.GetSourceLocation(file, line);
        return {e.GetMessageText(), file};
    }
    return {"", ""};
}

class ZscpiManagerFixture : public ::testing::Test {
protected:
    void TearDown() override { Stop(); }

    // A fresh station whose tester reports `version`; the manager is made
    // by the factory when `throughFactory`, else directly.
    void Start(const std::string& version, const char* callProcessorName = "Zentrova SCPI") {
        Stop();
        cleancal_test::InstallRoot();
        CIEEE488_EVFactory::releaseAllEquipment();
        GetGlobalRepository()->ClearGroup(6);
        Registry::Get().Reset();
        GetCalibrationManager()->Open(std::string(RFCAL_SOURCE_DIR) +
                                      "/testing/fixtures/pathloss/caldb_zscpi_bench.xml");
        GetCalibrationManager()->SetConfiguration("BENCH");
        cleancal_services::SetCalPathManager(&paths);
        phone_seam::SetPhoneServices(&noPhone);
        cleancal_test::SetCallProcessor(callProcessorName, "wan_devud_zntv_scpi");
        emulator = std::make_unique<instrument_emulator::InstrumentEmulator>(instrument_emulator::Dialect::LoadFile(
            std::string(RFCAL_SOURCE_DIR) + "/testing/instrument_emulator/dialects/zntv_scpi.dialect"));
        emulator->SetStateValue("version", version);
        const int port = emulator->StartTcp();
        EquipmentConfigTypes::EquipmentOptions options;
        options.language = "wan_devud_zntv_scpi";
        GetGlobalRepository()->AddEquipmentConfigItem(EquipmentConfigTypes::VisaConnection(
            "Call_Processor1", callProcessorName, "CP", "TCPIP0::127.0.0.1::" + std::to_string(port) + "::SOCKET",
            options));
        bench = std::make_unique<rfbench::RfBench>();
        ::LossTable uplink;
        GetCalibrationManager()->GetLossTable(11, uplink);
        bench->SetUplinkLoss(rfbench::LossTable(uplink.begin(), uplink.end()));
        tester = std::make_unique<rfbench::ZscpiBenchTester>(*bench);
        tester->Attach(*emulator);
        link = std::make_unique<CRFLinkManager_ZentrovaSCPI>();
        ASSERT_NE(link->GetSession(), nullptr);
        if (!manager) owned = std::make_unique<CRFCalCleanMeasurementManager_ZentrovaSCPI>();
        Manager().SetLinkManager(link.get());
        Sent();
    }
    void Stop() {
        phone.reset();
        if (emulator) emulator->SetBenchHook(nullptr);
        owned.reset();
        CRFCalCleanMeasurementManager_ZentrovaSCPI::ReleaseInstance();
        manager = nullptr;
        link.reset();
        tester.reset();
        Registry::Get().Reset();
        cleancal_services::SetCalPathManager(nullptr);
        phone_seam::SetPhoneServices(nullptr);
        CIEEE488_EVFactory::releaseAllEquipment();
        GetGlobalRepository()->ClearGroup(6);
        emulator.reset();
        seen = 0;
    }
    CRFCalCleanMeasurementManager_ZentrovaSCPI& Manager() { return manager ? *manager : *owned; }

    // The commands since the last call; a query first makes sure the tester
    // has taken every command written.
    Lines Sent() {
        link->GetSession()->Query("*IDN?");
        const Lines all = emulator->CommandLog();
        Lines out(all.begin() + static_cast<long>(seen), all.end());
        seen = all.size();
        out.pop_back();
        return out;
    }
    // The commands since the last call that start with one of the heads.
    Lines SentStarting(const std::vector<std::string>& heads) {
        Lines out;
        for (const std::string& c : Sent())
            for (const std::string& h : heads)
                if (c.compare(0, h.size(), h) == 0) {
                    out.push_back(c);
                    break;
                }
        return out;
    }
    // The bench's WCDMA band I phone: -40 dBm at gain index 0, 0.5 dB per
    // index, PA state 1 12.25 dB lower.
    void PhoneModel() {
        rfbench::TxModel model;
        model.dbmAtGainZero = -40.0;
        model.dbPerGainIndex = 0.5;
        model.paStateOffsetDb = {{0, 0.0}, {1, -12.25}};
        bench->SetTxModel(9, 0, model);
    }
    // That phone transmitting with the given gain index.
    void Phone(int32_t gainIndex, int32_t paState = 0) {
        PhoneModel();
        bench->ReportRfMode(9);
        bench->ReportTx(true);
        bench->ReportGainIndex(gainIndex);
        bench->ReportPaState(paState);
    }
    // Replies to the single power fetch, one per measurement.
    void ScriptPowerReplies(std::deque<std::string> replies) {
        scripted = std::move(replies);
        emulator->SetBenchHook([this](const std::string& c, std::optional<std::string>& reply) {
            if (c != "ZNTV:FETCh:SENSe:POWer?") return false;
            reply = scripted.empty() ? std::string("0,0") : scripted.front();
            if (!scripted.empty()) scripted.pop_front();
            return true;
        });
    }

    BenchCalPaths paths;
    NoPhone noPhone;
    std::unique_ptr<instrument_emulator::InstrumentEmulator> emulator;
    std::unique_ptr<rfbench::RfBench> bench;
    std::unique_ptr<rfbench::ZscpiBenchTester> tester;
    std::unique_ptr<CRFLinkManager_ZentrovaSCPI> link;
    std::unique_ptr<CRFCalCleanMeasurementManager_ZentrovaSCPI> owned;
    CRFCalCleanMeasurementManager_ZentrovaSCPI* manager = nullptr;
    std::deque<std::string> scripted;
    size_t seen = 0;
    std::unique_ptr<BenchPhone> phone;
};

// The segments of a sweep on one WCDMA band I channel.
inline std::vector<TE_Segment> Segments(size_t count, int32_t channel, double durationMs) {
    std::vector<TE_Segment> out(count);
    for (TE_Segment& s : out) {
        s.rfMode = 9;
        s.channel = channel;
        s.segmentLengthMs = durationMs;
        s.testerAction = 1;
        s.expectedUlPowerDbm = 0.0;
        s.dlLevelDbm = -80.0;
    }
    return out;
}

}  // namespace zscpi_manager_test
