#pragma once
// Shared pieces of the ZSCPI manager tests: station items of the family (by
// model or language, over a raw socket or VXI-11), a fixture with an
// emulated tester behind the manager, and the manual clock.
#include "../TesterTestSupport.h"

#include "logging/streams/MessageCallback.h"
#include "managers/testermanagers/CZentrovaSCPICommonManager.h"
#include "managers/testers/TesterRegistry.h"
#include "platform/Clock.h"
#include "repository/config/EquipmentConfiguration.h"

namespace zscpi_test {

using Log = std::vector<std::string>;
using Registry = TesterRegistry<CZentrovaSCPICommonManager, RegistryOrder::SessionAddress>;

inline tester_test::Failure General(const std::string& text) { return {"GENERAL_EXCEPTION", text, "", -1}; }

inline std::unique_ptr<instrument_emulator::InstrumentEmulator> Tester()
{
    return tester_test::MakeEmulator("zntv_scpi.dialect");
}

// A station item at an emulator's raw TCP port, with a language text.
inline void AddItem(const std::string& id, const std::string& name, const std::string& language, int port)
{
    EquipmentConfigTypes::EquipmentOptions options;
    options.language = language;
    GetGlobalRepository()->AddEquipmentConfigItem(EquipmentConfigTypes::VisaConnection(
        id, name, "CP", "TCPIP0::127.0.0.1::" + std::to_string(port) + "::SOCKET", options));
}

// A station item reached over VXI-11 (the emulator's portmapper must be the
// station's "VXI11PortmapperPort").
inline void AddVxi11Item(const std::string& id, const std::string& name)
{
    GetGlobalRepository()->AddEquipmentConfigItem(
        EquipmentConfigTypes::IpConnection(id, name, "CP", "inst0", "127.0.0.1", {}));
}

inline void FreshRegistry()
{
    tester_test::FreshStation();
    Registry::Get().Reset();
}

// One ZSCPI tester as the station's call processor, its manager, the
// commands it received and the warnings of the error stream; time stands
// still unless the code waits.
class ZscpiFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        FreshRegistry();
        tester_ = Tester();
        AddItem("Call_Processor1", "Zentrova SCPI", "", tester_->StartTcp(0));
        manager_ = CZentrovaSCPICommonManager::GetInstance(nullptr);
        cursor_ = std::make_unique<tester_test::CommandCursor>(*tester_);
        ErrorStreamHook.Bind(&warnings_, [](void* context, const std::string& text) {
            static_cast<Log*>(context)->push_back(text);
        });
    }
    void TearDown() override
    {
        ErrorStreamHook.Bind(nullptr, nullptr);
        manager_ = RefPtr<CZentrovaSCPICommonManager>();
        FreshRegistry();
    }
    // The commands received since the last call; a query through the same
    // session first makes sure the tester has taken every command written.
    Log Sent()
    {
        CIEEE488_EVFactory::getEquipment("Call_Processor1")->Query("*IDN?");
        Log sent = cursor_->Next();
        sent.pop_back();
        return sent;
    }
    // Sets the tester's dialect version and lets the manager read it.
    void Version(const std::string& version)
    {
        tester_->SetStateValue("version", version);
        manager_->Get_ZNTV_SCPI_Version();
        Sent();
    }
    // The emulator's table as (frequency Hz, value) pairs; empty when missing.
    std::map<double, double> Entries(const std::string& table) const
    {
        auto found = tester_->Table(table);
        return found ? found->entries : std::map<double, double>{};
    }

    platform::ManualClock clock_;
    platform::ScopedClock scopedClock_{clock_};
    std::unique_ptr<instrument_emulator::InstrumentEmulator> tester_;
    RefPtr<CZentrovaSCPICommonManager> manager_;
    std::unique_ptr<tester_test::CommandCursor> cursor_;
    Log warnings_;
};

} // namespace zscpi_test
