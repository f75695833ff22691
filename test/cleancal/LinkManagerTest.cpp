// The link-manager base: stored link state, retuning by channel, personality
// and downlink modulation, and the no-tester link manager.
#include <gtest/gtest.h>

#include "CleanCalTestSupport.h"
#include "cleancal/CRFCalCleanMeasurementManagerFactory.h"
#include "cleancal/SignalGeneratorLinkManagers.h"
#include "phonelib/band/CBandHelper.h"

namespace {

using cleancal_test::RecordingLinkManager;
using cleancal_test::ThrownText;
using Lines = std::vector<std::string>;

class LinkManagerBase : public ::testing::Test {
protected:
    void SetUp() override {
        cleancal_test::SetCallProcessor(nullptr, nullptr);
        measurement = CRFCalCleanMeasurementManagerFactory::getObject();
        measurement->Set_Init_Version(0);
        measurement->TE_Set_Apply_Path_Loss(1);
        band = CBandHelper::RFModeToNVMode(9);  // WCDMA IMT
        link.TE_Set_Band(band, 0, false);
    }
    void TearDown() override {
        measurement->Set_Init_Version(0);
        measurement->TE_Set_Apply_Path_Loss(1);
    }
    std::string Dl(int32_t ch) { return std::to_string(CBandHelper::CalculateDLFrequency(band, ch, true)); }
    std::string Ul(int32_t ch) { return std::to_string(CBandHelper::CalculateULFrequency(band, ch, true)); }

    IRFCalCleanMeasurementManager* measurement = nullptr;
    RecordingLinkManager link;
    int32_t band = 0;
    double noOffset = 0.0;
};

TEST_F(LinkManagerBase, SetChannelRetunesDownlinkThenUplinkOnlyWhenChanged) {
    int32_t channel = 9612;
    link.TE_Set_Channel(channel, noOffset, noOffset);
    EXPECT_EQ(link.Take(), (Lines{"CLEAR", "DL " + Dl(9612) + " loss", "UL " + Ul(9612) + " loss"}));
    link.TE_Set_Channel(channel, noOffset, noOffset);
    EXPECT_TRUE(link.Take().empty());
    channel = 9750;
    link.TE_Set_Channel(channel, noOffset, noOffset);
    EXPECT_EQ(link.Take(), (Lines{"CLEAR", "DL " + Dl(9750) + " loss", "UL " + Ul(9750) + " loss"}));
    // Forgetting the frequencies makes the same channel send again.
    link.TE_Set_Current_DLULFREQ(CRFCalLinkInfo::kUnknown, CRFCalLinkInfo::kUnknown);
    link.TE_Set_Channel(channel, noOffset, noOffset);
    EXPECT_EQ(link.Take().size(), 3u);
    // A downlink offset alone still sets both, downlink first.
    double dlOffset = 0.5;
    link.TE_Set_Channel(channel, dlOffset, noOffset);
    const Lines sent = link.Take();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[1].rfind("DL ", 0), 0u);
    EXPECT_EQ(sent[2], "UL " + Ul(9750) + " loss");
    double ul = 0, dl = 0;
    link.TE_Get_Current_DLULFREQ(ul, dl);
    EXPECT_EQ(std::to_string(ul), Ul(9750));
}

TEST_F(LinkManagerBase, SetChannelFollowsTheMeasurementManagersPathLossAnswer) {
    measurement->Set_Init_Version(3);
    measurement->TE_Set_Apply_Path_Loss(0);
    int32_t channel = 10562;
    link.TE_Set_Channel(channel, noOffset, noOffset);
    EXPECT_EQ(link.Take(), (Lines{"DL " + Dl(10562), "UL " + Ul(10562)}));
    bool flag = true;
    measurement->TE_Get_Apply_Path_Loss(flag);
    EXPECT_FALSE(flag);  // not applied: left as it was
    measurement->TE_Set_Apply_Path_Loss(1);
    channel = 10700;
    link.TE_Set_Channel(channel, noOffset, noOffset);
    EXPECT_EQ(link.Take().front(), "CLEAR");
}

TEST_F(LinkManagerBase, SetChannelWithoutCallProcessorChecksPresenceFirst) {
    link.WithoutSession();
    int32_t channel = 9612;
    EXPECT_EQ(ThrownText([&] { link.TE_Set_Channel(channel, noOffset, noOffset); }),
              "No Call_Processor1 equipment is present. Check equipment database input file for matching addresses "
              "or check remote communication. IRFLinkManager::Is_Equip_Present");
    EXPECT_TRUE(link.Take().empty());
    EXPECT_EQ(link.Get_Link_Info().dlFrequency, CRFCalLinkInfo::kUnknown);
}

TEST_F(LinkManagerBase, PersonalityBecomesTheCalibrationPersonalityUnlessForced) {
    struct Case {
        int32_t asked;
        bool force;
        bool tdKey;
        int32_t expected;
    };
    IGlobalRepository* r = GetGlobalRepository();
    for (const Case& c : {Case{10, false, false, 1}, Case{10, true, false, 10}, Case{11, false, false, 1},
                          Case{11, false, true, 11}, Case{11, true, true, 11}, Case{2, false, false, 2}}) {
        r->RemoveValue("TDSCDMA_CAL_TE_PERSONALITY");
        if (c.tdKey) r->SetInt("TDSCDMA_CAL_TE_PERSONALITY", 11, 3);
        int32_t personality = c.asked;
        link.TE_Set_Personality_To_Use(personality, c.force);
        int32_t active = -1;
        link.TE_Get_Active_Personality(active);
        EXPECT_EQ(active, c.expected) << c.asked;
        EXPECT_EQ(measurement->GetPersonality(), c.expected) << c.asked;
    }
    r->RemoveValue("TDSCDMA_CAL_TE_PERSONALITY");
}

TEST_F(LinkManagerBase, DigitalModulationByTechnology) {
    struct Case {
        int32_t technology;
        bool modulated, ici, cw;
        const char* sent;
    };
    for (const Case& c : {Case{2, false, false, true, "MOD 21"}, Case{0, false, false, false, "MOD 22"},
                          Case{1, false, true, false, "MOD 43"}, Case{1, false, false, false, "MOD 23"},
                          Case{2, false, false, false, "MOD 24"}, Case{10, true, false, false, "MOD 23"},
                          Case{10, false, false, false, "MOD 21"}, Case{11, true, false, false, "MOD 42"},
                          Case{18, true, false, false, "MOD 21"}}) {
        link.TE_Set_Digital_Mod_Type(c.technology, c.modulated, c.ici, c.cw);
        EXPECT_EQ(link.Take(), (Lines{c.sent})) << c.technology;
    }
    const std::string text = ThrownText([&] { link.TE_Set_Digital_Mod_Type(9, true, false, false); });
    EXPECT_EQ(text.rfind("Technology ", 0), 0u);
    EXPECT_TRUE(text.ends_with(" not yet supported. IRFLinkManager::TE_Set_Digital_Mod_Type")) << text;
    EXPECT_TRUE(link.Take().empty());
}

TEST_F(LinkManagerBase, LinkInfoStartsUnknownAndResets) {
    const CRFCalLinkInfo info = link.Get_Link_Info();
    EXPECT_EQ(info.modulationType, 81);
    EXPECT_EQ(info.dlLevel, -99999999.0);
    EXPECT_EQ(info.dlState, 2);
    EXPECT_EQ(info.outputPort, 2);
    link.TE_Set_Current_DLULFREQ(1.0, 2.0);
    link.Reset_Link_Info();
    EXPECT_EQ(link.Get_Link_Info().dlFrequency, CRFCalLinkInfo::kUnknown);
    EXPECT_EQ(link.GetTechnology(), -1);
    EXPECT_EQ(link.GetFtmModeId(), -1);
}

TEST(NoCallProcessorLinkManager, GeneratorOperationsRefuseWithTheirNames) {
    cleancal_test::SetCallProcessor(nullptr, nullptr);
    IRFLinkManager* link = CRFLinkManager_NoCP::GetInstance();
    double level = -60.0;
    bool on = true;
    int32_t technology = 1;
    std::string name, revision;
    EXPECT_EQ(ThrownText([&] { link->TE_Set_DL_Level(level); }),
              "Call Processor 1 not present! \nCRFLinkManager_NoCP::TE_Set_DL_Level");
    EXPECT_EQ(ThrownText([&] { link->TE_Set_DL_State(on); }),
              "Call Processor 1 not present! \nCRFLinkManager_NoCP::TE_Set_DL_State");
    EXPECT_EQ(ThrownText([&] { link->TE_Set_Technology(technology, name, revision); }),
              "Call Processor 1 not present! \nCRFLinkManager_NoCP::TE_Set_Technology");
    EXPECT_EQ(ThrownText([&] { link->TE_Preset(); }), "Call Processor 1 not present! \nCRFLinkManager_NoCP::TE_Preset");
    EXPECT_EQ(ThrownText([&] { link->TE_Set_DL_Frequency(level, true); }),
              "Call Processor 1 not present! \nCRFLinkManager_NoCP::TE_Set_DL_Frequency");
    int32_t port = 1;
    link->TE_Set_DL_Out_Port(port);
    link->TE_Set_DL_Mod_Type(nullptr);
    link->TE_Config_ICI_Cal();
    link->TE_Set_UL_Frequency(level, true);
    link->TE_Clear_Path_Losses();
    EXPECT_EQ(ThrownText([&] { link->Is_Equip_Present(); }).rfind("No Call_Processor1 equipment is present. ", 0), 0u);
}

}  // namespace
