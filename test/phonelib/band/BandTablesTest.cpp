#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

#include "phonelib/band/BandTableData.h"
#include "phonelib/band/CBandHelper.h"
#include "phonelib/band/CBandHelperTables.h"

namespace {

using Ranges = std::vector<CChannelDefinition::Range>;

void BuildAll()
{
    CBandHelper::BuildChannelTables();
    CBandHelper::BuildNR5GRasterTable();
    CBandHelper::BuildLTEBandwidthTable();
}

TEST(BandTables, EmptyUntilBuiltThenHoldEveryRowOnce)
{
    // Under ctest each test runs in a process of its own and finds the
    // tables unbuilt; in a whole-suite run earlier tests may have built them.
    const CBandHelperTables& t = CBandHelper::Tables();
    if (!t.ChannelTablesBuilt) {
        EXPECT_TRUE(t.BandChannelRanges.empty());
        EXPECT_TRUE(t.ULChannelDefinitions.empty());
    }

    for (int round = 0; round < 2; ++round) {
        BuildAll();
        EXPECT_TRUE(t.ChannelTablesBuilt && t.RasterTableBuilt && t.BandwidthTableBuilt);
        EXPECT_EQ(t.BandChannelRanges.size(), 168u);
        EXPECT_EQ(t.ULChannelDefinitions.size(), 165u);
        EXPECT_EQ(t.DLChannelDefinitions.size(), 160u);
        EXPECT_EQ(t.NR5GRasterSteps.size(), 28u);
        // The bandwidth list names 61 RF modes (its stated count is 63).
        EXPECT_EQ(t.LTEBandwidths.size(), 61u);
        EXPECT_EQ(t.BandChannelRanges.at(101).size(), 4u);
    }
}

TEST(BandTables, ConcurrentFirstUseBuildsOnce)
{
    std::vector<std::thread> threads;
    std::vector<int> results(8, -1);
    for (int i = 0; i < 8; ++i) {
        threads.emplace_back([i, &results] {
            results[static_cast<std::size_t>(i)] =
                CBandHelper::IsValidChannel(20000, 18000) && CBandHelper::IsLTEBandwidthSupported(34, 5) ? 1 : 0;
        });
    }
    for (auto& th : threads) {
        th.join();
    }
    EXPECT_EQ(std::count(results.begin(), results.end(), 1), 8);
    EXPECT_EQ(CBandHelper::Tables().BandChannelRanges.size(), 168u);
    EXPECT_EQ(CBandHelper::Tables().ULChannelDefinitions.at(20000).ChannelRanges.size(), 1u);
}

TEST(BandTables, RowsOfTheDocumentAndTheStandards)
{
    BuildAll();
    const CBandHelperTables& t = CBandHelper::Tables();

    const CChannelDefinition& ul101 = t.ULChannelDefinitions.at(101);
    for (int c : {12, 287, 9262, 9538}) {
        EXPECT_TRUE(ul101.Contains(c)) << c;
    }
    for (int c : {13, 9539}) {
        EXPECT_FALSE(ul101.Contains(c)) << c;
    }
    EXPECT_EQ(t.DLChannelDefinitions.count(1579), 0u);  // n80 is uplink only
    EXPECT_EQ(t.ULChannelDefinitions.count(1528), 0u);  // n29 is downlink only
    EXPECT_EQ(t.BandChannelRanges.count(1549), 0u);
    EXPECT_EQ(t.BandChannelRanges.count(700), 1u);
    EXPECT_EQ(t.ULChannelDefinitions.count(700), 0u);

    EXPECT_EQ(t.BandChannelRanges.at(1593), (Ranges{{286400, 303400}, {176000, 183000}}));
    EXPECT_EQ(t.ULChannelDefinitions.at(1593).ChannelRanges, (Ranges{{176000, 183000}}));
    EXPECT_EQ(t.BandChannelRanges.at(1512), (Ranges{{149200, 151200}, {155400, 157400}}));
    EXPECT_EQ(t.BandChannelRanges.at(20510), (Ranges{{262144, 262308}, {262309, 262474}}));
    EXPECT_EQ(t.BandChannelRanges.at(0), (Ranges{{0, 124}, {975, 1023}}));
    EXPECT_EQ(t.BandChannelRanges.at(20037), (Ranges{{37750, 38249}}));
    EXPECT_EQ(t.BandChannelRanges.at(21037), (Ranges{{37750, 38249}}));
    EXPECT_EQ(t.BandChannelRanges.at(20028), (Ranges{{9660, 9769}, {9660, 9769}}));
    EXPECT_EQ(t.ULChannelDefinitions.at(20028).ChannelRanges, (Ranges{{9660, 9769}}));
    EXPECT_EQ(t.BandChannelRanges.at(20045), (Ranges{{46790, 54539}, {46790, 54539}}));
    EXPECT_EQ(t.BandChannelRanges.at(20124), (Ranges{{64835, 64859}}));
    EXPECT_EQ(t.BandChannelRanges.at(20006), (Ranges{{2750, 3449}, {20750, 21449}}));
    EXPECT_EQ(t.BandChannelRanges.at(1578), (Ranges{{693333, 733333}}));
    EXPECT_EQ(t.BandChannelRanges.at(1756), (Ranges{{2054166, 2104165}}));
    EXPECT_EQ(t.BandChannelRanges.at(1540), (Ranges{{499200, 537999}}));

    // WCDMA band VI: its range row repeats band V, its definitions are its own.
    EXPECT_EQ(t.BandChannelRanges.at(105), t.BandChannelRanges.at(104));
    EXPECT_EQ(t.DLChannelDefinitions.at(105).ChannelRanges, (Ranges{{4387, 4413}}));
    EXPECT_EQ(t.DLChannelDefinitions.at(105).ChannelList, (std::vector<std::int32_t>{1037, 1062}));

    // Rows that differ between the range table and the definitions.
    EXPECT_EQ(t.BandChannelRanges.at(211), (Ranges{{1, 300}, {539, 871}, {1039, 1473}, {1792, 2016}}));
    EXPECT_EQ(t.ULChannelDefinitions.at(211).ChannelRanges, (Ranges{{1, 400}, {539, 871}, {1536, 1715}}));
    EXPECT_EQ(t.BandChannelRanges.at(403), (Ranges{{19640, 20440}, {29040000, 29840000}, {1, 23}}));
    EXPECT_EQ(t.DLChannelDefinitions.at(403).ChannelRanges, (Ranges{{19640, 20440}, {29040000, 29840000}, {3, 18}}));
    EXPECT_EQ(t.BandChannelRanges.at(604), (Ranges{{28, 67}}));
    EXPECT_EQ(t.ULChannelDefinitions.at(604).ChannelRanges, (Ranges{{28, 47}}));

    EXPECT_EQ(t.NR5GRasterSteps.at(135), (std::vector<std::uint16_t>{3, 6}));
    EXPECT_EQ(t.NR5GRasterSteps.at(255), (std::vector<std::uint16_t>{20}));
    EXPECT_EQ(t.NR5GRasterSteps.at(146), (std::vector<std::uint16_t>{1, 2}));
    EXPECT_EQ(t.LTEBandwidths.at(34), (std::vector<std::int32_t>{2, 3, 4, 5}));
    EXPECT_EQ(t.LTEBandwidths.at(43), (std::vector<std::int32_t>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(t.LTEBandwidths.at(255), (std::vector<std::int32_t>{1, 2, 3, 4, 5}));
}

TEST(BandTables, EveryRowIsWellFormed)
{
    BuildAll();
    const CBandHelperTables& t = CBandHelper::Tables();
    for (const auto& [band, ranges] : t.BandChannelRanges) {
        EXPECT_FALSE(ranges.empty()) << band;
        for (const auto& r : ranges) {
            EXPECT_LE(r.first, r.second) << band;
        }
    }
    for (const auto* defs : {&t.ULChannelDefinitions, &t.DLChannelDefinitions}) {
        for (const auto& [band, def] : *defs) {
            EXPECT_FALSE(def.ChannelRanges.empty()) << band;
        }
    }
    // Tables that are searched by key must be sorted by key.
    auto sortedByKey = [](auto rows) {
        return std::is_sorted(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.key < b.key; });
    };
    EXPECT_TRUE(sortedByKey(band_data::kRFModeToBandTypes));
    EXPECT_TRUE(sortedByKey(band_data::kLTEDuplexMHz));
    EXPECT_TRUE(sortedByKey(band_data::kNR5GDuplexMHz));
    EXPECT_TRUE(sortedByKey(band_data::kNR5GDLULChannelOffsets));
    EXPECT_TRUE(sortedByKey(band_data::kULToDLOffsetHz));
    EXPECT_TRUE(std::is_sorted(band_data::kLTEBandParameters.begin(), band_data::kLTEBandParameters.end(),
                               [](const auto& a, const auto& b) { return a.bandType < b.bandType; }));
    EXPECT_EQ(band_data::kRFModeToBandTypes.size(), 134u);
    EXPECT_EQ(band_data::kLTEULChannelRanges.size(), 54u);
}

} // namespace

namespace {

// The ranges taken from the standards agree with the offsets, duplex
// spacings and uplink ranges that the band operations state on their own.
TEST(BandTables, StandardRangesAgreeWithOffsetsAndDuplexSpacings)
{
    CBandHelper::BuildChannelTables();
    const CBandHelperTables& t = CBandHelper::Tables();

    for (const band_data::LTEULRangeRow& r : band_data::kLTEULChannelRanges) {
        SCOPED_TRACE(r.bandType);
        const auto& ul = t.ULChannelDefinitions.at(r.bandType).ChannelRanges;
        ASSERT_EQ(ul.size(), 1u);
        EXPECT_EQ(ul[0], (CChannelDefinition::Range{static_cast<std::int32_t>(r.lo), static_cast<std::int32_t>(r.hi)}));
    }

    int fdd = 0;
    for (const auto& [band, ranges] : t.BandChannelRanges) {
        const bool lte = band >= 20000 && band <= 21037;
        const bool nr = band >= 1500 && band <= 1594;
        if (!(lte || nr) || ranges.size() != 2 || ranges[0] == ranges[1]) {
            continue;
        }
        SCOPED_TRACE(band);
        ++fdd;
        const int offset = ranges[0].first - ranges[1].first;  // DL minus UL
        EXPECT_EQ(CBandHelper::DLULChannelOffset(band), offset);
        if (lte) {
            const CBandHelper::LTEBandParameters p = CBandHelper::GetLTEBandParameters(band);
            EXPECT_NEAR(CBandHelper::LTEDuplexMHz(band), p.FDLLow - p.FULLow, 1e-9);
            // Band 12's parameters count from 728 MHz / 5000, ten channels
            // below its first channel: the same channel-frequency relation.
            const double below = band == 20011 ? 10.0 : 0.0;
            EXPECT_EQ(p.NOffsDL, ranges[0].first - below);
            EXPECT_EQ(p.NOffsUL, ranges[1].first - below);
        } else {
            EXPECT_EQ(CBandHelper::NR5GDuplexMHz(band) * 200, offset);  // 5 kHz per NR-ARFCN
        }
    }
    EXPECT_GT(fdd, 40);
}

} // namespace
