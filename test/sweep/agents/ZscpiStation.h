#pragma once
// A station with an emulated ZSCPI tester for the agent tests: the call
// processor, the tester's cal paths and the path-loss database, and the link
// and measurement managers the agent under test is handed.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AgentTestSupport.h"
#include "cleancal/CRFCalCleanMeasurementManager_ZentrovaSCPI.h"
#include "cleancal/CRFLinkManager_ZentrovaSCPI.h"
#include "cleancal/CleanCalServices.h"
#include "equipment/CIEEE488_EV.h"
#include "equipment/CIEEE488_EVFactory.h"
#include "instrument_emulator/InstrumentEmulator.h"
#include "managers/testermanagers/CZentrovaSCPICommonManager.h"
#include "managers/testers/TesterRegistry.h"
#include "repository/config/EquipmentConfiguration.h"
#include "repository/pathloss/CCalibrationManagerFactory.h"
#include "repository/pathloss/ICalibrationManager.h"

namespace agent_test {

using Registry = TesterRegistry<CZentrovaSCPICommonManager, RegistryOrder::SessionAddress>;

class StationCalPaths : public ICalPathProvider {
public:
    int32_t GetOutputCalPath(CIEEE488_EV*) override { return 12; }
    int32_t GetInputCalPath(CIEEE488_EV*) override { return 11; }
    int32_t GetAuxOutputCalPath(CIEEE488_EV*) override { return 13; }
};

// The tester side of a station; the test's SetUp calls Start, its
// TearDown Stop.
class ZscpiStation {
public:
    void Start()
    {
        CIEEE488_EVFactory::releaseAllEquipment();
        GetGlobalRepository()->ClearGroup(6);
        Registry::Get().Reset();
        GetCalibrationManager()->Open(std::string(RFCAL_SOURCE_DIR) + "/testing/fixtures/pathloss/caldb_callbox.xml");
        GetCalibrationManager()->SetConfiguration("CALLBOX");
        cleancal_services::SetCalPathManager(&paths);
        SetCallProcessor("Zentrova SCPI", "wan_devud_zntv_scpi");
        emulator = std::make_unique<instrument_emulator::InstrumentEmulator>(instrument_emulator::Dialect::LoadFile(
            std::string(RFCAL_SOURCE_DIR) + "/testing/instrument_emulator/dialects/zntv_scpi.dialect"));
        const int port = emulator->StartTcp();
        EquipmentConfigTypes::EquipmentOptions options;
        options.language = "wan_devud_zntv_scpi";
        GetGlobalRepository()->AddEquipmentConfigItem(EquipmentConfigTypes::VisaConnection(
            "Call_Processor1", "Zentrova SCPI", "CP", "TCPIP0::127.0.0.1::" + std::to_string(port) + "::SOCKET",
            options));
        link = std::make_unique<CRFLinkManager_ZentrovaSCPI>();
        ASSERT_NE(link->GetSession(), nullptr);
        tester = std::make_unique<CRFCalCleanMeasurementManager_ZentrovaSCPI>();
        tester->SetLinkManager(link.get());
    }
    void Stop()
    {
        tester.reset();
        link.reset();
        Registry::Get().Reset();
        cleancal_services::SetCalPathManager(nullptr);
        SetCallProcessor(nullptr, nullptr);
        CIEEE488_EVFactory::releaseAllEquipment();
        GetGlobalRepository()->ClearGroup(6);
        emulator.reset();
    }
    // The tester commands so far that start with `head`.
    std::vector<std::string> Sent(const std::string& head)
    {
        link->GetSession()->Query("*IDN?");
        std::vector<std::string> out;
        for (const std::string& c : emulator->CommandLog())
            if (c.compare(0, head.size(), head) == 0 && c.find('?') == std::string::npos)
                out.push_back(c);
        return out;
    }

    StationCalPaths paths;
    std::unique_ptr<instrument_emulator::InstrumentEmulator> emulator;
    std::unique_ptr<CRFLinkManager_ZentrovaSCPI> link;
    std::unique_ptr<CRFCalCleanMeasurementManager_ZentrovaSCPI> tester;
};

} // namespace agent_test
