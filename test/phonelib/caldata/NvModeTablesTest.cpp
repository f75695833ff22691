// The NV mode vocabulary: technology classes, RFNV band codes, names and the
// CDMA constants, with the ids that sit at the edges of the ranges.
#include <gtest/gtest.h>

#include "phonelib/caldata/TRUX_CalDataManager.h"

namespace {

using M = TRUX_CalDataManager;

struct ModeCase {
    int id;
    bool cdma, wcdma, wcdmaAlt, lte, gsm, tds;
    int band;
};

TEST(NvModeTables, ClassesAndBands)
{
    const ModeCase cases[] = {
        {5, true, false, false, false, false, false, 200},
        {111, true, false, false, false, false, false, 211},
        {112, false, false, false, false, false, false, -1},
        {151, true, false, false, false, false, false, 205},
        {9, false, true, false, false, false, false, 100},
        {43, false, false, true, false, false, false, 100},
        {41, false, false, true, false, false, false, 104},
        {162, false, false, true, false, false, false, 103},
        {79, false, false, true, false, false, false, 107},
        {34, false, false, false, true, false, false, 20000},
        {57, false, false, false, true, false, false, 20017},
        {66, false, false, false, true, false, false, 20026},
        {67, false, false, false, true, false, false, 20027},
        {76, false, false, false, true, false, false, 20036},
        {170, false, false, false, false, false, false, -1},
        {175, false, false, false, false, false, false, 20045},
        {169, false, false, false, true, false, false, 20251},
        {179, false, false, false, true, false, false, 20085},
        {18, false, false, false, false, true, false, -1},
        {93, false, false, false, false, false, true, 1007},
        {90, false, false, false, false, false, true, 1001},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(M::IsCDMAMode(c.id), c.cdma);
        EXPECT_EQ(M::IsWCDMAMode(c.id), c.wcdma);
        EXPECT_EQ(M::IsWCDMAAltMode(c.id), c.wcdmaAlt);
        EXPECT_EQ(M::IsLTEMode(c.id), c.lte);
        EXPECT_EQ(M::IsGSMMode(c.id), c.gsm);
        EXPECT_EQ(M::IsTDSCDMAMode(c.id), c.tds);
        EXPECT_EQ(M::GetRFNVBand(c.id), c.band);
    }
}

TEST(NvModeTables, NamesAndCdmaConstants)
{
    EXPECT_STREQ(M::NVModeName(6), "NV_MODE_CDMA_1900");
    EXPECT_STREQ(M::NVModeName(110), "NV_MODE_BC10");
    EXPECT_STREQ(M::NVModeName(168), "NV_MODE_LTE_B45");
    EXPECT_STREQ(M::NVModeName(255), "NV_MODE_MODE_MAX");
    EXPECT_STREQ(M::NVModeName(112), "Unknown NV Mode ID");
    EXPECT_STREQ(M::NVModeName(34), "Unknown NV Mode ID");

    for (int id : {6, 101, 104, 106, 108, 114, 115})
        EXPECT_EQ(M::GetCDMATurnaroundConstant(id), 76.0) << id;
    for (int id : {5, 100, 102, 103, 105, 9})
        EXPECT_EQ(M::GetCDMATurnaroundConstant(id), 73.0) << id;
    EXPECT_EQ(M::GetMaxCDMAChannel(100), 799);
    EXPECT_EQ(M::GetMaxCDMAChannel(101), 1199);
    EXPECT_EQ(M::GetMaxCDMAChannel(5), 30000);
}

TEST(NvModeTables, NewManagerHasTheDefaultScales)
{
    M manager;
    EXPECT_EQ(manager.TxDynamicRange(), 85.3);
    EXPECT_EQ(manager.TxMaxPower(), 28.3);
    EXPECT_EQ(manager.CdmaMinRxPower(), -115.0);
    EXPECT_EQ(manager.CdmaDynamicRange(), 102.4);
}

} // namespace
