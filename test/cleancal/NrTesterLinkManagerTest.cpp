// The link managers of the UXM family with a recording common manager.
#include <gtest/gtest.h>

#include "CleanCalTestSupport.h"
#include "cleancal/NrTesterLinkManagers.h"
#include "equipment/CIEEE488_EVFactory.h"
#include "instrument_emulator/InstrumentEmulator.h"
#include "repository/config/EquipmentConfiguration.h"

namespace {

using cleancal_test::ThrownText;
using Lines = std::vector<std::string>;

class RecordingCommonManager : public INrTesterCommonManager {
public:
    void Preset() override { calls.push_back("Preset"); }
    void ClearStatus() override { calls.push_back("ClearStatus"); }
    void SetOutputOff() override { calls.push_back("SetOutputOff"); }
    void SetOutputAndPortsOff() override { calls.push_back("SetOutputAndPortsOff"); }
    void SetRFInPort(int32_t p) override { calls.push_back("SetRFInPort " + std::to_string(p)); }
    void SetLossTablePorts(int32_t a, int32_t b) override {
        calls.push_back("SetLossTablePorts " + std::to_string(a) + " " + std::to_string(b));
    }
    void Load_Loss_Table() override { calls.push_back("Load_Loss_Table"); }
    void Clear_Path_Loss_Table() override { calls.push_back("Clear_Path_Loss_Table"); }
    Lines calls;
};

const char* kManagers[] = {"CUXMCommonManager", "CCMP200CommonManager", "CMT8000CommonManager", "CIQGIGCommonManager",
                           "CE7760CommonManager"};

struct FamilyCase {
    NrTesterLinkManager::Family family;
    const char* className;
    Lines preset;
};

class NrTesterLinkManagers : public ::testing::TestWithParam<FamilyCase> {
protected:
    void SetUp() override {
        cleancal_test::InstallRoot();
        CIEEE488_EVFactory::releaseAllEquipment();
        GetGlobalRepository()->ClearGroup(6);
        for (const char* m : kManagers)
            SetNrCommonManagerLookup(m, [this](CIEEE488_EV*) {
                return std::shared_ptr<INrTesterCommonManager>(common, &*common);
            });
    }
    void TearDown() override {
        for (const char* m : kManagers) SetNrCommonManagerLookup(m, nullptr);
        CIEEE488_EVFactory::releaseAllEquipment();
        GetGlobalRepository()->ClearGroup(6);
    }
    void AddTester() {
        const int port = emulator.StartTcp();
        GetGlobalRepository()->AddEquipmentConfigItem(EquipmentConfigTypes::VisaConnection(
            "Call_Processor1", "Keysight UXM", "CP", "TCPIP0::127.0.0.1::" + std::to_string(port) + "::SOCKET", {}));
    }

    std::shared_ptr<RecordingCommonManager> common = std::make_shared<RecordingCommonManager>();
    instrument_emulator::InstrumentEmulator emulator{
        instrument_emulator::Dialect::Parse("model uxm\nidn Keysight,UXM,0,1\n")};
};

TEST_P(NrTesterLinkManagers, PresetRoutesThePortsOfTheFamily) {
    AddTester();
    NrTesterLinkManager link(GetParam().family);
    ASSERT_NE(link.GetSession(), nullptr);
    EXPECT_EQ(link.ClassName(), std::string(GetParam().className));
    link.TE_Set_Current_DLULFREQ(1.0, 2.0);
    link.TE_Preset();
    EXPECT_EQ(common->calls, GetParam().preset);
    EXPECT_EQ(link.Get_Link_Info().dlFrequency, CRFCalLinkInfo::kUnknown);
    const size_t sent = emulator.CommandLog().size();
    double level = -50.0;
    link.TE_Set_DL_Level(level);
    link.TE_Set_DL_Frequency(level, true);
    EXPECT_EQ(emulator.CommandLog().size(), sent);  // presence only
}

TEST_P(NrTesterLinkManagers, PortsAddFiftyAndPresenceIsChecked) {
    NrTesterLinkManager link(GetParam().family);
    EXPECT_EQ(link.GetSession(), nullptr);
    link.TE_Set_RF_In_Port(2);
    link.TE_Set_Loss_Table_Ports(1, 2);
    link.TE_Load_Loss_Table();
    const bool mt8000 = GetParam().family == NrTesterLinkManager::Family::MT8000;
    EXPECT_EQ(common->calls, mt8000 ? (Lines{"SetRFInPort 52", "Load_Loss_Table"})
                                    : (Lines{"SetRFInPort 52", "SetLossTablePorts 51 52", "Load_Loss_Table"}));
    int32_t band = 7;
    link.TE_Set_Band(band, 0, true);
    EXPECT_EQ(link.GetBand(), 7);
    band = 8;
    EXPECT_EQ(ThrownText([&] { link.TE_Set_Band(band, 0, false); }).rfind("No Call_Processor1 equipment", 0), 0u);
    EXPECT_EQ(link.GetBand(), 7);
    EXPECT_EQ(ThrownText([&] { link.TE_Preset(); }).rfind("No Call_Processor1 equipment", 0), 0u);
    EXPECT_EQ(ThrownText([&] { link.TE_Clear_Path_Losses(); }).rfind("No Call_Processor1 equipment", 0), 0u);
    EXPECT_EQ(common->calls.size(), mt8000 ? 2u : 3u);
}

INSTANTIATE_TEST_SUITE_P(
    Families, NrTesterLinkManagers,
    ::testing::Values(
        FamilyCase{NrTesterLinkManager::Family::UXM, "CRFLinkManager_UXM",
                   {"Preset", "ClearStatus", "SetOutputOff", "SetRFInPort 51"}},
        FamilyCase{NrTesterLinkManager::Family::CMP200, "CRFLinkManager_CMP200", {"Preset", "SetRFInPort 51"}},
        FamilyCase{NrTesterLinkManager::Family::MT8000, "CRFLinkManager_MT8000",
                   {"Preset", "SetLossTablePorts 51 52", "SetRFInPort 51"}},
        FamilyCase{NrTesterLinkManager::Family::IQGIG, "CRFLinkManager_IQGIG",
                   {"Preset", "SetLossTablePorts 51 52", "SetRFInPort 52"}},
        FamilyCase{NrTesterLinkManager::Family::E7760, "CRFLinkManager_E7760",
                   {"Preset", "ClearStatus", "SetOutputAndPortsOff", "SetRFInPort 51"}}));

TEST(NrTesterLinkManagerLookup, WithoutTheCommonManagerTheLinkManagerIsNotMade) {
    cleancal_test::InstallRoot();
    EXPECT_EQ(ThrownText([] { NrTesterLinkManager link(NrTesterLinkManager::Family::IQGIG); }),
              "CIQGIGCommonManager (for CRFLinkManager_IQGIG) is not available in this build yet.");
}

}  // namespace
