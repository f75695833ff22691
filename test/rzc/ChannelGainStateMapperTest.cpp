// The FBRx gain table and its logs: reference channel, gain relative to it
// with the between-modes accumulation, mode ratio and compensation range,
// the optimal-channel search and the offsets relative to the 10 MHz mode.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/CApplicationException.h"
#include "base/CDataSetCollection.h"
#include "base/IDataSet.h"
#include "rzc/CChannelGainStateMapper.h"

namespace gain_mapper_test {

std::vector<RefPtr<CDataSetCollection>> Collections(const CDataSetCollectionList& list)
{
    return {list.Collections().begin(), list.Collections().end()};
}

double Result(const RefPtr<IDataSet>& ds, const std::string& key)
{
    double v = 0.0;
    ds->GetResult(ParamKey(key), v);
    return v;
}

std::string Failure(const std::function<void()>& f, std::string* source = nullptr)
{
    try {
        f();
    } catch (const CApplicationException& e) {
        if (source) {
            int32_t line = 0;
            e.GetSourceLocation(*source, line);
        }
        return e.GetMessageText();
    }
    return "no exception";
}

TEST(ChannelGainStateMapper, ReferenceChannelAndLookUpFailures)
{
    CChannelGainStateMapper t;
    std::string source;
    EXPECT_EQ(Failure([&] { t.GetReferenceChannel(); }, &source),
              "Channel List is empty. Reference Channel can not be obtained");
    EXPECT_EQ(source, "CChannelGainStateMapper::GetReferenceChannel");
    EXPECT_EQ(Failure([&] { t.GetChannel(0); }), "Invalid Channel index being passed. The Channel List might be empty");
    CDataSetCollectionList list;
    t.LogFBRxGainVsFreq(1, 2, list);  // an empty table writes nothing
    t.LogFBRxPowerToGainOffsetsDelta(1, 2, list);
    EXPECT_TRUE(list.IsEmpty());

    for (uint32_t c : {300u, 100u, 500u, 200u})  // kept in ascending order
        t.SetOffset(c, 0, 1, 0.0);
    EXPECT_EQ(t.GetChannelCount(), 4);
    EXPECT_EQ(t.GetReferenceChannel(), 300u);  // position 2 of 4
    t.SetOffset(400, 0, 1, 0.0);
    EXPECT_EQ(t.GetReferenceChannel(), 300u);  // position 2 of 5
    EXPECT_EQ(Failure([&] { t[150]; }), "Invalid Channel passed as an argument");
    EXPECT_EQ(Failure([&] { t[100][7]; }), "Invalid Gain state being passed as an argument ");
    EXPECT_EQ(Failure([&] { t[100].GetGainState(1); }), "Invalid Gain state Index being passed to obtain gain state ");
    EXPECT_EQ(Failure([&] { t[100][0].GetFBRxMode(1); }), "Invalid FBRx Mode Index passed ");
    EXPECT_EQ(t[100][0].Gain(9), 0.0);
}

TEST(ChannelGainStateMapper, GainVersusFrequencyAccumulatesAcrossModes)
{
    CChannelGainStateMapper t;
    // Three modes: no ratio or range logs follow.
    const double gains[3][3] = {{1.0, 2.0, 4.0}, {1.5, 2.75, 4.0}, {0.5, 3.0, 7.0}};
    for (uint32_t c = 0; c < 3; ++c)
        for (uint16_t m = 0; m < 3; ++m)
            t.SetOffset(1000 + c, 2, m, gains[c][m]);
    CDataSetCollectionList list;
    t.LogFBRxGainVsFreq(11, 12, list);
    const auto cs = Collections(list);
    ASSERT_EQ(cs.size(), 1u);
    EXPECT_EQ(cs[0]->GetName(), "MEASUREMENTS: FBRx Gain Versus Freq relative to Reference Channel: 1001");
    ASSERT_EQ(cs[0]->Size(), 3);
    RefPtr<IDataSet> last = (*cs[0])[2];
    std::vector<int32_t> ids;
    last->GetReferencedLogIds(ids);
    EXPECT_EQ(ids, (std::vector<int32_t>{11, 12}));
    EXPECT_EQ(last->GetParameterText(ParamKey("Channel")), "1002");
    const double d1 = 0.5 - 1.5, d2 = 3.0 - 2.75, d3 = 7.0 - 4.0;
    EXPECT_DOUBLE_EQ(Result(last, "FBRxMode:0"), d1);
    EXPECT_DOUBLE_EQ(Result(last, "FBRxMode:2"), d3);
    EXPECT_DOUBLE_EQ(Result(last, "FBRx_Fcomp_between_Modes"), d3 - (d2 - d1));

    // A gain state missing at the reference channel is a failure and hands
    // nothing to the sink.
    t.SetOffset(1000, 5, 0, 1.0);
    CDataSetCollectionList failed;
    EXPECT_EQ(Failure([&] { t.LogFBRxGainVsFreq(1, 2, failed); }), "Invalid Gain state being passed as an argument ");
    EXPECT_TRUE(failed.IsEmpty());
}

TEST(ChannelGainStateMapper, TwoModesAddRatioAndCompensationRange)
{
    CChannelGainStateMapper t;
    // Gain state 0 on three channels, gain state 1 on the reference only.
    const double mode0[] = {10.0, 10.5, 11.0}, mode1[] = {12.0, 13.0, 13.25};
    for (uint32_t c = 0; c < 3; ++c) {
        t.SetOffset(c, 0, 0, mode0[c]);
        t.SetOffset(c, 0, 1, mode1[c]);
    }
    t.SetOffset(1, 1, 0, 20.0);
    t.SetOffset(1, 1, 1, 21.5);
    CDataSetCollectionList list;
    t.LogFBRxGainVsFreq(3, 4, list);
    const auto cs = Collections(list);
    ASSERT_EQ(cs.size(), 3u);
    EXPECT_EQ(cs[1]->GetName(), "Measurements: FBRx Gain Ratio between Modes at reference channel");
    ASSERT_EQ(cs[1]->Size(), 2);
    EXPECT_DOUBLE_EQ(Result((*cs[1])[0], "FBRxGainRatio"), 13.0 - 10.5);
    EXPECT_DOUBLE_EQ(Result((*cs[1])[1], "FBRxGainRatio"), 1.5);
    std::vector<int32_t> ids;
    (*cs[1])[0]->GetReferencedLogIds(ids);
    EXPECT_EQ(ids, std::vector<int32_t>{3});

    EXPECT_EQ(cs[2]->GetName(), "Measurements: FBRx Fcomp Range for each Gain State");
    // Gain state 0 per channel: (mode 1 - mode 0) relative to channel 1:
    // -0.5, 0, -0.25.
    RefPtr<IDataSet> g0 = (*cs[2])[0], g1 = (*cs[2])[1];
    EXPECT_DOUBLE_EQ(Result(g0, "FBRxFcompMax"), 0.0);
    EXPECT_DOUBLE_EQ(Result(g0, "FBRxFcompMin"), -0.5);
    EXPECT_DOUBLE_EQ(Result(g0, "FBRxFcompRange"), 0.5);
    EXPECT_DOUBLE_EQ(Result(g1, "FBRxFcompMax"), Result(g1, "FBRxFcompMin"));  // one value
    EXPECT_DOUBLE_EQ(Result(g1, "FBRxFcompRange"), 0.0);

    // An empty list: range 0 without maximum or minimum.
    std::map<uint16_t, std::vector<double>> lists{{4, {}}};
    CDataSetCollectionList direct;
    t.LogFBRxFcompRange(1, 2, lists, direct);
    RefPtr<IDataSet> empty = (*Collections(direct)[0])[0];
    EXPECT_FALSE(empty->HasResult(ParamKey("FBRxFcompMax")));
    EXPECT_DOUBLE_EQ(Result(empty, "FBRxFcompRange"), 0.0);
    EXPECT_TRUE(lists.empty());
}

// Nine channels of band 2 (uplink 1710.2 MHz + 0.2 MHz per channel from
// 512), flat gains with a 1 dB bump at position 2.
TEST(ChannelGainStateMapper, OptimalChannelsFollowTheThreshold)
{
    struct Case {
        size_t channels;
        uint8_t enabled;
        double threshold;
        std::vector<uint32_t> selected;  // empty: no optimal-channel log
    };
    const auto ch = [](uint32_t position) { return 512 + 40 * position; };
    const Case cases[] = {
        {9, 1, 0.6, {ch(0), ch(2), ch(4), ch(8)}},
        {9, 1, 0.4, {ch(0), ch(1), ch(2), ch(3), ch(4), ch(8)}},
        {9, 1, 2.0, {ch(0), ch(4), ch(8)}},
        {9, 0, 0.4, {}},
        {7, 1, 0.4, {}},  // seven channels never run it
    };
    for (const Case& c : cases) {
        CChannelGainStateMapper t;
        t.SetBand(2);
        t.SetOptimalChannelLogging(c.enabled);
        t.SetOptimalChannelThreshold(c.threshold);
        for (uint32_t p = 0; p < c.channels; ++p)
            t.SetOffset(ch(p), 1, 0, p == 2 ? 6.0 : 5.0);
        CDataSetCollectionList list;
        t.LogFBRxGainVsFreq(7, 8, list);
        const auto cs = Collections(list);
        if (c.selected.empty()) {
            EXPECT_EQ(cs.size(), 1u) << c.threshold;
            continue;
        }
        ASSERT_EQ(cs.size(), 3u) << c.threshold;
        EXPECT_EQ(cs[1]->GetName(), "Measurements: FBRx Number of Optimal Channels");
        RefPtr<IDataSet> ds = (*cs[1])[0];
        EXPECT_EQ(ds->GetResultText(ParamKey("Optimal Number")), std::to_string(c.selected.size())) << c.threshold;
        std::string expected;
        for (uint32_t s : c.selected)
            expected += (expected.empty() ? "" : " ") + std::to_string(s);
        EXPECT_EQ(ds->GetResultText(ParamKey("Channel")), expected) << c.threshold;
        std::vector<int32_t> ids;
        ds->GetReferencedLogIds(ids);
        EXPECT_EQ(ids, std::vector<int32_t>{7});
        EXPECT_EQ(cs[2]->GetName(), "");  // one link data set per pair
        ASSERT_EQ(cs[2]->Size(), 1);
        (*cs[2])[0]->GetReferencedLogIds(ids);
        EXPECT_EQ(ids, (std::vector<int32_t>{7, 8}));
    }
}

TEST(ChannelGainStateMapper, OffsetsRelativeToTenMegahertzMode)
{
    CChannelGainStateMapper t;
    // Channel 1: modes 1, 2, 3; channel 2: modes 1, 3; channel 3: no mode 3.
    t.SetOffset(1, 0, 1, 1.0);
    t.SetOffset(1, 0, 2, 2.0);
    t.SetOffset(1, 0, 3, 5.0);
    t.SetOffset(2, 0, 1, 2.0);
    t.SetOffset(2, 0, 3, 4.0);
    t.SetOffset(3, 0, 1, 100.0);
    t.SetOffset(3, 0, 2, 100.0);
    CDataSetCollectionList list;
    t.LogFBRxPowerToGainOffsetsDelta(5, 6, list);
    const auto cs = Collections(list);
    ASSERT_EQ(cs.size(), 1u);
    EXPECT_EQ(cs[0]->GetName(), "MEASUREMENTS: FBRx Power to Gain Offsets Delta Relative to 10Mhz");
    ASSERT_EQ(cs[0]->Size(), 2);  // modes 1 and 2, no data set for mode 3
    EXPECT_EQ((*cs[0])[0]->GetParameterText(ParamKey("FBRX Mode")), "1");
    EXPECT_DOUBLE_EQ(Result((*cs[0])[0], "Gain Relative To 10MHz"), ((5.0 - 1.0) + (4.0 - 2.0)) / 2);
    EXPECT_EQ((*cs[0])[1]->GetParameterText(ParamKey("FBRX Mode")), "2");
    EXPECT_DOUBLE_EQ(Result((*cs[0])[1], "Gain Relative To 10MHz"), 3.0);
}

} // namespace gain_mapper_test
