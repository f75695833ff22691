// Calibration spec elements: the kind chosen at registration, value counts,
// binary sizes, the binary forms (plain, 16-bit first value, IM2 layout),
// masking, stored data and its compression, and the log line.
#include <gtest/gtest.h>

#include <zlib.h>

#include <cstring>
#include <vector>

#include "CalExceptionCapture.h"
#include "phonelib/caldata/CalibrationElement.h"
#include "phonelib/caldata/TRUX_CalNVManager.h"

namespace detail_CalibrationElementTest {

using Bytes = std::vector<uint8_t>;

struct KindCase {
    int32_t count, dataType, measurementType, nvModeId;
    const char* kind;
    int32_t heldValues;
    int binarySize;
};

const char* KindOf(const TRUX_CalSpecElement* e)
{
    if (dynamic_cast<const TRUX_CalSpec_CDMATxLin*>(e) != nullptr)
        return "CDMATxLin";
    if (dynamic_cast<const TRUX_CalSpec_GSMIM2*>(e) != nullptr)
        return "GSMIM2";
    if (dynamic_cast<const TRUX_CalSpec_CompressedTable*>(e) != nullptr)
        return "CompressedTable";
    if (dynamic_cast<const TRUX_CalSpec_GSM_CompressedTempComp*>(e) != nullptr)
        return "CompressedTempComp";
    return "plain";
}

TEST(CalSpecElement, KindsChosenInOrderWithTheirValueCounts)
{
    const KindCase cases[] = {
        {36, 0, 1, 5, "CDMATxLin", 37, 38},       // CDMA NV mode, linearizer master
        {36, 0, 1, 115, "CDMATxLin", 37, 38},     // band classes 100..115
        {36, 0, 1, 151, "CDMATxLin", 37, 38},
        {64, 1, 1, 49, "plain", 64, 128},         // LTE linearizer: no CDMA mode
        {36, 0, 1, 116, "plain", 36, 36},         // 116 is no CDMA band class
        {7, 1, 141, 18, "GSMIM2", 10, 20},        // ten values whatever registered
        {7, 1, 141, 5, "GSMIM2", 10, 20},
        {32, 1, 222, 34, "CompressedTable", 0, 0},
        {32, 1, 223, 59, "CompressedTable", 0, 0},
        {32, 1, 230, 34, "CompressedTable", 0, 0},
        {32, 1, 241, 34, "CompressedTable", 0, 0},
        {32, 1, 242, 34, "CompressedTable", 0, 0},
        {70, 0, 243, 34, "CompressedTable", 0, 0},
        {32, 1, 247, 18, "CompressedTable", 0, 0},
        {32, 1, 248, 18, "CompressedTable", 0, 0},
        {256, 3, 232, 18, "CompressedTempComp", 0, 0},
        {3526, 0, 193, 18, "plain", 3526, 3526},
        {131, 5, 240, 255, "plain", 131, 524},
        {16, 9, 7, 5, "plain", 16, 0},            // unknown data type: no bytes
    };
    TRUX_CalNVManager store;
    int32_t id = 60000;
    for (const KindCase& c : cases) {
        ASSERT_TRUE(store.RegisterElement(id, "T", c.count, c.dataType, 1, c.measurementType, c.nvModeId, 13));
        const TRUX_CalSpecElement* e = store.GetElementByEnumeration(id);
        ASSERT_NE(e, nullptr);
        EXPECT_STREQ(KindOf(e), c.kind) << c.measurementType << "/" << c.nvModeId;
        EXPECT_EQ(e->ValueCount(), c.heldValues) << id;
        EXPECT_EQ(e->GetBinarySize(), c.binarySize) << id;
        EXPECT_EQ(e->IsStoredDataElement(), c.binarySize < 1 || c.binarySize > 128) << id;
        ++id;
    }
}

TEST(CalSpecElement, CdmaLinearizerFirstValueTakesTwoBytes)
{
    TRUX_CalSpec_CDMATxLin e(367, "NV_CDMA_TX_LIN_MASTER0_I", 36, 1, 5, 0, 0);
    std::vector<long long> v(37);
    v[0] = 0x1234;
    for (size_t i = 1; i < v.size(); ++i)
        v[i] = static_cast<long long>(i) + 0x100;  // masked to the low byte
    e.SetValues(v);
    EXPECT_EQ(e.Values()[0], 0x34);  // one-byte type: value 0 masked too
    EXPECT_EQ(e.Encode(), 38);
    EXPECT_EQ(e.BinaryData()[0], 0x34);
    EXPECT_EQ(e.BinaryData()[1], 0x00);
    EXPECT_EQ(e.BinaryData()[2], 1);
    EXPECT_EQ(e.BinaryData()[37], 36);
    // Decoding reads value 0 from its low byte only.
    e.BinaryData()[0] = 0x77;
    e.BinaryData()[1] = 0x55;
    EXPECT_EQ(e.Decode(), 38);
    EXPECT_EQ(e.Values()[0], 0x77);
    EXPECT_EQ(e.Values()[36], 36);
}

TEST(CalSpecElement, MaskingAndRoundTripsByDataType)
{
    struct Case {
        int32_t dataType;
        int32_t in, held;
        Bytes encoded;
    };
    const Case cases[] = {
        {0, -1, 255, {0xFF}},
        {2, -1, 255, {0xFF}},
        {2, 0x1FE, 0xFE, {0xFE}},
        {1, -2, 0xFFFE, {0xFE, 0xFF}},
        {3, 0x12345, 0x2345, {0x45, 0x23}},
        {4, -2, -2, {0xFE, 0xFF, 0xFF, 0xFF}},
        {5, 0x01020304, 0x01020304, {4, 3, 2, 1}},
    };
    for (const Case& c : cases) {
        TRUX_CalSpecElement e(1, "X", 1, 3, 9, 0, c.dataType);
        e.SetValues({c.in});
        EXPECT_EQ(e.Values()[0], c.held) << c.dataType;
        EXPECT_TRUE(e.HoldsData());
        EXPECT_EQ(e.Encode(), static_cast<int>(c.encoded.size()));
        EXPECT_EQ(Bytes(e.BinaryData(), e.BinaryData() + c.encoded.size()), c.encoded) << c.dataType;
        e.Values()[0] = 0;
        e.Decode();
        EXPECT_EQ(e.Values()[0], c.held) << c.dataType;  // read back unsigned
    }
}

TEST(CalSpecElement, EncodingStopsAtTheBinaryForm)
{
    // 65 16-bit values: the 65th would lie past byte 128 and is neither
    // written nor read.
    TRUX_CalSpecElement e(2, "X", 65, 3, 9, 0, 1);
    std::vector<long long> v(65, 0x0101);
    v[64] = 0x7777;
    e.SetValues(v);
    EXPECT_EQ(e.Encode(), 128);
    e.Values()[64] = 42;
    EXPECT_EQ(e.Decode(), 128);
    EXPECT_EQ(e.Values()[64], 42);
}

TEST(CalSpecElement, Im2LayoutKeepsTheRestOfTheBinaryForm)
{
    TRUX_CalSpec_GSMIM2 e(4174, "NV_GSM_IM2_850_I", 7, 141, 18, 0, 1);
    std::memset(e.BinaryData(), 0xEE, TRUX_CalSpecElement::kBinarySize);
    e.SetValues({0x1234, 0xABCD, 0x0102, 0x1FF, 4, 5, 6, 7, 8, 0x309});
    EXPECT_EQ(e.Encode(), 13);
    const Bytes expect = {0x34, 0x12, 0xCD, 0xAB, 0x02, 0x01, 0xFF, 4, 5, 6, 7, 8, 0x09};
    EXPECT_EQ(Bytes(e.BinaryData(), e.BinaryData() + 13), expect);
    EXPECT_EQ(e.BinaryData()[13], 0xEE);
    EXPECT_EQ(e.BinaryData()[127], 0xEE);
    // A compressed table has no values: the layout writes nothing.
    TRUX_CalSpec_CompressedTable t(24226, "T", 32, 230, 34, 0, 1);
    std::memset(t.BinaryData(), 0xEE, TRUX_CalSpecElement::kBinarySize);
    EXPECT_EQ(t.Encode(), 0);
    EXPECT_EQ(t.BinaryData()[0], 0xEE);
}

TEST(CalSpecElement, StoredDataAndTheCapacityOfTheCaller)
{
    TRUX_CalSpecElement e(24972, "RFNV_GSM_C0_GSM850_TX_CAL_DATA", 3526, 193, 18, 0, 0);
    const Bytes data = {1, 2, 3, 4, 5};
    e.SetBlob(data.data(), 5);
    EXPECT_TRUE(e.HoldsData());
    Bytes out(8, 0xAA);
    uint32_t length = 4;
    EXPECT_FALSE(e.GetBlob(out.data(), &length));
    EXPECT_EQ(length, 4u);
    EXPECT_EQ(out[0], 0xAA);
    length = 8;
    ASSERT_TRUE(e.GetBlob(out.data(), &length));
    EXPECT_EQ(length, 5u);
    EXPECT_EQ(out, (Bytes{1, 2, 3, 4, 5, 0, 0, 0}));  // the whole capacity is zeroed first
    // Length 0 empties the stored data and leaves the flag as it was.
    e.SetHoldsData(false);
    e.SetBlob(data.data(), 0);
    EXPECT_EQ(e.StoredLength(), 0u);
    EXPECT_FALSE(e.HoldsData());
}

TEST(CalSpecElement, CompressedTableKeepsItsDataDeflated)
{
    TRUX_CalSpec_CompressedTable t(24226, "RFNV_LTE_B1_TX_MULTI_LIN_V3_DATA_I", 32, 230, 34, 0, 1);
    // Incompressible bytes: the deflated form is longer than the input, which
    // a buffer as long as the input could not take.
    Bytes data(5000);
    uint32_t x = 12345;
    for (auto& b : data) {
        x = x * 1103515245u + 12345u;
        b = static_cast<uint8_t>(x >> 16);
    }
    t.SetBlob(data.data(), static_cast<int32_t>(data.size()));
    EXPECT_FALSE(t.HoldsData());  // the flag is the store's business
    EXPECT_GT(t.StoredLength(), data.size());
    Bytes inflated(data.size());
    uLongf n = inflated.size();
    ASSERT_EQ(uncompress(inflated.data(), &n, t.StoredData().data(), t.StoredLength()), Z_OK);
    EXPECT_EQ(inflated, data);

    Bytes out(8000, 0xAA);
    uint32_t length = 8000;
    ASSERT_TRUE(t.GetBlobData(out.data(), &length));
    EXPECT_EQ(length, 5000u);
    EXPECT_EQ(Bytes(out.begin(), out.begin() + 5000), data);
    EXPECT_EQ(out[5000], 0);
    // GetBlob gives the deflated bytes.
    length = 8000;
    ASSERT_TRUE(t.GetBlob(out.data(), &length));
    EXPECT_EQ(length, t.StoredLength());

    // Inflating into too small a buffer fails loudly, naming the item.
    const Bytes zeros(6000, 0);
    t.SetBlob(zeros.data(), 6000);
    ASSERT_LT(t.StoredLength(), 100u);
    Bytes small(100);
    length = 100;
    EXPECT_NE(CalExceptionText([&] { t.GetBlobData(small.data(), &length); }).find("NV item 24226"),
              std::string::npos);
}

} // namespace detail_CalibrationElementTest
