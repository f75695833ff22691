// The agent factory on a station whose tester has neither list mode nor Rx
// trigger: the class chosen per sweep type and entry-0 options, and the
// debug line naming who handles the sweep.
#include <gtest/gtest.h>

#include "AgentTestSupport.h"
#include "sweep/agents/CESCSweepAgent.h"
#include "sweep/agents/CreateESCSweepAgent.h"

using namespace agent_test;

namespace {

class NamedAgent : public CESCSweepAgent {
public:
    std::string GetAgentName() override { return "NamedAgent"; }
};

class AgentFactoryTest : public ::testing::Test {
protected:
    void SetUp() override { SetCallProcessor(nullptr, nullptr); }
    test_support::StreamCapture streams;
};

CESCParams WithEntries(std::initializer_list<RZCRxCommonOptions> entries)
{
    CESCParams params;
    for (const RZCRxCommonOptions& o : entries) {
        ESCSweepParams p;
        p.rxOptions = o;
        params.paramBlock.sweeps.push_back(p);
    }
    return params;
}

} // namespace

TEST_F(AgentFactoryTest, ClassPerSweepTypeOnATesterWithoutListMode)
{
    CESCParams params = WithEntries({RZCRxCommonOptions{}});
    const std::pair<uint32_t, const char*> cases[] = {
        {0, "CESCSweepAgentLinearizer"},      {1, "CESCSweepAgentLinearizer"},
        {2, "CESCSweepAgentXPT1"},            {3, "CESCSweepAgentAPTFreqComp"},
        {4, "CESCSweepAgentAPTFreqComp"},     {10, "CESCSweepAgentAPTFreqComp"},
        {5, ""},                              {9, ""},
        {6, "CESCSweepAgentXPT2"},            {107, "CESCSweepAgentXPT2"},
        {7, "CESCSweepAgentXPT3"},            {8, "CESCSweepAgentXPTFreqComp"},
        {11, "CESCSweepAgentXPTFreqComp"},    {14, "CESCSweepAgentIntraFreqComp"},
        {100, "CESCSweepAgentRefCal"},        {110, "CESCSweepAgentMBRxFreqComp"},
        {113, "CESCSweepAgentSCell"},         {114, "CESCSweepAgentMBIntraFreqComp"},
        {115, "CESCSweepAgentMBTxRefCal"},    {1002, "CESCSweepAgentSeqCalXPT0"},
        {1003, "CESCSweepAgentSeqCalUnconnected"},
        {1004, "CESCSweepAgentSeqCalXO"},     {2004, "CESCSweepAgentSeqCalXO"},
        {1005, "CESCSweepAgentSeqCalSegmentLengthDiscovery"},
        {1006, "CESCSweepAgentSeqCalNr5G"},   {2001, "CESCSweepAgentSeqCalUnconnected_V2"},
        {2002, "CESCSweepAgentSeqCalSegmentLengthDiscovery_V2"},
        {2003, "CESCSweepAgentSeqCalIDC"},    {2005, "CESCSweepAgentSeqCalConnected_Tx_Linearizer"},
        {1000, "CESCSweepAgentSeqCalConnected"},
        {2000, "CESCSweepAgentSeqCalConnected_V2"},
        {12, ""},                             {65535, ""},
    };
    for (const auto& [type, name] : cases)
        EXPECT_EQ(ESCSweepAgentClassFor(type, &params), name) << type;
}

TEST_F(AgentFactoryTest, ConnectedTypesFollowTheOptionsOfEntryZero)
{
    RZCRxCommonOptions none, rsb, trigger, sweepMode;
    rsb.Enable_PRx_RSB = 1;
    rsb.Enable_Sweep_Mode = 1;
    trigger.Enable_Rx_Trigger_Cal = 1;
    sweepMode.Enable_Sweep_Mode = 1;
    struct Case {
        RZCRxCommonOptions first;
        const char* connected;
        const char* connectedV2;
    };
    const Case cases[] = {
        {none, "CESCSweepAgentSeqCalConnected", "CESCSweepAgentSeqCalConnected_V2"},
        {rsb, "CESCSweepAgentSeqCalFDRxRSB", "CESCSweepAgentSeqCalConnected_V2_MatrixMode"},
        // This tester has no Rx trigger: the flag alone changes nothing.
        {trigger, "CESCSweepAgentSeqCalConnected", "CESCSweepAgentSeqCalConnected_V2"},
        {sweepMode, "CESCSweepAgentSeqCalConnectedMatrixMode", "CESCSweepAgentSeqCalConnected_V2_MatrixMode"},
    };
    for (const Case& c : cases) {
        // The later entry never decides.
        CESCParams params = WithEntries({c.first, rsb});
        EXPECT_EQ(ESCSweepAgentClassFor(1000, &params), c.connected);
        EXPECT_EQ(ESCSweepAgentClassFor(2000, &params), c.connectedV2);
    }
    RZCRxCommonOptions drx;
    drx.Enable_DRx_RSB = 1;
    CESCParams params = WithEntries({drx});
    EXPECT_EQ(ESCSweepAgentClassFor(1000, &params), "CESCSweepAgentSeqCalFDRxRSB");
    EXPECT_EQ(ESCSweepAgentClassFor(1000, nullptr), "CESCSweepAgentSeqCalConnected");
}

TEST_F(AgentFactoryTest, UnconnectedTypeLooksForIp2InTheWildcardEntryOfEntryZero)
{
    auto withPath = [](const ESCLookupKey& key, bool prx, bool drx) {
        CESCParams params = WithEntries({RZCRxCommonOptions{}, RZCRxCommonOptions{}});
        RZCTxSweepParams settings;
        settings.txOptions.Enable_PRx_IP2Cal = prx ? 1 : 0;
        settings.txOptions.Enable_DRx_IP2Cal = drx ? 1 : 0;
        params.paramBlock.sweeps[0].pathParams.Set(key, settings);
        return params;
    };
    CESCParams prx = withPath(ESCLookupKey::Wildcard(), true, false);
    EXPECT_EQ(ESCSweepAgentClassFor(1001, &prx), "CESCSweepAgentSeqCalIP2");
    CESCParams drx = withPath(ESCLookupKey::Wildcard(), false, true);
    EXPECT_EQ(ESCSweepAgentClassFor(1001, &drx), "CESCSweepAgentSeqCalIP2");
    CESCParams off = withPath(ESCLookupKey::Wildcard(), false, false);
    EXPECT_EQ(ESCSweepAgentClassFor(1001, &off), "CESCSweepAgentSeqCalUnconnected");
    // A path-specific entry does not accept the all-wildcard query.
    CESCParams path = withPath(ESCLookupKey::ForPath(5, 1, 0), true, true);
    EXPECT_EQ(ESCSweepAgentClassFor(1001, &path), "CESCSweepAgentSeqCalUnconnected");
    CESCParams empty;
    EXPECT_EQ(ESCSweepAgentClassFor(1001, &empty), "CESCSweepAgentSeqCalUnconnected");
}

TEST_F(AgentFactoryTest, MadeAgentsCarryTheTestNodeAndTheDebugLineNamesWhoHandlesTheSweep)
{
    const auto previous = RegisterESCSweepAgentClass("CESCSweepAgentSeqCalConnected_V2",
                                                     [] { return std::make_shared<NamedAgent>(); });
    CESCParams params = WithEntries({RZCRxCommonOptions{}});
    int node = 0;
    CESC* test = reinterpret_cast<CESC*>(&node);
    std::shared_ptr<CESCSweepAgentInterface> agent;
    EXPECT_EQ(&CreateESCSweepAgent(agent, 2000, test, &params), &agent);
    ASSERT_TRUE(agent);
    EXPECT_EQ(agent->m_pESC, test);
    EXPECT_NE(streams.Debug().find("SEQ_CAL_CONNECTED_V2 is handled by NamedAgent"), std::string::npos)
        << streams.Debug();

    // A class not in this build: no agent, the sweep stays with the handler.
    streams.Clear();
    CreateESCSweepAgent(agent, 1002, nullptr, &params);
    EXPECT_FALSE(agent);
    const std::string debug = streams.Debug();
    EXPECT_NE(debug.find("CESCSweepAgentSeqCalXPT0"), std::string::npos);
    EXPECT_NE(debug.find("\n is handled by Measurement Handler"), std::string::npos) << debug;

    streams.Clear();
    CreateESCSweepAgent(agent, 9, nullptr, &params);
    EXPECT_FALSE(agent);
    EXPECT_NE(streams.Debug().find("XPT_DELAY is handled by Measurement Handler"), std::string::npos);
    RegisterESCSweepAgentClass("CESCSweepAgentSeqCalConnected_V2", previous);
}
