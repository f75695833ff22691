// The measurement manager's RFM path query answered by the self-calibration
// view of the band's RF paths, over fixture tables in the record stores.
#include <gtest/gtest.h>

#include "CleanCalTestSupport.h"
#include "cleancal/RZCRfmPathGroupSource.h"
#include "cleancal/StubMeasurementManagers.h"
#include "phonelib/band/CBandHelper.h"
#include "support/RfPathTablesFixture.h"
#include "support/StreamCapture.h"

namespace {
namespace detail_RZCRfmPathGroupSourceTest {

const StubManagerTexts kTexts = {"ViewPathManager", "", "", "", "", ""};

class ViewPathManager : public StubMeasurementManager {
public:
    ViewPathManager() : StubMeasurementManager(((void)cleancal_test::InstallRoot(), kTexts)) {}
};

class RzcViewPathQuery : public ::testing::Test {
protected:
    void SetUp() override
    {
        band = static_cast<uint16_t>(CBandHelper::RFModeToBandNumber(10));
        rfpath_fixture::StoreTwoTxFourRxBand(2, band, 0);
        cleancal_services::SetRfmPathGroupSource(&RZCRfmPathGroupSource::Instance());
    }
    uint16_t band = 0;
    ViewPathManager manager;
    RfmPathTriple out;
    test_support::StreamCapture streams;
};

TEST_F(RzcViewPathQuery, RxQueryTakesThePairAndTheTxTunedWithIt)
{
    // Receive path 201 (signal path 0x21, antenna path 1) is the DRx of the
    // pair 200/201, tuned with transmit path 100.
    manager.Query_RFM_Paths_From_RFC(10, out, 1, 0x21, 1, false);
    EXPECT_EQ(out.Signal_Path[0], 0x20u);
    EXPECT_EQ(out.Signal_Path[1], 0x21u);
    EXPECT_EQ(out.Signal_Path[2], 0x2345u);  // the key keeps the low 16 bits
    EXPECT_EQ(out.Device[2], 1);
    EXPECT_EQ(out.Antenna_Number[1], 1);
    EXPECT_EQ(streams.Error(), "");
}

TEST_F(RzcViewPathQuery, TxQueryTakesTheFirstTwoOfTheTuneOrder)
{
    manager.Query_RFM_Paths_From_RFC(10, out, 1, 0, 0, false);
    EXPECT_EQ(out.Signal_Path[2], 0x10u);
    EXPECT_EQ(out.PLL_Id[2], 1);
    EXPECT_EQ(out.Signal_Path[0], 0x22u);
    EXPECT_EQ(out.Signal_Path[1], 0x23u);
}

TEST_F(RzcViewPathQuery, BandWithoutPathTablesReportsTheView)
{
    EXPECT_EQ(cleancal_test::ThrownText([] { RZCRfmPathGroupSource::Instance().QueryPaths(9999, true, {1, 2}); }),
              " No RF Path Records found. Make Sure Unified Tx Rx Cal Path Info Node is "
              "run.CRZCRFCRepository::QueryTxRxCalPathsFromRFCRepository77");
}

TEST_F(RzcViewPathQuery, TuneOrderGroupOfAPath)
{
    RfmPathGroup g;
    ASSERT_TRUE(RZCRfmPathGroupSource::Instance().GetPathGroupByTuneOrder(band, 2, g));
    ASSERT_EQ(g.paths[0].size(), 1u);
    EXPECT_EQ(g.paths[0][0].Tune_Order, 0);
    ASSERT_EQ(g.paths[1].size(), 2u);
    EXPECT_EQ(g.paths[1][1].Signal_Path, 0x21u);
    EXPECT_FALSE(RZCRfmPathGroupSource::Instance().GetPathGroupByTuneOrder(band, -1, g));
}

} // namespace detail_RZCRfmPathGroupSourceTest
} // namespace
