// Staging into the calibration NV store: lookup by element key, the two forms
// of the Cal NV item record, pending flags and re-staging.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "CalExceptionCapture.h"
#include "phonelib/caldata/CalNvItemRecord.h"
#include "phonelib/caldata/TRUX_CalDataManager.h"
#include "phonelib/common/CTRUX_Exception.h"
#include "phonelib/ftm/TRUX_CalDataManager_Exception.h"

namespace {

using Bytes = std::vector<uint8_t>;

uint16_t U16(const Bytes& b, size_t at)
{
    return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}

TEST(CalNvStaging, MissingKeyThrowsWithDecimalNumbers)
{
    TRUX_CalDataManager m;
    try {
        m.GetElementSpecByMeasurementType(170, 26, 12);
        FAIL() << "no exception";
    } catch (const CTRUX_Exception& e) {
        EXPECT_EQ(e.GetMessageText(),
                  "TRUX_CalNVManager::GetElementSpecByMeasurementType::Enumeration Not Found. Searching for nv mode "
                  "id (170), measurement type (26), state (12). ");
    }
    EXPECT_FALSE(m.HasElementSpec(170, 26, 12));
    EXPECT_TRUE(m.HasElementSpec(5, 18, 0));
    TRUX_NamedIntVector v{"IntVector", {1}};
    EXPECT_THROW(m.SetElementIntVector(v, 5, 18, 1, false, true, nullptr), CTRUX_Exception);
}

TEST(CalNvStaging, ValueFormOfTheRecord)
{
    TRUX_CalDataManager m;
    Bytes record(cal_nv_item_record::kSize, 0xAB);
    // NV_CDMA_TX_LIM_VS_FREQ_I: 16 signed bytes. -2 is held as 0xFE; zero
    // and values past the vector are raised to 1.
    TRUX_NamedIntVector v{"IntVector", {-2, 0, 300, 7}};
    ASSERT_TRUE(m.SetElementIntVector(v, 5, 18, 0, true, true, record.data()));
    EXPECT_EQ(U16(record, 0), 138);
    EXPECT_STREQ(reinterpret_cast<const char*>(&record[2]), "NV_CDMA_TX_LIM_VS_FREQ_I");
    const Bytes expectData = {0xFE, 1, 300 & 0xFF, 7, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    EXPECT_EQ(Bytes(record.begin() + 52, record.begin() + 68), expectData);
    EXPECT_EQ(record[180], 16);
    // The pair rule covers 2 x 16 bytes: the zero bytes after the data come
    // back as 1, 0 pairs, the rest of the 128 bytes as zeros.
    for (size_t i = 68; i < 84; i += 2) {
        EXPECT_EQ(record[i], 1) << i;
        EXPECT_EQ(record[i + 1], 0) << i;
    }
    EXPECT_EQ(record[84], 0);
    EXPECT_EQ(record[179], 0);
    // Beyond the value form nothing is touched.
    EXPECT_EQ(record[181], 0xAB);
    EXPECT_EQ(record[3984], 0xAB);
    EXPECT_TRUE(m.GetElementSpecByMeasurementType(5, 18, 0).HoldsData());
}

TEST(CalNvStaging, ZeroPairsOfTheRecordBecomeOneZero)
{
    TRUX_CalDataManager m;
    Bytes record(cal_nv_item_record::kSize, 0);
    // NV_DCS_CAL_ARFCN_I: 16 unsigned 16-bit values. 256 encodes as 00 01
    // and stays; 65536 masks to 0, is raised to 1.
    TRUX_NamedIntVector v{"IntVector", {256, 65536, 512}};
    m.SetElementIntVector(v, 11, 121, 0, false, false, record.data());
    EXPECT_EQ(U16(record, 0), 725);
    EXPECT_EQ(Bytes(record.begin() + 52, record.begin() + 58), (Bytes{0, 1, 1, 0, 0, 2}));
    EXPECT_EQ(record[180], 32);
    EXPECT_FALSE(m.GetElementSpecByMeasurementType(11, 121, 0).HoldsData());

    // A CDMA linearizer master: one value more, the first one two bytes.
    Bytes lin(cal_nv_item_record::kSize, 0);
    TRUX_NamedIntVector master{"IntVector", {}};
    m.SetElementIntVector(master, 5, 1, 2, false, true, lin.data());
    EXPECT_EQ(U16(lin, 0), 369);
    EXPECT_EQ(lin[180], 38);  // 37 one-byte values plus the leading byte
    EXPECT_EQ(Bytes(lin.begin() + 52, lin.begin() + 56), (Bytes{1, 0, 1, 1}));
}

TEST(CalNvStaging, PayloadFormAndRestaging)
{
    TRUX_CalDataManager m;
    Bytes record(cal_nv_item_record::kSize, 0xCD);
    Bytes payload(5000);
    for (size_t i = 0; i < payload.size(); ++i)
        payload[i] = static_cast<uint8_t>(i * 13);
    // RFNV_GSM_C0_GSM850_TX_CAL_DATA: 3526 values, a stored-data element.
    ASSERT_TRUE(m.SetElementPayload(payload.data(), 1000, 18, 193, 0, true, true, record.data()));
    EXPECT_EQ(U16(record, 0), 24972);
    EXPECT_STREQ(reinterpret_cast<const char*>(&record[2]), "RFNV_GSM_C0_GSM850_TX_CAL_DATA");
    EXPECT_EQ(record[2 + 30], 0);
    EXPECT_EQ(record[180], 0);
    EXPECT_EQ(Bytes(record.begin() + 181, record.begin() + 1181), Bytes(payload.begin(), payload.begin() + 1000));
    EXPECT_EQ(record[1181], 0);
    int32_t length = 0;
    std::memcpy(&length, &record[3981], 4);
    EXPECT_EQ(length, 1000);

    // Staging again replaces the data and the pending flag.
    ASSERT_TRUE(m.SetElementPayload(payload.data() + 1, 200, 18, 193, 0, false, false, nullptr));
    Bytes back(300);
    uint32_t size = 300;
    EXPECT_FALSE(m.GetElementPayload(back.data(), &size, 18, 193, 0));  // not pending
    m.SetElementPayload(payload.data() + 1, 200, 18, 193, 0, false, true, nullptr);
    ASSERT_TRUE(m.GetElementPayload(back.data(), &size, 18, 193, 0));
    EXPECT_EQ(size, 200u);
    EXPECT_EQ(Bytes(back.begin(), back.begin() + 200), Bytes(payload.begin() + 1, payload.begin() + 201));
    uint32_t tooSmall = 100;
    EXPECT_FALSE(m.GetElementPayload(back.data(), &tooSmall, 18, 193, 0));

    // A payload larger than the record's data area stays out of the record:
    // the area is zero and the length 0; the element keeps all of it.
    m.SetElementPayload(payload.data(), 5000, 18, 193, 0, false, true, record.data());
    std::memcpy(&length, &record[3981], 4);
    EXPECT_EQ(length, 0);
    EXPECT_EQ(Bytes(record.begin() + 181, record.begin() + 3981), Bytes(3800, 0));
    size = 5000;
    Bytes full(5000);
    ASSERT_TRUE(m.GetElementPayload(full.data(), &size, 18, 193, 0));
    EXPECT_EQ(full, payload);
}

TEST(CalNvStaging, AddItemByEnumeration)
{
    TRUX_CalDataManager m;
    Bytes item(cal_nv_item_record::kSize, 0);
    item[0] = 141 & 0xFF;  // NV_THERM_I: two unsigned bytes
    item[52] = 12;
    item[53] = 250;
    ASSERT_TRUE(m.NV_Manager_AddNVItem(item.data()));
    const TRUX_CalSpecElement& e = m.GetElementSpecByMeasurementType(255, 149, 0);
    EXPECT_TRUE(e.HoldsData());
    EXPECT_EQ(e.Values(), (std::vector<int32_t>{12, 250}));
    item[0] = 140;
    EXPECT_FALSE(m.NV_Manager_AddNVItem(item.data()));
    EXPECT_EQ(CalExceptionText([&] { m.GetElementByEnumeration(-1); }),
              "TRUX_CalDatamanager: Invalid enumeration number");
    EXPECT_FALSE(m.HasEnumeration(-1));
}

TEST(CalNvStaging, StoreSettingsAndClearing)
{
    TRUX_CalDataManager m;
    EXPECT_TRUE(m.NV_Manager_WriteToPhoneMethod(2));
    EXPECT_FALSE(m.NV_Manager_WriteToPhoneMethod(3));
    EXPECT_EQ(m.GetWriteToPhoneMethod(), 2);
    const uint16_t ids[] = {138, 571};
    EXPECT_TRUE(m.NV_Manager_Enable_Early_Exit_WriteToPhone(true, 2, ids));
    EXPECT_EQ(m.EarlyExitExceptions(), (std::vector<int32_t>{138, 571}));

    TRUX_NamedIntVector v{"IntVector", {5}};
    m.SetElementIntVector(v, 255, 0, 0, false, true, nullptr);
    EXPECT_TRUE(m.NV_Manager_Clear_Data());
    EXPECT_FALSE(m.GetElementSpecByMeasurementType(255, 0, 0).HoldsData());
    EXPECT_EQ(m.GetElementSpecByMeasurementType(255, 0, 0).Values(), (std::vector<int32_t>{0}));
    EXPECT_EQ(CalExceptionText([&] { m.ElementAt(m.ElementCount()); }), "TRUX_CalNVManager: Index Not Found");

    // No results record: nothing is written. Backup files are not in this
    // build: they fail.
    EXPECT_FALSE(m.NV_Manager_WriteToPhone(nullptr));
    EXPECT_FALSE(m.NV_Manager_Create_ZBK("x.zbk"));
}

} // namespace
