// The 8960 measurement manager reading an emulated test set's replies: a
// 400-step Tx sweep fetch and a 47,000-sample pre-distortion capture (two
// definite-length blocks of big-endian floats).
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

#include "base/CApplicationException.h"
#include "cleancal/CRFCalCleanMeasurementManager_8960.h"
#include "cleancal/CleanCalServices.h"
#include "core/nodebase/PhoneSeams.h"
#include "equipment/CIEEE488_EVFactory.h"
#include "instrument_emulator/InstrumentEmulator.h"
#include "managers/testers/C8960AppLoader.h"
#include "managers/testers/C8960CommonManager.h"
#include "managers/testers/TesterRegistry.h"
#include "platform/Clock.h"
#include "repository/IGlobalRepository.h"
#include "repository/config/EquipmentConfiguration.h"
#include "support/TempInstallRoot.h"

namespace bench8960 {

class Paths : public ICalPathProvider {
public:
    int32_t GetOutputCalPath(CIEEE488_EV*) override { return 12; }
    int32_t GetInputCalPath(CIEEE488_EV*) override { return 11; }
};

class NoPhone : public phone_seam::IPhoneServices {
public:
    phone_seam::PhoneHandle GetPhoneHandle(uint16_t, int32_t, int32_t) override { return nullptr; }
};

// A station whose call processor is an emulated 8960.
struct Station {
    Station() {
        cleancal_services::SetCalPathManager(&paths);
        phone_seam::SetPhoneServices(&phone);
        IGlobalRepository* r = GetGlobalRepository();
        tester = std::make_unique<instrument_emulator::InstrumentEmulator>(instrument_emulator::Dialect::LoadFile(
            std::string(RFCAL_SOURCE_DIR) + "/testing/instrument_emulator/dialects/agilent_8960.dialect"));
        const int port = tester->StartTcp();
        EquipmentConfigTypes::EquipmentOptions options;
        options.language = "wan_devud_native";
        r->AddEquipmentConfigItem(EquipmentConfigTypes::VisaConnection(
            "Call_Processor1", "HP 8960", "CP", "TCPIP0::127.0.0.1::" + std::to_string(port) + "::SOCKET", options));
        manager = std::make_unique<CRFCalCleanMeasurementManager_8960>();
    }
    ~Station() {
        manager.reset();
        cleancal_services::SetCalPathManager(nullptr);
        phone_seam::SetPhoneServices(nullptr);
        TesterRegistry<C8960AppLoader>::Get().Reset();
        TesterRegistry<C8960CommonManager>::Get().Reset();
        CIEEE488_EVFactory::releaseAllEquipment();
        GetGlobalRepository()->ClearGroup(6);
    }
    test_support::TempInstallRoot root{"rfcal_bench_8960"};
    Paths paths;
    NoPhone phone;
    std::unique_ptr<instrument_emulator::InstrumentEmulator> tester;
    std::unique_ptr<CRFCalCleanMeasurementManager_8960> manager;
};

// "#6" + six length digits + the floats, most significant byte first.
std::string Block(size_t count, float first) {
    std::string data;
    for (size_t i = 0; i < count; ++i) {
        const float v = first - static_cast<float>(i % 400) * 0.125f;
        uint32_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        for (int b = 3; b >= 0; --b) data.push_back(static_cast<char>((bits >> (8 * b)) & 0xFF));
    }
    std::string length = std::to_string(data.size());
    return "#6" + std::string(6 - length.size(), '0') + length + data;
}

void BM_8960TxSweepReply400(benchmark::State& state) {
    try {
        Station station;
        std::string reply = "+0";
        for (int i = 0; i < 400; ++i) reply += "," + std::to_string(-10.0 - i * 0.1);
        station.tester->SetStateValue("count_WTDP", "400");
        station.tester->SetStateValue("steps_WTDP", reply);
        station.tester->SetStateValue("expected", "-5");
        station.manager->TE_Set_Personality(1);
        std::vector<double> results;
        for (auto _ : state) {
            station.manager->TE_Get_Cal_Lin_Sweep_Results(results);
            station.tester->ClearLog();
        }
        if (results.size() != 400) state.SkipWithError("the sweep did not return 400 steps");
    } catch (const CApplicationException& e) {
        state.SkipWithError(e.GetMessageText().c_str());
    }
}
BENCHMARK(BM_8960TxSweepReply400)->Unit(benchmark::kMillisecond);

void BM_8960PcalBlock47000(benchmark::State& state) {
    try {
        Station station;
        const std::string amplitude = Block(47000, -10.0f);
        const std::string phase = Block(47000, 90.0f);
        station.tester->SetBenchHook([&](const std::string& c, std::optional<std::string>& reply) {
            if (c == "FETCh:PCALibration:SAMPle:AMPLitude:DBM:BINary?") reply = amplitude;
            else if (c == "FETCh:PCALibration:SAMPle:PHASe:BINary?") reply = phase;
            else return false;
            return true;
        });
        station.tester->SetStateValue("pcal_count", "47000");
        platform::ManualClock clock;
        platform::ScopedClock scoped(clock);
        uint32_t count = 0;
        std::vector<float> phases, amplitudes;
        for (auto _ : state) {
            station.manager->TE_Get_PreDist_Capture_Data(&count, phases, amplitudes);
            station.tester->ClearLog();
        }
        station.tester->SetBenchHook(nullptr);
        if (count != 47000) state.SkipWithError("the capture did not return 47000 samples");
    } catch (const CApplicationException& e) {
        state.SkipWithError(e.GetMessageText().c_str());
    }
}
BENCHMARK(BM_8960PcalBlock47000)->Unit(benchmark::kMillisecond);

}  // namespace bench8960
