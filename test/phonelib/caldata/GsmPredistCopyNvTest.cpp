// The joined GSM Tx static item: staged DA records copied up to the first
// other record, the capture's curves appended, and the missing-DA error.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "../diag/FamilyFixture.h"
#include "phonelib/caldata/CalDataManagerResource.h"
#include "phonelib/caldata/GsmPredistCopyNv.h"
#include "phonelib/caldata/TRUX_CalDataManager.h"
#include "phonelib/common/CTRUX_Exception.h"

namespace {

class GsmPredistCopyNvTest : public family::PhoneFixture {
protected:
    void SetUp() override
    {
        family::PhoneFixture::SetUp();
        int id = 65000;
        for (int type : {193, 194})
            Manager().RegisterElement(id++, "GSM_TX_CAL_DATA", 1, 0, 1, type, 10, 0);
        block_ = std::make_unique<GsmPredistResultBlock>();
        output_ = std::make_unique<GsmPredistCopyBuffer>();
        std::memset(block_.get(), 0, sizeof(GsmPredistResultBlock));
        std::memset(output_.get(), 0, sizeof(GsmPredistCopyBuffer));
        block_->referencePower = 0x12345;
        block_->amamMonotonic = 1;
        block_->phaseSlope[1] = 2.5f;
        block_->alignmentOffset[1] = -7;
        for (int i = 0; i < 64; ++i) {
            block_->channels[1].amamLow[i] = static_cast<int16_t>(i);
            block_->channels[1].ampmHigh[i] = static_cast<int16_t>(-i);
        }
    }
    TRUX_CalDataManager& Manager() { return *Dlix_ResourceManager::GetCalDataManager(handle); }
    // Two channels, ten DA records, then a curve record that ends the walk.
    void StageDaItem()
    {
        std::vector<uint8_t> item{2, 0xCF, 0x03, 37, 0, 9, 9, 9, 0x02, 0x01, 12, 0};
        const auto add = [&](uint16_t id, size_t span) {
            std::vector<uint8_t> r(span, static_cast<uint8_t>(id));
            r[0] = static_cast<uint8_t>(id & 0xFF);
            r[1] = static_cast<uint8_t>(id >> 8);
            item.insert(item.end(), r.begin(), r.end());
        };
        for (int i = 0; i < 4; ++i)
            add(106, 37);
        for (int i = 0; i < 4; ++i)
            add(107, 69);
        add(110, 36);
        add(110, 36);
        add(108, 260);
        add(106, 37);
        Manager().SetElementBlob(item.data(), static_cast<int32_t>(item.size()), 10, 193, 0, false, true, nullptr);
    }

    std::unique_ptr<GsmPredistResultBlock> block_;
    std::unique_ptr<GsmPredistCopyBuffer> output_;
};

TEST_F(GsmPredistCopyNvTest, JoinsDaRecordsAndCurves)
{
    StageDaItem();
    // Destination kind 1: built, not stored.
    EXPECT_EQ(GSM_TX_Predist_Cal_Copy_NV(Manager(), 10, 0, 2, 0x1FF, *output_, true, *block_, 1), 14u + 496 + 1040);
    EXPECT_FALSE(Manager().GetElementSpecByMeasurementType(10, 194, 0).HoldsData());
    EXPECT_EQ(GSM_TX_Predist_Cal_Copy_NV(Manager(), 10, 0, 2, 0x1FF, *output_, true, *block_, 2), 1u);
    std::vector<uint8_t> item(786432);
    uint32_t length = static_cast<uint32_t>(item.size());
    ASSERT_TRUE(Manager().GetElementBlob(item.data(), &length, 10, 194, 0));
    ASSERT_EQ(length, 14u + 496 + 1040);
    EXPECT_EQ(std::vector<uint8_t>(item.begin(), item.begin() + 14),
              (std::vector<uint8_t>{2, 0xCF, 0x03, 37, 0, 0, 0, 0x45, 0x23, 0xFF, 0x02, 0x01, 14, 0}));
    EXPECT_EQ(item[14], 106);
    EXPECT_EQ(item[14 + 4 * 37], 107);
    EXPECT_EQ(item[14 + 496 - 36], 110);
    const size_t curves = 14 + 496;
    EXPECT_EQ(std::vector<uint8_t>(item.begin() + curves, item.begin() + curves + 4), (std::vector<uint8_t>{108, 0, 0, 0}));
    const size_t second = curves + 2 * 260;
    EXPECT_EQ(std::vector<uint8_t>(item.begin() + second, item.begin() + second + 4), (std::vector<uint8_t>{108, 0, 0, 1}));
    EXPECT_EQ(item[second + 4 + 2 * 5], 5); // channel 1's AM-AM point 5
    EXPECT_EQ(static_cast<int16_t>(item[second + 260 + 4 + 128 + 2] | item[second + 260 + 4 + 128 + 3] << 8), -1);
    int32_t offset = 0;
    std::memcpy(&offset, reinterpret_cast<const uint8_t*>(output_.get()) + offsetof(GsmPredistCopyBuffer, alignmentOffset) + 4,
                sizeof(offset));
    EXPECT_EQ(offset, -7);
}

TEST_F(GsmPredistCopyNvTest, NoStagedDaItem)
{
    try {
        GSM_TX_Predist_Cal_Copy_NV(Manager(), 10, 0, 2, 0, *output_, true, *block_, 0);
        FAIL() << "no exception";
    } catch (const CTRUX_Exception& e) {
        EXPECT_EQ(e.GetMessageText(),
                  "Error: performing GSM v3.5 calibration, but there is no Tx DA cal data present.\nPlease make sure "
                  "that a GSM V4 DA/Rx node was run prior to running predistortion cal. "
                  "TRUX_CalDataManager::GSM_TX_Predist_Cal_Copy_NV 5711");
    }
}

} // namespace
