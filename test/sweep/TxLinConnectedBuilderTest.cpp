#include <gtest/gtest.h>

#include "ImageDecoder.h"
#include "base/CApplicationException.h"
#include "sweep/CAptTableInfo.h"
#include "sweep/CSequenceBuilderTxLinConnected.h"

namespace {

// Two PA states of an LTE step with bias and ICQ from the characterization
// cache; the agent has set the activity code (m_counter) and the kind.
class TxLinConnectedBuilder : public ::testing::Test {
protected:
    void SetUp() override
    {
        tx.common.Channel_List = {19200, 19575};
        tx.common.En_Box_Meas = 1;
        tx.common.Expected_Power_Option = 3;
        RZCTxLinParams& l = tx.txLin;
        l.Upper_Bound_Channel = "19300,19700";
        l.PA_State_List = "0,1";
        l.RGI_List = "30,31,32;40,41";
        l.Exp_Start_Power_List = "18.3,5.55";
        params.currentTx = &tx;
        params.bands.resize(1);
        ctx.segmentKind = 7;
        ctx.technology = 10;
        ctx.band = 3;
        ctx.rfMode = 33;
        ctx.bandIndex = 0;
        ctx.channel = 19575;
        ctx.channelIndex = 1;
        ctx.bandwidthList = {10};
        ctx.paths[0].deviceId = 0;
        ctx.builderIndex = 2;
        CAptTableInfo& t = CAptTableInfo::GetInstance();
        t.Clear();
        t.loaded = 1;
        t.Add(1, 19575, 0, {{20.0f, 3400, 120}});
        t.Add(1, 19575, 1, {{10.0f, 1800, 90}});
        b.m_counter = 0x12345;
        b.SetSegmentKind(4);
    }
    void TearDown() override { CAptTableInfo::GetInstance().Clear(); }

    std::map<std::string, long long> DecodeBlock(const uint8_t* block)
    {
        ImageDecoder dec;
        dec.Add("aptblock", block, AptBlock::kSize);
        auto got = dec.Decode();
        return got.empty() ? std::map<std::string, long long>{} : got[0];
    }

    RZCTxSweepParams tx;
    ESCSweepParams params;
    SweepContext ctx;
    ESCSweepInfo info;
    sweep sw;
    std::vector<std::string> errors;
    CSequenceBuilderTxLinConnected b;
};

// Positions of the build, execute and FBRx gain records of each PA state.
std::vector<size_t> BuildRecords(const sweep& sw)
{
    std::vector<size_t> out;
    for (size_t i = 0; i < sw.records.size(); ++i)
        if (sw.records[i].Get<uint16_t>(20439) == 6)
            out.push_back(i);
    return out;
}

} // namespace

TEST_F(TxLinConnectedBuilder, OptionThreeRecordsStepsAndFbrxGain)
{
    b.AppendSquenceActivities(ctx, params, sw, info, errors);
    EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors[0]);
    const std::vector<size_t> builds = BuildRecords(sw);
    ASSERT_EQ(builds.size(), 2u);
    const ESCSweepRecord& build = sw.records[builds[0]];
    EXPECT_EQ(build.Get<int32_t>(20441), 0x2345);
    EXPECT_EQ(build.Get<uint16_t>(16), 4000);
    const auto block = DecodeBlock(build.bytes.data() + EscRec::kAptBlock);
    ExpectFields(block,
                 {{"kind", 4}, {"assist", 0}, {"con_channel", 19700}, {"con_pa_count", 3}, {"con_pa2", 0},
                  {"con_bias_count", 3}, {"con_bias0", 3400}, {"con_icq_count", 3}, {"con_icq2", 120},
                  {"con_rgi_count", 3}, {"con_rgi0", 30}, {"con_rgi2", 32}, {"con_option", 3}, {"con_power_count", 3},
                  {"con_power0", 183}, {"con_power1", 4095}, {"con_power2", 4095}, {"con_gain_count", 0},
                  {"con_dur_count", 3}, {"con_dur0", 500}, {"con_delta_count", 0}, {"con_reserved_nonzero", 0}},
                 "first PA state");
    const ESCSweepRecord& exec = sw.records[builds[0] + 1];
    EXPECT_EQ(exec.Get<uint16_t>(58058), 6);
    EXPECT_EQ(exec.Get<int32_t>(58060), 0x2345);
    EXPECT_EQ(exec.bytes[58064], 4);
    EXPECT_EQ(exec.Get<uint16_t>(16), 1000);
    // The FBRx gain activity follows the execute record, before the next PA state.
    ASSERT_GT(builds[1], builds[0] + 2);
    EXPECT_EQ(sw.records[builds[0] + 2].Get<uint16_t>(20439), 9);
    EXPECT_EQ(ctx.builderIndex, 4);

    // Tester steps: one per RGI, the expected power of the 16-bit value
    // (integer tenths) + 5 dB.
    ASSERT_EQ(sw.testerSteps.size(), 5u);
    const double expected[] = {23.0, 414.0, 414.0, 10.0, 414.0};
    for (size_t k = 0; k < 5; ++k) {
        EXPECT_DOUBLE_EQ(sw.testerSteps[k].expectedUplinkDbm, expected[k]) << k;
        EXPECT_EQ(sw.testerSteps[k].stepKind, 3);
        EXPECT_DOUBLE_EQ(sw.testerSteps[k].durationMs, 0.5);
    }
    EXPECT_EQ(sw.testerSteps[0].firstStep, 1);
    EXPECT_EQ(sw.testerSteps[1].firstStep, 0);
    EXPECT_EQ(sw.testerSteps[3].firstStep, 1);
}

TEST_F(TxLinConnectedBuilder, OptionTwoKindFiveAndNoBoxMeasurement)
{
    tx.common.Expected_Power_Option = 2;
    tx.common.En_Box_Meas = 0;
    tx.txLin.PA_Gain_List = "20.25,-1.5";
    tx.txLin.APT_PA_Gain_Delta_List = "0.5,-0.25";
    b.SetSegmentKind(5);
    b.AppendSquenceActivities(ctx, params, sw, info, errors);
    EXPECT_TRUE(sw.testerSteps.empty());
    const std::vector<size_t> builds = BuildRecords(sw);
    ASSERT_EQ(builds.size(), 2u);
    const auto first = DecodeBlock(sw.records[builds[0]].bytes.data() + EscRec::kAptBlock);
    ExpectFields(first,
                 {{"kind", 5}, {"con_power_count", 0}, {"con_gain_count", 3}, {"con_gain0", 202}, {"con_option", 2},
                  {"con_delta_count", 3}, {"con_delta2", 5}},
                 "first");
    const auto second = DecodeBlock(sw.records[builds[1]].bytes.data() + EscRec::kAptBlock);
    // The gain-delta list runs on over the PA states of the call.
    ExpectFields(second,
                 {{"con_gain_count", 2}, {"con_gain1", -15}, {"con_delta_count", 5}, {"con_delta0", 5},
                  {"con_delta4", -2}},
                 "second");
    // Option 2 has no expected power to hand to the FBRx gain activity.
    EXPECT_EQ(errors.size(), 2u);
    for (const std::string& e : errors)
        EXPECT_NE(e.find("CSequenceBuilderTxLinConnected::AppendFBRxGainActivities"), std::string::npos) << e;
    EXPECT_EQ(sw.records[builds[0] + 2].Get<uint16_t>(20439), 6);  // no FBRx record in between
}

TEST_F(TxLinConnectedBuilder, EmptyRgiListAndSegmentMode)
{
    tx.txLin.RGI_List = "30,31";  // the second PA state has none
    CalSeqSegment first;
    CalSeqSegment_Init(&first);
    sw.AppendSegment(first);  // a sweep with segments is built in segment mode
    b.AppendSquenceActivities(ctx, params, sw, info, errors);
    ASSERT_EQ(sw.segments.size(), 5u);
    ASSERT_NE(sw.segments[1].apt, nullptr);
    ASSERT_NE(sw.segments[3].apt, nullptr);
    ImageDecoder dec;
    dec.Add("segment", sw.segments[1].bytes.data(), sw.segments[1].bytes.size());
    dec.Add("segment", sw.segments[2].bytes.data(), sw.segments[2].bytes.size());
    dec.Add("aptblock", sw.segments[3].apt->bytes.data(), AptBlock::kSize);
    const auto got = dec.Decode();
    ASSERT_EQ(got.size(), 3u);
    ExpectFields(got[0], {{"content", 1}, {"duration", 4000}, {"build_code", 6}, {"build_id", 0x2345}}, "build");
    ExpectFields(got[1], {{"content", 0}, {"duration", 0}, {"exec_code", 6}, {"exec_id", 0x2345}, {"marker105", 4}},
                 "execute");
    ExpectFields(got[2],
                 {{"kind", 4}, {"con_pa_count", 0}, {"con_bias_count", 0}, {"con_icq_count", 0}, {"con_rgi_count", 0},
                  {"con_power_count", 0}, {"con_gain_count", 0}, {"con_dur_count", 0}, {"con_option", 3}},
                 "empty PA state");
    ASSERT_EQ(errors.size(), 1u);  // no RGI for the second state's FBRx gain activity
}

TEST_F(TxLinConnectedBuilder, ParameterFailuresThrow)
{
    tx.txLin.Upper_Bound_Channel = "19300";
    try {
        b.AppendSquenceActivities(ctx, params, sw, info, errors);
        ADD_FAILURE() << "no exception";
    } catch (const CApplicationException& e) {
        EXPECT_EQ(e.GetMessageText(), "Parameter Error. Expected upper bound channel list to be equal to number of "
                                      "channels list in RF Cal parameter file.");
    }
    tx.txLin.Upper_Bound_Channel = "19300,19700";
    tx.txLin.Exp_Start_Power_List = "";
    EXPECT_THROW(b.AppendSquenceActivities(ctx, params, sw, info, errors), CApplicationException);
    EXPECT_TRUE(sw.records.empty());

    // A start-power list shorter than the PA states: an error entry for the
    // state without its value, nothing read past the list.
    tx.txLin.Exp_Start_Power_List = "18.3";
    b.AppendSquenceActivities(ctx, params, sw, info, errors);
    ASSERT_GE(errors.size(), 1u);
    EXPECT_EQ(errors[0], "PA state 1 (entry 1) has no bias, ICQ, expected-power or gain-delta value in the "
                         "Tx_Linearizer lists.CSequenceBuilderTxLinConnected::PreparePaStateLists");
}
