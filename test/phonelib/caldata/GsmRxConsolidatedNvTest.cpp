// Consolidated GSM Rx NV through DLIX_GSM_RX_CALIBRATION_GENERATE_NV_CONSOLIDATED
// on an emulator handle whose RFNV store holds the phone's zlib-compressed
// copy: image layout, units, ordering and the merge precedence.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "../diag/FamilyFixture.h"
#include "CalExceptionCapture.h"
#include "phonelib/caldata/CalDataManagerResource.h"
#include "phonelib/caldata/DlixCalApi.h"
#include "phonelib/caldata/GsmRxConsolidatedNv.h"
#include "phonelib/caldata/TRUX_CalDataManager.h"
#include "phonelib/diag/DiagPacketBuffer.h"
#include "phone_emulator/FtmEngine.h"

namespace {

using Bytes = std::vector<uint8_t>;
constexpr uint16_t kGsmRxMode = 10;
constexpr int kGsmRxNvId = 62000;

GsmRxCalRecord Record(uint16_t group, uint8_t key1, uint16_t key2, uint16_t key3)
{
    GsmRxCalRecord r;
    std::memset(&r, 0, sizeof(r));
    r.groupKey = group;
    r.key1 = key1;
    r.key2 = key2;
    r.key3 = key3;
    r.channelCount = 2;
    r.channels[0] = 975;
    r.channels[1] = 37;
    r.gainStateCount = 2;
    r.expectedPower[0] = -50.0;
    r.expectedPower[1] = 0.03125;
    r.rawPower[0][0] = 1000;   // (30 + 50) x 16 = 1280
    r.rawPower[0][1] = 10;     // (10 + 50) x 16 = 960
    r.rawPower[1][0] = 1;      // -0.5 rounds away from zero: -1
    r.rawPower[1][1] = 100000; // (50 - 0.03125) x 16 = 799.5 -> 800
    return r;
}

int16_t Offset(const uint8_t* entryAfterKey3, int g, int c)
{
    const uint8_t* p = entryAfterKey3 + 33 + 2 * (16 * g + c);
    return static_cast<int16_t>(p[0] | p[1] << 8);
}

Bytes V2Image(const std::vector<std::tuple<uint8_t, uint8_t, uint8_t, uint16_t, uint8_t>>& entries)
{
    // (key 1, key 2, group, key 3, channel-count marker)
    Bytes image{0, 0, static_cast<uint8_t>(2 * entries.size()), 0};
    for (const auto& [k1, k2, group, k3, marker] : entries) {
        Bytes e{206, 0, k1, k2, group, 233, 0, static_cast<uint8_t>(k3 & 0xFF), static_cast<uint8_t>(k3 >> 8), marker};
        e.resize(e.size() + 32 + 256, 0);
        image.insert(image.end(), e.begin(), e.end());
    }
    return image;
}

Bytes Compressed(const Bytes& plain)
{
    Bytes out(plain.size() + 128);
    unsigned long length = out.size();
    EXPECT_EQ(TRUX_Compress(out.data(), &length, plain.data(), plain.size()), 0);
    out.resize(length);
    return out;
}

class GsmRxConsolidatedNvTest : public family::PhoneFixture {
protected:
    void SetUp() override
    {
        family::PhoneFixture::SetUp();
        Manager().RegisterElement(kGsmRxNvId, "RFNV_GSM_C0_GSM900_RX_CAL_DATA", 1, 0, 1, 241, kGsmRxMode, 0);
        output_ = std::make_unique<GsmRxConsolidatedOutput>();
    }
    TRUX_CalDataManager& Manager() { return *Dlix_ResourceManager::GetCalDataManager(handle); }
    unsigned char Generate(const std::vector<GsmRxCalRecord>& records, uint32_t version, bool cache = true)
    {
        return DLIX_GSM_RX_CALIBRATION_GENERATE_NV_CONSOLIDATED(handle, kGsmRxMode, records.data(),
                                                               static_cast<uint32_t>(records.size()), output_.get(),
                                                               cache ? 1 : 0, version);
    }
    Bytes Stored()
    {
        Bytes b(786432);
        uint32_t length = static_cast<uint32_t>(b.size());
        EXPECT_TRUE(Manager().GetElementBlob(b.data(), &length, kGsmRxMode, 241, 0));
        b.resize(length);
        return b;
    }

    emu::FtmEngine ftm{model};
    std::unique_ptr<GsmRxConsolidatedOutput> output_;
};

TEST_F(GsmRxConsolidatedNvTest, EmptyAndSingleRecordImages)
{
    ASSERT_EQ(Generate({}, 2), 1);
    EXPECT_EQ(Stored(), (Bytes{0, 0, 0, 0}));

    ASSERT_EQ(DLIX_DEVUD_NV_Manager_Clear_Data(handle), 1);
    Manager().RegisterElement(kGsmRxNvId, "RFNV_GSM_C0_GSM900_RX_CAL_DATA", 1, 0, 1, 241, kGsmRxMode, 0);
    ASSERT_EQ(Generate({Record(3, 1, 0x1202, 7)}, 2), 1);
    const Bytes image = Stored();
    ASSERT_EQ(image.size(), 302u);
    EXPECT_EQ(static_cast<int>(output_->headerCount), 2);
    EXPECT_EQ(Bytes(image.begin(), image.begin() + 12), (Bytes{0, 0, 2, 0, 206, 0, 1, 0x02, 3, 233, 0, 7}));
    EXPECT_EQ(image[13], 2); // channel count
    const uint8_t* body = image.data() + 13;
    EXPECT_EQ(Offset(body, 0, 0), 1280);
    EXPECT_EQ(Offset(body, 0, 1), 960);
    EXPECT_EQ(Offset(body, 1, 0), -1);
    EXPECT_EQ(Offset(body, 1, 1), 800);
    EXPECT_EQ(Offset(body, 2, 0), 0);
    EXPECT_EQ(std::memcmp(output_->data, image.data() + 4, image.size() - 4), 0);
    EXPECT_EQ(output_->nvResult[0] | output_->nvResult[1] << 8, kGsmRxNvId);
}

TEST_F(GsmRxConsolidatedNvTest, SortedAndTheFFFFGroupFiledAs255)
{
    // Version 1: 188 entries, ordered by group, key 1, key 2, key 3.
    ASSERT_EQ(Generate({Record(9, 2, 0, 1), Record(0xFFFF, 1, 4, 5), Record(1, 7, 0, 0), Record(255, 1, 4, 5)}, 1), 1);
    const Bytes image = Stored();
    ASSERT_EQ(image.size(), 4u + 3 * 295);
    EXPECT_EQ(image[2], 3);
    const auto keysAt = [&](size_t i) {
        const uint8_t* e = image.data() + 4 + 295 * i;
        return std::vector<int>{e[0] | e[1] << 8, e[2], e[3], e[4] | e[5] << 8};
    };
    EXPECT_EQ(keysAt(0), (std::vector<int>{188, 7, 0, 0}));
    EXPECT_EQ(keysAt(1), (std::vector<int>{188, 2, 0, 1}));
    EXPECT_EQ(keysAt(2), (std::vector<int>{188, 1, 4, 5}));
}

TEST_F(GsmRxConsolidatedNvTest, PhoneThenStagedThenNewRecords)
{
    // The phone holds keys 1 and 2 (marker 0x11), the staged copy keys 2 and
    // 3 (marker 0x22); the new record brings key 3.
    ftm.SetRfnvItem(kGsmRxNvId, Compressed(V2Image({{1, 0, 3, 1, 0x11}, {1, 0, 3, 2, 0x11}})));
    const Bytes staged = V2Image({{1, 0, 3, 2, 0x22}, {1, 0, 3, 3, 0x22}});
    Manager().SetElementBlob(staged.data(), static_cast<int32_t>(staged.size()), kGsmRxMode, 241, 0, false, true, nullptr);
    GsmRxCalRecord fresh = Record(3, 1, 0, 3);
    fresh.readPhone = 1;
    ASSERT_EQ(Generate({fresh}, 2), 1);
    const Bytes image = Stored();
    ASSERT_EQ(image.size(), 4u + 3 * 298);
    EXPECT_EQ(image[2], 6);
    const auto entry = [&](size_t i) { return image.data() + 4 + 298 * i; };
    EXPECT_EQ(entry(0)[7] | entry(0)[8] << 8, 1);
    EXPECT_EQ(entry(0)[9], 0x11);
    EXPECT_EQ(entry(1)[7] | entry(1)[8] << 8, 2);
    EXPECT_EQ(entry(1)[9], 0x22);
    EXPECT_EQ(entry(2)[7] | entry(2)[8] << 8, 3);
    EXPECT_EQ(entry(2)[9], 2); // the new record's channel count
}

TEST_F(GsmRxConsolidatedNvTest, UnreadablePhoneCopyStoresNothing)
{
    ftm.SetRfnvItem(kGsmRxNvId, Bytes{1, 2, 3, 4, 5}); // not a zlib stream
    GsmRxCalRecord fresh = Record(3, 1, 0, 3);
    fresh.readPhone = 1;
    EXPECT_EQ(Generate({fresh}, 2), 0);
    EXPECT_TRUE(Logged("GSM_Rx_Calibration_Generate_and_Store_NV_Consolidated failed due to unknown FTM NV reading"));
    EXPECT_FALSE(Manager().GetElementSpecByMeasurementType(kGsmRxMode, 241, 0).HoldsData());
}

TEST(GsmRxConsolidatedParse, MalformedImages)
{
    struct Case {
        Bytes image;
        std::string message;
    };
    const Case cases[] = {
        {{0, 0, 1}, "TRUX_CalDataManager: Read NV structure data size is incorrect"},
        {{0, 0, 1, 0, 188},
         "TRUX_CalDataManager: Not adequate raw bytes left to extract DataType header information. The Old NV "
         "information is incorrect"},
        {{0, 0, 1, 0, 7, 0}, "Unsupported datatype header received."},
        {{0, 0, 1, 0, 188, 0, 1, 2, 3},
         "TRUX_CalDataManager: Not adequate raw bytes left to extract DataType body. The Old NV information is "
         "incorrect"},
    };
    for (const Case& c : cases) {
        GsmRxConsolidatedMap map;
        EXPECT_EQ(CalExceptionText([&] {
                      Parse_GSM_Rx_Consolidated_NV(c.image.data(), static_cast<uint32_t>(c.image.size()), map);
                  }),
                  c.message);
    }
}

} // namespace
