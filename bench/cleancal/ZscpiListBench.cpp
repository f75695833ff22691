// The ZSCPI measurement manager composing 4000-segment lists for an
// emulated tester: the analyzer power list of a linearizer sweep and the
// generator list of an Rx-only sweep, each sent as single commands.
#include <benchmark/benchmark.h>

#include <memory>

#include "base/CApplicationException.h"
#include "cleancal/CRFCalCleanMeasurementManager_ZentrovaSCPI.h"
#include "cleancal/CRFLinkManager_ZentrovaSCPI.h"
#include "cleancal/CleanCalServices.h"
#include "core/nodebase/PhoneSeams.h"
#include "equipment/CIEEE488_EVFactory.h"
#include "instrument_emulator/InstrumentEmulator.h"
#include "managers/testermanagers/CZentrovaSCPICommonManager.h"
#include "managers/testers/TesterRegistry.h"
#include "repository/IGlobalRepository.h"
#include "repository/config/EquipmentConfiguration.h"
#include "repository/pathloss/CCalibrationManagerFactory.h"
#include "repository/pathloss/ICalibrationManager.h"
#include "support/TempInstallRoot.h"

namespace {

class BenchPaths : public ICalPathProvider {
public:
    int32_t GetOutputCalPath(CIEEE488_EV*) override { return 12; }
    int32_t GetInputCalPath(CIEEE488_EV*) override { return 11; }
    int32_t GetAuxOutputCalPath(CIEEE488_EV*) override { return 13; }
};

class NoPhone : public phone_seam::IPhoneServices {
public:
    phone_seam::PhoneHandle GetPhoneHandle(uint16_t, int32_t, int32_t) override { return nullptr; }
};

// A station whose call processor is an emulated ZSCPI tester of version 1.9.
struct ZscpiStation {
    ZscpiStation() {
        GetCalibrationManager()->Open(std::string(RFCAL_SOURCE_DIR) +
                                      "/testing/fixtures/pathloss/caldb_zscpi_bench.xml");
        GetCalibrationManager()->SetConfiguration("BENCH");
        cleancal_services::SetCalPathManager(&paths);
        phone_seam::SetPhoneServices(&phone);
        IGlobalRepository* r = GetGlobalRepository();
        r->SetString("Call_Processor1name", "Zentrova SCPI", 3);
        r->SetString("Call_Processor1language", "wan_devud_zntv_scpi", 3);
        tester = std::make_unique<instrument_emulator::InstrumentEmulator>(instrument_emulator::Dialect::LoadFile(
            std::string(RFCAL_SOURCE_DIR) + "/testing/instrument_emulator/dialects/zntv_scpi.dialect"));
        const int port = tester->StartTcp();
        EquipmentConfigTypes::EquipmentOptions options;
        options.language = "wan_devud_zntv_scpi";
        r->AddEquipmentConfigItem(EquipmentConfigTypes::VisaConnection(
            "Call_Processor1", "Zentrova SCPI", "CP", "TCPIP0::127.0.0.1::" + std::to_string(port) + "::SOCKET",
            options));
        link = std::make_unique<CRFLinkManager_ZentrovaSCPI>();
        manager = std::make_unique<CRFCalCleanMeasurementManager_ZentrovaSCPI>();
        manager->SetLinkManager(link.get());
        manager->TE_Set_Technology(1);
        manager->TE_Set_Band(100, 0, false);
    }
    ~ZscpiStation() {
        manager.reset();
        link.reset();
        cleancal_services::SetCalPathManager(nullptr);
        phone_seam::SetPhoneServices(nullptr);
        TesterRegistry<CZentrovaSCPICommonManager, RegistryOrder::SessionAddress>::Get().Reset();
        CIEEE488_EVFactory::releaseAllEquipment();
        GetGlobalRepository()->ClearGroup(6);
    }
    test_support::TempInstallRoot root{"rfcal_bench_zscpi"};
    BenchPaths paths;
    NoPhone phone;
    std::unique_ptr<instrument_emulator::InstrumentEmulator> tester;
    std::unique_ptr<CRFLinkManager_ZentrovaSCPI> link;
    std::unique_ptr<CRFCalCleanMeasurementManager_ZentrovaSCPI> manager;
};

std::vector<TE_Segment> Segments(size_t count) {
    std::vector<TE_Segment> out(count);
    for (size_t i = 0; i < count; ++i) {
        out[i].rfMode = 9;
        out[i].channel = 9612 + static_cast<int32_t>(i % 276);
        out[i].channel2 = 0;
        out[i].segmentLengthMs = 2.0;
        out[i].testerAction = 1;
        out[i].expectedUlPowerDbm = 20.0 - static_cast<double>(i % 50);
        out[i].dlLevelDbm = -60.0 - static_cast<double>(i % 40);
    }
    return out;
}

// Runs one configuration per iteration; a failure ends the benchmark with its text.
template <class F>
void RunLists(benchmark::State& state, F configure) {
    try {
        ZscpiStation station;
        std::vector<TE_Segment> segments = Segments(4000);
        for (auto _ : state) {
            configure(*station.manager, segments);
            station.tester->ClearLog();
        }
    } catch (const CApplicationException& e) {
        state.SkipWithError(e.GetMessageText().c_str());
    }
}

void BM_ZscpiAnalyzerList4000(benchmark::State& state) {
    RunLists(state, [](CRFCalCleanMeasurementManager_ZentrovaSCPI& m, std::vector<TE_Segment>& segments) {
        int32_t start = 0;
        double time = 0.0;
        m.TE_Config_Cal_Lin_Sweep(segments, start, time);
    });
}
BENCHMARK(BM_ZscpiAnalyzerList4000)->Unit(benchmark::kMillisecond);

void BM_ZscpiGeneratorList4000(benchmark::State& state) {
    RunLists(state, [](CRFCalCleanMeasurementManager_ZentrovaSCPI& m, std::vector<TE_Segment>& segments) {
        int32_t start = 0;
        double time = 0.0;
        m.TE_Config_Cal_Rx_Sweep_Impl(segments, start, time, 0, 1);
    });
}
BENCHMARK(BM_ZscpiGeneratorList4000)->Unit(benchmark::kMillisecond);

}  // namespace
