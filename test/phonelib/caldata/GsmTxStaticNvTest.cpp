// GSM Tx typed-record items through the enhanced, V4 static and V4
// consolidated entry points: record counts and sizes, units, the walk of
// existing consolidated records and the static payload check.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "../diag/FamilyFixture.h"
#include "CalExceptionCapture.h"
#include "phonelib/caldata/CalDataManagerResource.h"
#include "phonelib/caldata/GsmEnhLinTxPredist.h"
#include "phonelib/caldata/GsmTxDaCal.h"
#include "phonelib/caldata/GsmTxStaticNv.h"
#include "phonelib/caldata/TRUX_CalDataManager.h"

namespace {

int U16At(const uint8_t* p)
{
    return p[0] | p[1] << 8;
}

class GsmTxStaticNvTest : public family::PhoneFixture {
protected:
    void SetUp() override
    {
        family::PhoneFixture::SetUp();
        TRUX_CalDataManager& m = Manager();
        int id = 64000;
        for (int type : {168, 171})
            for (int index : {1, 2})
                m.RegisterElement(id++, "GSM_PREDIST", 64, 3, 1, type, 10, index);
        m.RegisterElement(id++, "GSM_REF_POWER", 2, 3, 1, 131, 10, 0);
        m.RegisterElement(id++, "GSM_LIN_TX_GAIN", 1, 1, 1, 180, 10, 0);
        for (int type : {193, 194, 248})
            m.RegisterElement(id++, "GSM_TX_CAL_DATA", 1, 0, 1, type, 10, 0);
        options_ = std::make_unique<GsmEnhLinTxOptions>();
        sweeps_ = std::make_unique<GsmEnhLinTxSweepData>();
        da_ = std::make_unique<GsmTxV4DaData>();
        std::memset(options_.get(), 0, sizeof(GsmEnhLinTxOptions));
        std::memset(sweeps_.get(), 0, sizeof(GsmEnhLinTxSweepData));
        std::memset(da_.get(), 0, sizeof(GsmTxV4DaData));
        sweeps_->linearTxGain = 0x1234;
        for (uint32_t c = 0; c < 2; ++c) {
            sweeps_->nvMapping[c] = 1;
            for (int i = 0; i < 128; ++i) {
                sweeps_->curves[c].amam[i] = 100.0f + static_cast<float>(i);
                sweeps_->curves[c].power[i] = 10.0f + 0.01f * static_cast<float>(i);
            }
        }
    }
    TRUX_CalDataManager& Manager() { return *Dlix_ResourceManager::GetCalDataManager(handle); }
    std::vector<uint8_t> Stored(int type)
    {
        std::vector<uint8_t> b(786432);
        uint32_t length = static_cast<uint32_t>(b.size());
        EXPECT_TRUE(Manager().GetElementBlob(b.data(), &length, 10, type, 0));
        b.resize(length);
        return b;
    }

    std::unique_ptr<GsmEnhLinTxOptions> options_;
    std::unique_ptr<GsmEnhLinTxSweepData> sweeps_;
    std::unique_ptr<GsmTxV4DaData> da_;
};

TEST_F(GsmTxStaticNvTest, EnhancedItemOneChannelThreeTables)
{
    std::vector<GsmTxDaPoint> gsm, edge;
    for (uint16_t pa = 0; pa < 3; ++pa) {
        gsm.push_back({975, 1, pa, static_cast<uint16_t>(20 + pa), 12.349});
        edge.push_back({975, 1, static_cast<uint16_t>(pa + 4), static_cast<uint16_t>(30 + pa), -1.5});
    }
    sweeps_->channelCount = 1;
    auto buffer = std::make_unique<GsmTxEnhNvBuffer>();
    std::memset(buffer.get(), 0xEE, sizeof(GsmTxEnhNvBuffer));
    ASSERT_EQ(DLIX_DEVud_GSM_Tx_Enh_Cal_Generate_NV(handle, 10, 0, 3, gsm.data(), 3, edge.data(), options_.get(),
                                                    sweeps_.get(), buffer.get(), 1),
              1);
    const std::vector<uint8_t> item = Stored(193);
    ASSERT_EQ(item.size(), 14u + 6 * 37 + 6 * 69 + 2 * 260);
    EXPECT_EQ(item[0], 1);
    EXPECT_EQ(U16At(&item[1]), 975);
    EXPECT_EQ(U16At(&item[7]), static_cast<int>(static_cast<int32_t>((10.0f + 1.27f) * 100.0f)));
    EXPECT_EQ(item[9], 0x34);
    EXPECT_EQ(U16At(&item[12]), 14);
    // First records: GSM then EDGE RGI tables of PA range 0 and 4.
    EXPECT_EQ(std::vector<uint8_t>(item.begin() + 14, item.begin() + 20), (std::vector<uint8_t>{106, 0, 0, 0, 32, 20}));
    EXPECT_EQ(item[14 + 6], 255); // padding RGI
    EXPECT_EQ(std::vector<uint8_t>(item.begin() + 51, item.begin() + 57), (std::vector<uint8_t>{106, 0, 1, 4, 32, 30}));
    const size_t power = 14 + 6 * 37;
    EXPECT_EQ(std::vector<uint8_t>(item.begin() + power, item.begin() + power + 5), (std::vector<uint8_t>{107, 0, 0, 0, 0}));
    EXPECT_EQ(U16At(&item[power + 5]), 1234);
    const size_t curves = power + 6 * 69;
    EXPECT_EQ(std::vector<uint8_t>(item.begin() + curves, item.begin() + curves + 4), (std::vector<uint8_t>{108, 0, 0, 0}));
    EXPECT_EQ(U16At(&item[curves + 4 + 2 * 127]), 227);
    uint32_t cleared[3][3];
    std::memcpy(cleared, buffer->cleared, sizeof(cleared));
    EXPECT_EQ(cleared[0][0], 0u);
    EXPECT_EQ(cleared[0][1], 0xEEEEEEEEu);
}

TEST_F(GsmTxStaticNvTest, V4StaticAppendsBehindThePayload)
{
    sweeps_->channelCount = 2;
    da_->tableKind = 2;
    da_->tableCount = 2;
    da_->valuesPerTable = 3;
    da_->firstValues[0][0] = 12.349;
    da_->secondValues[1][2] = -0.5;
    auto buffer = std::make_unique<GsmTxV4NvBuffer>();
    std::memset(buffer.get(), 0, sizeof(GsmTxV4NvBuffer));
    buffer->item[12] = 5; // the caller's static records
    std::memset(buffer->item + 14, 0xAB, 20);
    ASSERT_EQ(DLIX_DEVud_GSM_V4_Cal_Tx_Generate_NV(handle, 10, 0, da_.get(), options_.get(), sweeps_.get(),
                                                   buffer.get(), 20, 1),
              1);
    const std::vector<uint8_t> item = Stored(194);
    ASSERT_EQ(item.size(), 14u + 20 + 4 * 36 + 4 * 260);
    EXPECT_EQ(U16At(&item[12]), 5 + 8);
    EXPECT_EQ(item[33], 0xAB);
    EXPECT_EQ(std::vector<uint8_t>(item.begin() + 34, item.begin() + 38), (std::vector<uint8_t>{110, 0, 0, 0}));
    EXPECT_EQ(U16At(&item[38]), 1234);
    EXPECT_EQ(std::vector<uint8_t>(item.begin() + 34 + 3 * 36, item.begin() + 38 + 3 * 36),
              (std::vector<uint8_t>{110, 0, 1, 1}));
    EXPECT_EQ(static_cast<int16_t>(U16At(&item[38 + 3 * 36 + 4])), -50);
    EXPECT_EQ(item[34 + 4 * 36 + 260], 109);
    EXPECT_EQ(item[34 + 4 * 36 + 2 * 260 + 3], 1); // second channel's AM-AM record

    EXPECT_EQ(CalExceptionText([&] {
                  TRUX_GsmTxNvGenerator(Manager()).DEVud_GSM_V4_Cal_Tx_Generate_NV(10, *da_, *options_, *sweeps_,
                                                                                    *buffer, 0, false);
              }),
              "TRUX_CalDataManager::GSM_V4_Cal_Tx_Generate_NV: The size of the static NV, iOrgPayloadSize, cannot be "
              "0 bytes. ");
}

TEST_F(GsmTxStaticNvTest, ConsolidatedWalksExistingRecordsOnce)
{
    sweeps_->channelCount = 1;
    da_->tableCount = 1;
    da_->valuesPerTable = 1;
    auto buffer = std::make_unique<GsmTxConsolidatedNvBuffer>();
    std::memset(buffer.get(), 0, sizeof(GsmTxConsolidatedNvBuffer));
    const uint8_t existing[] = {0, 0, 2, 0, 206, 0, 1, 2, 3, 234, 0, 1, 2, 3, 4, 5, 6, 7};
    std::memcpy(buffer->item, existing, sizeof(existing));
    ASSERT_EQ(DLIX_DEVud_GSM_V4_Cal_Tx_Generate_Consolidated_NV(handle, 10, 0, 0, 0, da_.get(), options_.get(),
                                                               sweeps_.get(), buffer.get(), 0, 1),
              1);
    const std::vector<uint8_t> item = Stored(248);
    ASSERT_EQ(item.size(), sizeof(existing) + 5 + 2 * 36 + 2 * 260);
    EXPECT_EQ(U16At(&item[2]), 2 + 1 + 2 + 2);
    EXPECT_EQ(U16At(&item[sizeof(existing)]), 235);
    EXPECT_EQ(item[sizeof(existing) + 4], 0x34);
    EXPECT_EQ(U16At(&item[sizeof(existing) + 5]), 239);
    EXPECT_EQ(U16At(&item[sizeof(existing) + 5 + 72]), 238);
    EXPECT_EQ(U16At(&item[sizeof(existing) + 5 + 72 + 260]), 240);
    // The 235 record cannot be walked: the item cannot be extended again.
    EXPECT_EQ(CalExceptionText([&] {
                  TRUX_GsmTxNvGenerator(Manager()).DEVud_GSM_V4_Cal_Tx_Generate_Consolidated_NV(
                      10, *da_, *options_, *sweeps_, *buffer, false);
              }),
              "Unknown Variant Type seen in NV parsing");
}

} // namespace
