#pragma once
// The 8960 measurement manager against an emulated 8960 as the station's
// Call_Processor1 ("HP 8960"): the bench's path-loss database with the cal
// paths 11 (input) and 12 (output), a link manager whose uplink loss and
// downlink modulation a test sets, and the RF bench with its 8960 tester
// for the tests that measure a modelled phone.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "CleanCalTestSupport.h"
#include "ZscpiManagerTestSupport.h"
#include "cleancal/CRFCalCleanMeasurementManagerFactory.h"
#include "cleancal/CRFCalCleanMeasurementManager_8960.h"
#include "logging/streams/MessageCallback.h"
#include "managers/testers/C8960AppLoader.h"
#include "managers/testers/C8960CommonManager.h"
#include "rfbench/Bench8960Tester.h"

namespace manager8960_test {

using Lines = std::vector<std::string>;
using cleancal_test::ThrownText;
using zscpi_manager_test::Thrown;

constexpr const char* kClass = "CRFCalCleanMeasurementManager_8960::";

// The link manager the level rules read: its uplink loss and the downlink
// modulation type are the test's.
class TestLink : public cleancal_test::RecordingLinkManager {
public:
    void SetUlLoss(double loss) { m_ulLoss = loss; }
    void SetModulation(int32_t type) { m_linkInfo.modulationType = type; }
};

// The exception's error name.
template <class F>
std::string ThrownName(F f) {
    try {
        f();
    } catch (const CApplicationException& e) {
        return e.GetName();
    }
    return "<none>";
}

class Manager8960Fixture : public ::testing::Test {
protected:
    void SetUp() override {
        cleancal_test::InstallRoot();
        CIEEE488_EVFactory::releaseAllEquipment();
        GetGlobalRepository()->ClearGroup(6);
        ResetCommon();
        GetCalibrationManager()->Open(std::string(RFCAL_SOURCE_DIR) +
                                      "/testing/fixtures/pathloss/caldb_zscpi_bench.xml");
        GetCalibrationManager()->SetConfiguration("BENCH");
        cleancal_services::SetCalPathManager(&paths);
        phone_seam::SetPhoneServices(&noPhone);
        cleancal_test::SetCallProcessor("HP 8960", "wan_devud_native");
        emulator = std::make_unique<instrument_emulator::InstrumentEmulator>(instrument_emulator::Dialect::LoadFile(
            std::string(RFCAL_SOURCE_DIR) + "/testing/instrument_emulator/dialects/agilent_8960.dialect"));
        const int port = emulator->StartTcp();
        EquipmentConfigTypes::EquipmentOptions options;
        options.language = "wan_devud_native";
        GetGlobalRepository()->AddEquipmentConfigItem(EquipmentConfigTypes::VisaConnection(
            "Call_Processor1", "HP 8960", "CP", "TCPIP0::127.0.0.1::" + std::to_string(port) + "::SOCKET", options));
        CRFCalCleanMeasurementManager_8960::ReleaseInstance();
        ASSERT_EQ(ThrownText([&] {
                      manager = dynamic_cast<CRFCalCleanMeasurementManager_8960*>(
                          CRFCalCleanMeasurementManagerFactory::getObject());
                  }),
                  "");
        ASSERT_NE(manager, nullptr);
        ASSERT_NE(manager->GetSession(), nullptr);
        link.SetUlLoss(-0.7);
        manager->SetLinkManager(&link);
        ErrorStreamHook.Bind(&errors, [](void* context, const std::string& text) {
            static_cast<Lines*>(context)->push_back(text);
        });
        DebugStreamHook.Bind(&debug, [](void* context, const std::string& text) {
            static_cast<Lines*>(context)->push_back(text);
        });
        ASSERT_EQ(ThrownText([&] { Sent(); }), "");
    }
    void TearDown() override {
        ErrorStreamHook.Bind(nullptr, nullptr);
        DebugStreamHook.Bind(nullptr, nullptr);
        if (emulator) emulator->SetBenchHook(nullptr);
        tester.reset();
        CRFCalCleanMeasurementManager_8960::ReleaseInstance();
        ResetCommon();
        cleancal_services::SetCalPathManager(nullptr);
        phone_seam::SetPhoneServices(nullptr);
        CIEEE488_EVFactory::releaseAllEquipment();
        GetGlobalRepository()->ClearGroup(6);
        cleancal_test::SetCallProcessor(nullptr, nullptr);
        emulator.reset();
    }
    static void ResetCommon() {
        TesterRegistry<C8960AppLoader>::Get().Reset();
        TesterRegistry<C8960CommonManager>::Get().Reset();
    }
    CRFCalCleanMeasurementManager_8960& M() { return *manager; }

    // The commands the tester received since the last call (an
    // identification query closes the exchange and is left out).
    Lines Sent() {
        manager->GetSession()->Query("*IDN?");
        const Lines all = emulator->CommandLog();
        Lines out(all.begin() + static_cast<long>(seen), all.end() - 1);
        seen = all.size();
        return out;
    }
    // Those of the commands that start with one of the heads.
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
    void Set(const std::string& var, const std::string& value) { emulator->SetStateValue(var, value); }
    void Configure(int32_t technology, int32_t personality, int32_t band = 100, int32_t rfMode = 9) {
        M().TE_Set_Technology(technology);
        M().TE_Set_Personality(personality);
        M().TE_Set_Band(band, rfMode, false);
    }
    // The test set runs the WCDMA application (the common manager's level
    // checks follow it).
    void WcdmaApplication() {
        GetGlobalRepository()->SetString("WCDMA Supported Applications", "8960:WCDMA=A.01=fs1", 2);
        std::string name, revision;
        const RefPtr<C8960CommonManager> common = C8960CommonManager::GetInstance(manager->GetSession());
        common->SwitchApplication(1, name, revision);
        common->SetRFOutPort(RF_PORT_MAIN);
        Sent();
    }
    // The RF bench with the 8960 tester as the emulator's bench hook and a
    // WCDMA band I phone (RF mode 9) on channel 9750 transmitting.
    void Bench() {
        bench = std::make_unique<rfbench::RfBench>();
        ::LossTable uplink, downlink;
        GetCalibrationManager()->GetLossTable(11, uplink);
        GetCalibrationManager()->GetLossTable(12, downlink);
        bench->SetUplinkLoss(rfbench::LossTable(uplink.begin(), uplink.end()));
        bench->SetDownlinkLoss(rfbench::LossTable(downlink.begin(), downlink.end()));
        tester = std::make_unique<rfbench::Bench8960Tester>(*bench);
        tester->Attach(*emulator);
        rfbench::TxModel model;
        model.dbmAtGainZero = -40.0;
        model.dbPerGainIndex = 0.5;
        bench->SetTxModel(9, 0, model);
        bench->ReportRfMode(9);
        bench->ReportChannel(9750);
        bench->ReportTx(true);
    }

    zscpi_manager_test::BenchCalPaths paths;
    zscpi_manager_test::NoPhone noPhone;
    TestLink link;
    std::unique_ptr<instrument_emulator::InstrumentEmulator> emulator;
    std::unique_ptr<rfbench::RfBench> bench;
    std::unique_ptr<rfbench::Bench8960Tester> tester;
    CRFCalCleanMeasurementManager_8960* manager = nullptr;
    Lines errors;
    Lines debug;
    size_t seen = 0;
};

}  // namespace manager8960_test
