// FBRx gains per channel relative to the reference channel: reference
// values taken exactly or interpolated over uplink frequency with clamped
// ends, 999.9 for a gain state without reference data, the first record per
// (set, state, channel), the two sets, the AGC results, and readings that
// have no gain in dB.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "base/CApplicationException.h"
#include "phonelib/band/CBandHelper.h"
#include "sweep/ESCRecordSetters.h"
#include "sweep/EscFBGainByChannel.h"

namespace fb_gain_by_channel_test {

constexpr int32_t kRfMode = 34;
constexpr uint32_t kRef = 18200, kLow = 18050, kHigh = 18350, kBelow = 18000, kMid = 18125;

double Db(double v) { return 20.0 * std::log10(v); }

double Uplink(uint32_t channel)
{
    return CBandHelper::CalculateULFrequency(CBandHelper::RFModeToNVMode(kRfMode), int32_t(channel), true);
}

ESCSweepRecord Result(uint32_t channel, uint8_t state, uint16_t reading, uint16_t kind = 0, bool agc = false)
{
    ESCSweepRecord r;
    ESC_ResetSweepRecord(&r);
    r.Set<uint64_t>(EscRec::kOpcode, 0x8200);
    r.Set<uint32_t>(EscRec::kChannels, channel);
    r.Set<uint16_t>(EscRec::kSegmentKind, kind);
    r.Set<uint8_t>(agc ? 1553 : 1464, state);
    r.Set<uint16_t>(agc ? 1556 : 1471, reading);
    return r;
}

TEST(FBGainByChannel, GainsRelativeToTheReferenceChannel)
{
    // Gain state 1: reference data at the low, reference and high channels.
    const RefCalV2Map reference = {
        {{int32_t(kLow), 1}, {10.0, 1000, 0, 0}},
        {{int32_t(kRef), 1}, {12.0, 2000, 0, 0}},
        {{int32_t(kHigh), 1}, {14.0, 4000, 0, 0}},
    };
    sweep s;
    s.records = {
        Result(kRef, 1, 2000),          // 20log(2000) + 12 - 20log(2000) = 12
        Result(kLow, 1, 3000),          // exact: 20log(3000) + 10 - 20log(1000)
        Result(kBelow, 1, 1000),        // below the first channel: the low channel's values
        Result(kMid, 1, 1000),          // between low and reference: interpolated
        Result(kLow, 1, 9999),          // second record of the key: ignored
        Result(kHigh, 1, 1000, 4),      // set 1: no reference-channel record there
        Result(kRef, 5, 100),           // gain state without reference data: 999.9 twice
        Result(kHigh, 5, 1000),
    };
    ESCSweepRecord other = Result(kHigh, 1, 1);
    other.Set<uint64_t>(EscRec::kOpcode, 0x8201);  // not an FBRx gain measurement
    s.records.push_back(other);
    ESCFBGainByChannel table;
    ESC_ComputeFBGainByChannel(s, kRef, kRfMode, reference, table, 0);

    const double refGain = 12.0;
    const auto& set0 = table[0][1];
    ASSERT_EQ(set0.size(), 4u);
    EXPECT_NEAR(set0.at(kRef), 0.0, 1e-9);
    EXPECT_NEAR(set0.at(kLow), Db(3000) + 10.0 - Db(1000) - refGain, 1e-9);
    EXPECT_NEAR(set0.at(kBelow), Db(1000) + 10.0 - Db(1000) - refGain, 1e-9);
    const double t = (Uplink(kMid) - Uplink(kLow)) / (Uplink(kRef) - Uplink(kLow));
    const double pref = 10.0 + t * 2.0, gref = Db(1000) + t * (Db(2000) - Db(1000));
    EXPECT_NEAR(set0.at(kMid), Db(1000) + pref - gref - refGain, 1e-9);
    EXPECT_NEAR(table[1][1].at(kHigh), Db(1000) + 14.0 - Db(4000), 1e-9);
    EXPECT_NEAR(table[0][5].at(kRef), 0.0, 1e-9);
    EXPECT_NEAR(table[0][5].at(kHigh), Db(1000) - Db(100), 1e-9);
    EXPECT_EQ(table.size(), 2u);
}

TEST(FBGainByChannel, AgcResultsAndReadingsWithoutAGain)
{
    const RefCalV2Map reference = {{{int32_t(kRef), 2}, {12.0, 2000, 0, 0}}, {{int32_t(kLow), 2}, {9.0, 0, 0, 0}}};
    {
        sweep s;
        s.records = {Result(kRef, 2, 4000, 0, true), Result(kHigh, 2, 8000, 0, true)};
        ESCFBGainByChannel table;
        ESC_ComputeFBGainByChannel(s, kRef, kRfMode, reference, table, 1);
        // The reference entry with gain 0 is left out of the curves.
        EXPECT_NEAR(table[0][2].at(kHigh), Db(8000) - Db(4000), 1e-9);
    }
    struct Case {
        const char* name;
        ESCSweepRecord record;
        std::string error;
    } cases[] = {
        {"reading 0", Result(kRef, 2, 0),
         "ESC_ComputeFBGainByChannel: FBRx gain reading 0 on Channel 18200, FBRx gain state 2 has no gain in dB."},
        {"reference gain 0", Result(kLow, 2, 100),
         "ESC_ComputeFBGainByChannel: FBRx gain reading 100 on Channel 18050, FBRx gain state 2 has no gain in dB "
         "against its reference gain."},
    };
    for (const Case& c : cases) {
        sweep s;
        s.records = {c.record};
        ESCFBGainByChannel table;
        try {
            ESC_ComputeFBGainByChannel(s, kRef, kRfMode, reference, table, 0);
            ADD_FAILURE() << c.name;
        } catch (const CApplicationException& e) {
            EXPECT_EQ(e.GetMessageText(), c.error) << c.name;
        }
    }
}

} // namespace fb_gain_by_channel_test
