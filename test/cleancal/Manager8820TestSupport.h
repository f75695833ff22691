#pragma once
// The MT8820 measurement manager against an emulated MT8820C as the
// station's Call_Processor1 ("Anritsu MT8820"), made by the factory: the
// bench's path-loss database with the cal paths 11 (input), 12 (output) and
// 13 (aux output), the station's MT8820 link manager, and the RF bench with
// its MT8820 tester for the tests that measure a modelled phone.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CleanCalTestSupport.h"
#include "ZscpiManagerTestSupport.h"
#include "cleancal/CRFCalCleanMeasurementManagerFactory.h"
#include "cleancal/CRFCalCleanMeasurementManager_8820.h"
#include "cleancal/CRFLinkManager_8820.h"
#include "logging/streams/MessageCallback.h"
#include "managers/testers/C8820CommonManager.h"
#include "rfbench/Mt8820BenchTester.h"

namespace manager8820_test {

using Lines = std::vector<std::string>;
using cleancal_test::ThrownText;

constexpr const char* kClass = "CRFCalCleanMeasurementManager_8820::";

class Manager8820Fixture : public ::testing::Test {
protected:
    void TearDown() override { Stop(); }

    // A fresh station whose tester runs `technology`'s standard; the
    // manager's technology and personality are set to it.
    void Start(int32_t technology = 1) {
        Stop();
        cleancal_test::InstallRoot();
        CIEEE488_EVFactory::releaseAllEquipment();
        GetGlobalRepository()->ClearGroup(6);
        TesterRegistry<C8820CommonManager>::Get().Reset();
        GetCalibrationManager()->Open(std::string(RFCAL_SOURCE_DIR) +
                                      "/testing/fixtures/pathloss/caldb_zscpi_bench.xml");
        GetCalibrationManager()->SetConfiguration("BENCH");
        cleancal_services::SetCalPathManager(&paths);
        phone_seam::SetPhoneServices(&noPhone);
        cleancal_test::SetCallProcessor("Anritsu MT8820", "wan_devud_native");
        emulator = std::make_unique<instrument_emulator::InstrumentEmulator>(instrument_emulator::Dialect::LoadFile(
            std::string(RFCAL_SOURCE_DIR) + "/testing/instrument_emulator/dialects/anritsu_mt8820.dialect"));
        // The tester holds the WCDMA, GSM and LTE measurement software, all
        // three loaded.
        emulator->SetStateValue("mcsopt", "MX882000,MX882001,MX882012");
        emulator->SetStateValue("slot3", "LTE,22.50");
        const int port = emulator->StartTcp();
        EquipmentConfigTypes::EquipmentOptions options;
        options.language = "wan_devud_native";
        GetGlobalRepository()->AddEquipmentConfigItem(EquipmentConfigTypes::VisaConnection(
            "Call_Processor1", "Anritsu MT8820", "CP", "TCPIP0::127.0.0.1::" + std::to_string(port) + "::SOCKET",
            options));
        bench = std::make_unique<rfbench::RfBench>();
        ::LossTable uplink;
        GetCalibrationManager()->GetLossTable(11, uplink);
        bench->SetUplinkLoss(rfbench::LossTable(uplink.begin(), uplink.end()));
        tester = std::make_unique<rfbench::Mt8820BenchTester>(*bench);
        tester->Attach(*emulator);
        link = std::make_unique<CRFLinkManager_8820>();
        ASSERT_NE(link->GetSession(), nullptr);
        CRFCalCleanMeasurementManager_8820::ReleaseInstance();
        manager = dynamic_cast<CRFCalCleanMeasurementManager_8820*>(CRFCalCleanMeasurementManagerFactory::getObject());
        ASSERT_NE(manager, nullptr);
        manager->SetLinkManager(link.get());
        std::string name, version;
        int32_t personality = technology;
        link->TE_Set_Personality_To_Use(personality, true);
        link->TE_Set_Technology(technology, name, version);
        C8820CommonManager::GetInstance(link->GetSession())->SetRFOutPort(RF_PORT_MAIN);
        manager->TE_Set_Technology(technology);
        manager->TE_Set_Personality(technology);
        ErrorStreamHook.Bind(&errors, [](void* context, const std::string& text) {
            static_cast<Lines*>(context)->push_back(text);
        });
        Sent();
    }
    void Stop() {
        ErrorStreamHook.Bind(nullptr, nullptr);
        if (emulator) emulator->SetBenchHook(nullptr);
        manager = nullptr;
        CRFCalCleanMeasurementManager_8820::ReleaseInstance();
        link.reset();
        tester.reset();
        TesterRegistry<C8820CommonManager>::Get().Reset();
        cleancal_services::SetCalPathManager(nullptr);
        phone_seam::SetPhoneServices(nullptr);
        CIEEE488_EVFactory::releaseAllEquipment();
        GetGlobalRepository()->ClearGroup(6);
        cleancal_test::SetCallProcessor(nullptr, nullptr);
        emulator.reset();
        seen = 0;
    }
    CRFCalCleanMeasurementManager_8820& Manager() { return *manager; }

    // The commands since the last call (an identification query closes the
    // exchange and is left out).
    Lines Sent() {
        link->GetSession()->Query("*IDN?");
        const Lines all = emulator->CommandLog();
        Lines out(all.begin() + static_cast<long>(seen), all.end() - 1);
        seen = all.size();
        return out;
    }
    // Those of them that start with one of the heads.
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

    zscpi_manager_test::BenchCalPaths paths;
    zscpi_manager_test::NoPhone noPhone;
    std::unique_ptr<instrument_emulator::InstrumentEmulator> emulator;
    std::unique_ptr<rfbench::RfBench> bench;
    std::unique_ptr<rfbench::Mt8820BenchTester> tester;
    std::unique_ptr<CRFLinkManager_8820> link;
    CRFCalCleanMeasurementManager_8820* manager = nullptr;
    Lines errors;
    size_t seen = 0;
};

}  // namespace manager8820_test
