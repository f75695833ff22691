// RFM path queries of the measurement manager: the RZC path groups through a
// fixture view, the GSM paths through item-set fixtures in the process-wide
// RF configuration store.
#include <gtest/gtest.h>

#include "../sweep/PathRecordItems.h"
#include "CleanCalTestSupport.h"
#include "cleancal/RfmPathGroups.h"
#include "cleancal/StubMeasurementManagers.h"
#include "keys/RfPathRecordKeys.h"
#include "keys/rfpath/HierarchicalRFConfigRepository.h"
#include "phonelib/band/CBandHelper.h"
#include "support/StreamCapture.h"

namespace {
namespace detail_RfmPathQueryTest {

using cleancal_test::ThrownText;

const StubManagerTexts kTexts = {"PathManager", "", "", "", "", ""};

class PathManager : public StubMeasurementManager {
public:
    PathManager() : StubMeasurementManager(((void)cleancal_test::InstallRoot(), kTexts)) {}
};

RfmPathRecord Rec(uint32_t sig, uint16_t dev, uint16_t ant, int32_t tuneOrder = 0) {
    return RfmPathRecord{sig, dev, ant, static_cast<uint16_t>(100 + dev), tuneOrder, static_cast<int32_t>(ant) + 10};
}

class FixtureGroups : public IRfmPathGroupSource {
public:
    std::vector<RfmPathGroup> QueryPaths(int32_t band, bool txQuery, const std::vector<uint8_t>& actions) override {
        lastBand = band;
        lastTx = txQuery;
        lastActions = actions;
        return groups;
    }
    bool GetPathGroupByTuneOrder(int32_t, int32_t tuneOrder, RfmPathGroup& group) override {
        auto it = byTuneOrder.find(tuneOrder);
        if (it == byTuneOrder.end()) return false;
        group = it->second;
        return true;
    }
    std::vector<RfmPathGroup> groups;
    std::map<int32_t, RfmPathGroup> byTuneOrder;
    int32_t lastBand = -1;
    bool lastTx = false;
    std::vector<uint8_t> lastActions;
};

class RzcPathQuery : public ::testing::Test {
protected:
    void SetUp() override { cleancal_services::SetRfmPathGroupSource(&source); }
    void TearDown() override { cleancal_services::SetRfmPathGroupSource(nullptr); }
    FixtureGroups source;
    PathManager manager;
    RfmPathTriple out;
    test_support::StreamCapture streams;
};

TEST_F(RzcPathQuery, TxQueryFindsTheGroupOfTheAntennaPath) {
    RfmPathGroup a, b;
    a.paths[0] = {Rec(1, 2, 3)};
    a.paths[1] = {Rec(4, 5, 3)};
    b.paths[0] = {Rec(6, 7, 7)};
    b.paths[1] = {Rec(8, 9, 7), Rec(10, 11, 7)};
    source.groups = {a, b};
    manager.Query_RFM_Paths_From_RFC(10, out, 7, 0, 0, true);
    EXPECT_EQ(source.lastBand, CBandHelper::RFModeToBandNumber(10));
    EXPECT_TRUE(source.lastTx);
    EXPECT_EQ(source.lastActions, (std::vector<uint8_t>{1, 2, 0}));
    EXPECT_EQ(out.Device[2], 7);
    EXPECT_EQ(out.Signal_Path[0], 8u);
    EXPECT_EQ(out.Signal_Path[1], 10u);
    EXPECT_EQ(out.PLL_Id[1], 111);
    EXPECT_EQ(out.Antenna_Number[2], 17);
    EXPECT_EQ(streams.Error(), "");
    EXPECT_EQ(streams.Debug().substr(streams.Debug().find("rfm path")),
              "rfm path(Dev\tSig\tAnt\tPLL) \tAntNo\ntx \t(7\t6\t7\t107)\t17;\nprx\t(9\t8\t7\t109)\t17;\n"
              "drx\t(11\t10\t7\t111)\t17.\n\n");
}

TEST_F(RzcPathQuery, TxQueryFallsBackOnlyForTheDefaultAntennaPath) {
    RfmPathGroup a;
    a.paths[0] = {Rec(1, 2, 3)};
    a.paths[1] = {Rec(4, 5, 3)};
    source.groups = {a};
    manager.Query_RFM_Paths_From_RFC(10, out, 65535, 0, 0, false);
    EXPECT_EQ(source.lastActions, (std::vector<uint8_t>{1, 2}));
    EXPECT_EQ(out.Device[2], 2);
    EXPECT_EQ(streams.Error(),
              "WARNING: Tx path for input Antenna Path 65535 not found in RF Config Repository!\n"
              "Assigning first entry in RFC Table for Path Type Tx as input Antenna Path is the default Antenna "
              "Path(65535)!\n");
    // A single Rx record leaves the DRx slot at its defaults.
    EXPECT_EQ(out.Device[1], 21);
    EXPECT_EQ(out.Signal_Path[1], 65535u);
    EXPECT_EQ(out.Antenna_Path[1], 65535);
    EXPECT_EQ(out.PLL_Id[1], 65535);
    EXPECT_EQ(out.Antenna_Number[1], -1);

    streams.Clear();
    EXPECT_EQ(ThrownText([&] { manager.Query_RFM_Paths_From_RFC(10, out, 7, 0, 0, false); }),
              "WARNING: Tx path for input Antenna Path not found in RF Config Repository and is not the default "
              "Antenna Path(65535)!");
    EXPECT_EQ(streams.Error(), "WARNING: Tx path for input Antenna Path 7 not found in RF Config Repository!\n");
    source.groups.clear();
    EXPECT_EQ(ThrownText([&] { manager.Query_RFM_Paths_From_RFC(10, out, 65535, 0, 0, false); }),
              "WARNING: No Tx paths found in RF Config Repository! Check input parameters");
}

TEST_F(RzcPathQuery, RxQueryMatchesEitherRxRecordAndFindsItsTx) {
    RfmPathGroup a, b, c;
    a.paths[1] = {Rec(1, 1, 1)};
    a.paths[0] = {Rec(20, 21, 1)};
    b.paths[1] = {Rec(2, 2, 9, 5), Rec(1, 3, 3)};  // only the second record is (sig 1, antenna 3)
    c.paths[0] = {Rec(30, 31, 3)};
    c.paths[1] = {Rec(7, 7, 7)};
    source.groups = {a, b, c};
    source.byTuneOrder[5] = c;  // the rebuilt group of b's PRx
    manager.Query_RFM_Paths_From_RFC(10, out, 3, 1, 1, false);
    EXPECT_FALSE(source.lastTx);
    EXPECT_EQ(out.Signal_Path[0], 2u);
    EXPECT_EQ(out.Signal_Path[1], 1u);
    EXPECT_EQ(out.Signal_Path[2], 30u);
    EXPECT_EQ(streams.Error(), "");

    // Without the rebuilt group the first Tx in list order is taken.
    source.byTuneOrder.clear();
    manager.Query_RFM_Paths_From_RFC(10, out, 3, 1, 1, false);
    EXPECT_EQ(out.Signal_Path[2], 20u);
    EXPECT_EQ(streams.Error(),
              "WARNING: No valid Tx RFM Path associated with input Chaid ID (Sig Path) 1 and Antenna Path 3 in RF "
              "Config Repository! Assigning first entry in RFC Table for Path Type Tx\n");

    EXPECT_EQ(ThrownText([&] { manager.Query_RFM_Paths_From_RFC(10, out, 4, 1, 1, false); }),
              "WARNING: PRx/DRx path for input Chain ID (Sig Path) 1 and Antenna Path 4 not found in RF Config "
              "Repository! Check input parameters");
    EXPECT_EQ(ThrownText([&] { manager.Query_RFM_Paths_From_RFC(10, out, 3, 1, 2, false); }),
              "Invalid RFC Query Type. Should be either Tx or Rx Query");
    cleancal_services::SetRfmPathGroupSource(nullptr);
    EXPECT_EQ(ThrownText([&] { manager.Query_RFM_Paths_From_RFC(10, out, 3, 1, 1, false); }),
              "The RZC view of the RF configuration is not available in this build yet.");
}

// GSM paths: type 0 PRx, 1 DRx, 2 Tx; each with its associated Rx triple.
struct GsmItem {
    uint8_t type;
    uint32_t sig;
    uint16_t dev, ant;
    int32_t antNo;
    uint8_t nv, action;
    uint32_t aSig;
    uint16_t aDev, aAnt;
};

class GsmPathQuery : public ::testing::Test {
protected:
    void Configure(const std::vector<GsmItem>& items) {
        using namespace RfPathRecordKeys;
        BandPathInfo* band =
            GetHierarchicalRFConfigRepository()->GetBandPathInfo(2, static_cast<uint16_t>(CBandHelper::RFModeToBandNumber(10)), 0);
        band->Clear();
        for (const GsmItem& i : items) {
            BandPathRecord r;
            PutPathItem(r, kPathType, uint32_t(i.type));
            PutPathItem(r, kSignalPath, i.sig);
            PutPathItem(r, kRFMDevice, i.dev);
            PutPathItem(r, kAntennaPath, i.ant);
            PutPathItem(r, kAntennaNumber, i.antNo);
            PutPathItem(r, kNVContainer, uint32_t(i.nv));
            PutPathItem(r, kTxRxCalibrationAction, uint32_t(i.action));
            PutPathItem(r, kAssociatedRxSignalPath, i.aSig);
            PutPathItem(r, kAssociatedRxRFMDevice, i.aDev);
            PutPathItem(r, kAssociatedRxAntennaPath, i.aAnt);
            band->AddPath(r, 0);
        }
        band->BuildIndex(0);
    }
    PathManager manager;
    RfmPathTriple out;
    test_support::StreamCapture streams;
};

TEST_F(GsmPathQuery, FromPrxToTxAndFromTxToPrx) {
    Configure({
        {0, 10, 1, 5, 50, 3, 1, 11, 2, 6},  // PRx, associated with the DRx below
        {1, 11, 2, 6, 60, 3, 1, 0, 0, 0},   // DRx
        {2, 12, 3, 5, 70, 3, 1, 10, 1, 5},  // Tx, associated with the PRx
        {2, 13, 4, 8, 80, 4, 1, 0, 0, 0},   // another Tx
    });
    manager.Query_GSM_RFM_Paths_From_RFC(10, out, 5, 3, true);
    EXPECT_EQ(out.Signal_Path[0], 10u);
    EXPECT_EQ(out.Signal_Path[1], 11u);
    EXPECT_EQ(out.Antenna_Number[1], 60);
    EXPECT_EQ(out.Signal_Path[2], 12u);
    EXPECT_EQ(streams.Error(), "");
    EXPECT_NE(streams.Debug().find("rfm path(Dev\tSig\tAnt) \tAntNo\ntx \t(3\t12\t5)\t70;\nprx\t(1\t10\t5)\t50;\n"
                                   "drx\t(2\t11\t6)\t60.\n"),
              std::string::npos)
        << streams.Debug();

    manager.Query_GSM_RFM_Paths_From_RFC(10, out, 5, 3, false);
    EXPECT_EQ(out.Signal_Path[2], 12u);
    EXPECT_EQ(out.Signal_Path[0], 10u);
    EXPECT_EQ(out.Signal_Path[1], 11u);

    // An NV container above 255 never matches: the first Tx is assigned.
    streams.Clear();
    manager.Query_GSM_RFM_Paths_From_RFC(10, out, 5, 256 + 3, false);
    EXPECT_EQ(out.Signal_Path[2], 12u);
    EXPECT_NE(streams.Debug().find("WARNING: Tx path for input NV Container and Antenna Path not found in RF Config "
                                   "Repository! Assigning first entry in RFC Table for Path Type Tx"),
              std::string::npos);
}

TEST_F(GsmPathQuery, FallBacks) {
    Configure({
        {0, 10, 1, 5, 50, 3, 1, 99, 9, 9},  // PRx whose associated DRx does not exist
        {1, 11, 2, 6, 60, 4, 1, 21, 22, 23},  // DRx, the only path with antenna 6 and container 4
        {2, 12, 3, 5, 70, 3, 1, 10, 1, 5},
    });
    // Only a DRx has the key: it is tuned as PRx and the DRx slot repeats its
    // associated triple.
    manager.Query_GSM_RFM_Paths_From_RFC(10, out, 6, 4, true);
    EXPECT_EQ(out.Signal_Path[0], 11u);
    EXPECT_EQ(out.Signal_Path[1], 21u);
    EXPECT_EQ(out.Device[1], 22);
    EXPECT_EQ(out.Antenna_Path[1], 23);
    EXPECT_EQ(out.Antenna_Number[1], -1);
    EXPECT_NE(streams.Debug().find("WARNING: PRx path for input NV Container and Antenna Path not found in RF Config "
                                   "Repository! Using DRx path to be tuned as PRx"),
              std::string::npos);
    // No Tx is associated with that PRx: the first Tx, said on the error stream.
    EXPECT_EQ(out.Signal_Path[2], 12u);
    EXPECT_EQ(streams.Error(),
              "WARNING: No valid Tx RFM Path associated with input NV Container and Antenna Path in RF Config "
              "Repository! Assigning first entry in RFC Table for Path Type Tx\n");

    // From Tx: no DRx matches the PRx's associated triple.
    manager.Query_GSM_RFM_Paths_From_RFC(10, out, 5, 3, false);
    EXPECT_EQ(out.Signal_Path[0], 10u);
    EXPECT_EQ(out.Device[1], 15);
    EXPECT_EQ(out.Signal_Path[1], 255u);
    EXPECT_EQ(out.Antenna_Path[1], 65535);
    EXPECT_EQ(out.Antenna_Number[1], -1);

    EXPECT_EQ(ThrownText([&] { manager.Query_GSM_RFM_Paths_From_RFC(10, out, 7, 7, true); }),
              "WARNING: PRx/DRx path for input NV Container and Antenna Path not found in RF Config Repository! "
              "Check input parameters");
    Configure({{0, 10, 1, 5, 50, 3, 1, 0, 0, 0}});
    EXPECT_EQ(ThrownText([&] { manager.Query_GSM_RFM_Paths_From_RFC(10, out, 5, 3, true); }),
              "Tx path not found in RF Config Repository!");
    Configure({});
    EXPECT_EQ(ThrownText([&] { manager.Query_GSM_RFM_Paths_From_RFC(10, out, 5, 3, true); }),
              "PRx path not found in RF Config Repository!");
}

}  // namespace detail_RfmPathQueryTest
}  // namespace
