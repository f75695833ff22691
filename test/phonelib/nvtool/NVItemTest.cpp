// The NV item value model: layout sizes, element reads in both bit-field
// layouts, byte streams plain and compressed, raw values, EFS items and
// structure data types.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <stdexcept>

#include "phonelib/nvtool/CNVTree.h"
#include "phonelib/nvtool/NVDataTypeDefinition.h"
#include "phonelib/nvtool/NVItem.h"
#include "phonelib/nvtool/NvEfsItem.h"

namespace {

using Bytes = std::vector<uint8_t>;

std::unique_ptr<NVItem> MakeLayout(std::initializer_list<NVTypeCode> codes)
{
    auto item = std::make_unique<NVItem>(550);
    for (NVTypeCode code : codes)
        item->AddTypeCodes(code, 1);
    return item;
}

Bytes Compress(const Bytes& plain)
{
    Bytes out(compressBound(plain.size()));
    uLongf length = out.size();
    EXPECT_EQ(compress(out.data(), &length, plain.data(), plain.size()), Z_OK);
    out.resize(length);
    return out;
}

struct Read {
    bool ok;
    NVTypeCode code;
    Bytes bytes;
};

Read ReadNext(NVItem& item, int skip, bool packed, uint32_t capacity = 8)
{
    Bytes dest(8, 0xEE);
    NVTypeCode code = -1;
    const bool ok = item.GetNextMemberValue(dest.data(), capacity, code, 0, skip, packed);
    const size_t n = ok ? static_cast<size_t>(std::max(1, nvtypecode::LayoutBytes(code))) : 0;
    return Read{ok, code, Bytes(dest.begin(), dest.begin() + static_cast<std::ptrdiff_t>(n))};
}

TEST(NVTypeCodeTest, BitFieldCodesRunByStartThenWidth)
{
    EXPECT_EQ(nvtypecode::BitFieldCode(0, 3), 11);
    EXPECT_EQ(nvtypecode::BitFieldCode(3, 5), 33);
    EXPECT_EQ(nvtypecode::BitFieldCode(0, 8), -1);
    EXPECT_EQ(nvtypecode::BitFieldCode(5, 4), -1);
    int reaching = 0;
    for (NVTypeCode code = nvtypecode::kFirstBitField; code <= nvtypecode::kLastBitField; ++code)
        reaching += nvtypecode::BitFieldEndsByte(code) ? 1 : 0;
    EXPECT_EQ(reaching, 7);
    for (NVTypeCode code : {22, 28, 33, 37, 40, 42, 43})
        EXPECT_TRUE(nvtypecode::BitFieldEndsByte(code)) << code;
}

TEST(NVItemTest, SizeCountsEachBitFieldByteOnce)
{
    EXPECT_EQ(MakeLayout({nvtypecode::kUint8, nvtypecode::BitFieldCode(0, 3), nvtypecode::BitFieldCode(3, 5), nvtypecode::kUint16})->GetSize(), 4);
    EXPECT_EQ(MakeLayout({nvtypecode::BitFieldCode(0, 1), nvtypecode::BitFieldCode(1, 7)})->GetSize(), 1);
    auto owned = MakeLayout({nvtypecode::kInt64, nvtypecode::kUint32, nvtypecode::kInt16});
    NVItem& item = *owned;
    item.VariantTypeCodes().push_back(nvtypecode::kUint8);
    EXPECT_EQ(item.GetSize(), 15);
}

TEST(NVItemTest, PackedAndUnpackedElementReads)
{
    auto owned = MakeLayout({nvtypecode::kUint8, nvtypecode::BitFieldCode(0, 3), nvtypecode::BitFieldCode(3, 5), nvtypecode::kUint16});
    NVItem& item = *owned;
    const Bytes value{0x01, 0x2D, 0x34, 0x12};
    item.SetValueFromByteStream(value.data(), 4, 0, false);

    Read r = ReadNext(item, 0, true);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.bytes, Bytes{0x01});
    r = ReadNext(item, -1, true);
    EXPECT_EQ(r.bytes, Bytes{0x05});
    EXPECT_EQ(r.code, 11);
    r = ReadNext(item, -1, true);
    EXPECT_EQ(r.bytes, Bytes{0x05});
    r = ReadNext(item, -1, true);
    EXPECT_EQ(r.code, nvtypecode::kUint16);
    EXPECT_EQ(r.bytes, (Bytes{0x34, 0x12}));
    EXPECT_FALSE(ReadNext(item, -1, true).ok);

    EXPECT_EQ(ReadNext(item, 0, false).bytes, Bytes{0x01});
    EXPECT_EQ(ReadNext(item, -1, false).bytes, Bytes{0x2D});
    EXPECT_EQ(ReadNext(item, -1, false).bytes, Bytes{0x34});
    EXPECT_FALSE(ReadNext(item, -1, false).ok);  // one byte left for the uint16
}

TEST(NVItemTest, SkipStepsOnlyOverWholeBytes)
{
    auto owned = MakeLayout({nvtypecode::kUint8, nvtypecode::BitFieldCode(0, 1), nvtypecode::BitFieldCode(1, 7), nvtypecode::kUint8});
    NVItem& item = *owned;
    const Bytes value{0x07, 0x83, 0x09};
    item.SetValueFromByteStream(value.data(), 3, 0, false);
    EXPECT_FALSE(ReadNext(item, 3, true).ok);
    const Read r = ReadNext(item, 2, true);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.code, nvtypecode::BitFieldCode(1, 7));
    EXPECT_EQ(r.bytes, Bytes{0x04});  // the step counted the bits0_1 byte on its own: 09 >> 1
    EXPECT_FALSE(ReadNext(item, 9, true).ok);
    EXPECT_FALSE(ReadNext(item, 0, true, 0).ok);  // no room for the element
}

TEST(NVItemTest, ReadsGoOnIntoTheVariantCodes)
{
    auto owned = MakeLayout({nvtypecode::kUint8});
    NVItem& item = *owned;
    item.VariantTypeCodes().push_back(nvtypecode::kInt16);
    const Bytes value{0x01, 0xFE, 0xFF};
    item.SetValueFromByteStream(value.data(), 3, 0, false);
    ASSERT_TRUE(ReadNext(item, 0, true).ok);
    const Read r = ReadNext(item, -1, true);
    EXPECT_EQ(r.code, nvtypecode::kInt16);
    EXPECT_EQ(r.bytes, (Bytes{0xFE, 0xFF}));
}

TEST(NVItemTest, PlainByteStreamSizeMismatchKeepsBytesButFails)
{
    NVItem item(20);
    item.AddTypeCodes(nvtypecode::kUint8, 10);
    const Bytes nine(9, 0xAB);
    EXPECT_FALSE(item.SetValueFromByteStream(nine.data(), 9, 0, false));
    EXPECT_EQ(item.Value(0), nine);
    uint8_t buffer[16];
    uint32_t length = sizeof buffer;
    ASSERT_TRUE(item.GetValueByteStream(buffer, length, 0, false));
    EXPECT_EQ(length, 9U);

    // compressedInput on an item that is not compressed: the bytes are plain.
    const Bytes ten(10, 0x11);
    EXPECT_TRUE(item.SetValueFromByteStream(ten.data(), 10, 1, true));
    EXPECT_EQ(item.Value(1), ten);
}

TEST(NVItemTest, TypedValueIsCutToLayoutAndBufferZeroed)
{
    auto owned = MakeLayout({nvtypecode::BitFieldCode(0, 4), nvtypecode::BitFieldCode(4, 4), nvtypecode::kUint8});
    NVItem& item = *owned;
    item.SetVariableSize(true);
    const Bytes unpacked{0x03, 0x05, 0x07};  // bit fields one byte each
    ASSERT_TRUE(item.SetValueFromByteStream(unpacked.data(), 3, 0, false));
    Bytes buffer(6, 0xCC);
    uint32_t length = 6;
    ASSERT_TRUE(item.GetValueByteStream(buffer.data(), length, 0, false));
    EXPECT_EQ(length, 2U);
    EXPECT_EQ(buffer, (Bytes{0x03, 0x05, 0, 0, 0, 0}));
    length = 1;
    EXPECT_FALSE(item.GetValueByteStream(buffer.data(), length, 0, false));
    length = 6;
    EXPECT_FALSE(item.GetValueByteStream(buffer.data(), length, 2, false));  // no value
}

TEST(NVItemTest, CompressedItemRoundTripAndRefusals)
{
    NVItem item(30);
    item.AddTypeCodes(nvtypecode::kUint8, 200);
    item.SetCompressed(true);
    Bytes plain(200);
    for (size_t i = 0; i < plain.size(); ++i)
        plain[i] = static_cast<uint8_t>(i / 20);
    const Bytes packed = Compress(plain);
    EXPECT_FALSE(item.SetValueFromByteStream(packed.data(), static_cast<uint32_t>(packed.size()), 0, false));
    EXPECT_FALSE(item.HasValue(0));
    ASSERT_TRUE(item.SetValueFromByteStream(packed.data(), static_cast<uint32_t>(packed.size()), 0, true));
    EXPECT_EQ(item.Value(0), plain);

    Bytes out(1024);
    uint32_t length = static_cast<uint32_t>(out.size());
    ASSERT_TRUE(item.GetValueByteStream(out.data(), length, 0, true));
    Bytes back(200);
    uLongf backLength = back.size();
    ASSERT_EQ(uncompress(back.data(), &backLength, out.data(), length), Z_OK);
    EXPECT_EQ(back, plain);
    length = 3;
    EXPECT_FALSE(item.GetValueByteStream(out.data(), length, 0, true));

    // The deflate work buffer is the value's length from 100 bytes on: data
    // that does not shrink cannot be given compressed.
    NVItem noisy(32);
    noisy.SetCompressed(true);
    noisy.SetVariableSize(true);
    Bytes noise(150);
    for (size_t i = 0; i < noise.size(); ++i)
        noise[i] = static_cast<uint8_t>((i * 151 + 17) ^ (i >> 1) * 89);
    const Bytes noisePacked = Compress(noise);
    ASSERT_TRUE(noisy.SetValueFromByteStream(noisePacked.data(), static_cast<uint32_t>(noisePacked.size()), 0, true));
    length = static_cast<uint32_t>(out.size());
    EXPECT_FALSE(noisy.GetValueByteStream(out.data(), length, 0, true));

    // Inflated data shorter than the layout is refused; the old value stays.
    const Bytes shortPacked = Compress(Bytes(50, 1));
    EXPECT_FALSE(item.SetValueFromByteStream(shortPacked.data(), static_cast<uint32_t>(shortPacked.size()), 0, true));
    EXPECT_EQ(item.Value(0), plain);
    item.SetVariableSize(true);
    EXPECT_TRUE(item.SetValueFromByteStream(shortPacked.data(), static_cast<uint32_t>(shortPacked.size()), 0, true));
    EXPECT_EQ(item.Value(0).size(), 50U);

    const Bytes garbage{1, 2, 3, 4};
    EXPECT_FALSE(item.SetValueFromByteStream(garbage.data(), 4, 0, true));
    EXPECT_EQ(item.Value(0).size(), 50U);
}

TEST(NVItemTest, InflationIsCappedAtFiveMegabytes)
{
    NVItem item(31);
    item.SetCompressed(true);
    item.SetVariableSize(true);
    const Bytes atCap = Compress(Bytes(NVItem::kInflateCapacity, 0));
    EXPECT_TRUE(item.SetValueFromByteStream(atCap.data(), static_cast<uint32_t>(atCap.size()), 0, true));
    const Bytes overCap = Compress(Bytes(NVItem::kInflateCapacity + 1, 0));
    EXPECT_FALSE(item.SetValueFromByteStream(overCap.data(), static_cast<uint32_t>(overCap.size()), 1, true));
    EXPECT_FALSE(item.HasValue(1));
}

TEST(NVItemTest, RawValues)
{
    NVItem item(40);
    item.AddTypeCodes(nvtypecode::kUint8, 4);
    const Bytes record(200, 0x5A);
    EXPECT_FALSE(item.SetRawValue128({}));
    ASSERT_TRUE(item.SetRawValue128(record));
    EXPECT_EQ(item.Value(0).size(), 128U);
    EXPECT_EQ(item.GetValueSource(), NVItem::kValueSourceRaw);
    Bytes buffer(128);
    uint32_t length = 128;
    ASSERT_TRUE(item.GetValueByteStream(buffer.data(), length, 0, false));
    EXPECT_EQ(length, 128U);  // raw: the whole value, not the 4-byte layout

    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    const Bytes content{9, 8, 7, 6, 5};
    std::fwrite(content.data(), 1, content.size(), file);
    ASSERT_TRUE(item.LoadRawValueFromFile(file));
    std::fclose(file);
    EXPECT_EQ(item.Value(0), content);
    EXPECT_FALSE(item.LoadRawValueFromFile(nullptr));
    EXPECT_FALSE(item.HasValue(0));
}

TEST(NVItemTest, IndexesOutsideFiveAreRefused)
{
    NVItem item(41);
    item.SetVariableSize(true);
    const Bytes value{1};
    for (int index : {-1, 5}) {
        EXPECT_FALSE(item.SetValueFromByteStream(value.data(), 1, index, false));
        EXPECT_FALSE(item.HasValue(index));
        uint8_t buffer[4];
        uint32_t length = 4;
        EXPECT_FALSE(item.GetValueByteStream(buffer, length, index, false));
        NVTypeCode code = 0;
        EXPECT_FALSE(item.GetNextMemberValue(buffer, 4, code, index, 0, true));
    }
    EXPECT_TRUE(item.SetValueFromByteStream(value.data(), 1, 4, false));
}

TEST(NVItemTest, FieldsClampAndCut)
{
    NVItem item(0x1234);
    item.SetSubscriptionID(7);
    EXPECT_EQ(item.GetSubscriptionID(), 3);
    item.SetMaxIndex(9);
    EXPECT_EQ(item.GetMaxIndex(), 5);
    item.SetMaxIndex(-2);
    EXPECT_EQ(item.GetMaxIndex(), 0);

    EXPECT_EQ(item.GetNameText(), "UNKNOWN");
    item.SetName(std::string(200, 'n'));
    EXPECT_EQ(item.GetNameText().size(), 119U);
    item.SetDescription(std::string(200, 'd'));
    EXPECT_EQ(item.GetDescriptionText().size(), 99U);
    char small[4] = {'x', 'x', 'x', 'x'};
    item.GetName(small, 3);
    EXPECT_EQ(std::string(small, 4), "nnnx");

    item.AddMemberNames("gain", 3);
    item.AddMemberNames("mode", 1);
    item.AddMemberNames("spare", 0);
    EXPECT_EQ(item.MemberNames(), (std::vector<std::string>{"gain[0]", "gain[1]", "gain[2]", "mode"}));
    item.AddTypeCodes(nvtypecode::kUint8, 0);
    EXPECT_TRUE(item.TypeCodes().empty());
    EXPECT_FALSE(item.HasBitFields());
    item.AddTypeCodes(43, 1);
    EXPECT_TRUE(item.HasBitFields());
}

TEST(NVItemTest, CloneDefinitionCopiesLayoutNotValuesAndIsNumbered)
{
    NvEfsItem efs("/nv/item_files/foo");
    efs.SetName("foo");
    efs.SetDescription("not copied");
    efs.SetCompressed(true);
    efs.AddTypeCodes(nvtypecode::kUint16, 2);
    efs.AddTypeNames("uint16", 2);
    efs.AddMemberNames("x", 2);
    efs.SetVariantType(true);
    efs.SetSubscriptionID(2);
    const Bytes value(4, 1);
    efs.SetValueFromByteStream(value.data(), 4, 0, true);

    const auto clone = efs.CloneDefinition();
    EXPECT_EQ(clone->GetKind(), NVItemKind_Numbered);
    EXPECT_EQ(clone->GetID(), 0xFFFF);
    EXPECT_EQ(clone->GetNameText(), "foo");
    EXPECT_EQ(clone->GetDescriptionText(), "UNKNOWN");
    EXPECT_TRUE(clone->IsCompressed());
    EXPECT_FALSE(clone->IsVariantType());
    EXPECT_EQ(clone->GetSubscriptionID(), 0);
    EXPECT_EQ(clone->TypeCodes(), efs.TypeCodes());
    EXPECT_EQ(clone->MemberNames(), efs.MemberNames());
    EXPECT_FALSE(clone->HasValue(0));
    EXPECT_EQ(dynamic_cast<NvEfsItem*>(clone.get()), nullptr);
}

TEST(NvEfsItemTest, PathsAndSubscriptions)
{
    EXPECT_EQ(ParseSubscriptionFromPath("/nv/item_files/modem/foo_Subscription01"), 1);
    EXPECT_EQ(ParseSubscriptionFromPath("/nv/item_files/modem/foo"), 0);
    EXPECT_EQ(ParseSubscriptionFromPath("/a_Subscription"), 0);
    EXPECT_EQ(ParseSubscriptionFromPath("/a_Subscription2_Subscription1"), 2);

    NvEfsItem item("/nv/x_Subscription7");
    EXPECT_EQ(item.GetSubscriptionID(), 7);  // from the path, not clamped
    EXPECT_EQ(item.GetKind(), NVItemKind_Efs);
    EXPECT_EQ(item.GetID(), 0xFFFF);
    EXPECT_FALSE(item.SetFilePath("relative"));
    EXPECT_EQ(item.GetFilePath(), "/nv/x_Subscription7");

    for (const std::string& bad : {std::string("nv/foo"), std::string(), "/" + std::string(1024, 'a')}) {
        try {
            NvEfsItem refused(bad);
            ADD_FAILURE() << bad;
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), "Inavlid argument: efsFilename");
        }
    }
    EXPECT_NO_THROW(NvEfsItem("/" + std::string(1023, 'a')));
}

TEST(CNVTreeTest, SizeIsTheLengthOfValueZero)
{
    CNVTree tree(29620);
    EXPECT_EQ(tree.GetKind(), NVItemKind_Tree);
    EXPECT_TRUE(tree.IsVariableSize());
    EXPECT_EQ(tree.GetSize(), 0);
    const Bytes value(37, 2);
    EXPECT_TRUE(tree.SetValueFromByteStream(value.data(), 37, 0, false));
    EXPECT_EQ(tree.GetSize(), 37);
    EXPECT_TRUE(IsRfnvTreeID(29618) && IsRfnvTreeID(29624) && IsRfnvTreeID(30000) && IsRfnvTreeID(30013));
    EXPECT_FALSE(IsRfnvTreeID(29617) || IsRfnvTreeID(29625) || IsRfnvTreeID(29999) || IsRfnvTreeID(30014));
}

TEST(NVDataTypeDefinitionTest, SizeAndMemberNames)
{
    NVDataTypeDictionary dictionary;
    NVDataTypeDefinition inner("T", 5);
    inner.AddElementTypes("uint32", 1);
    inner.AddElementTypes("int16", 1);
    EXPECT_EQ(inner.ComputeSize(dictionary), 2);
    EXPECT_EQ(inner.GetSize(), 6);
    dictionary.emplace("T", inner);

    NVDataTypeDefinition outer("S", 9);
    outer.AddElementTypes("uint16", 1);
    outer.AddElementTypes("bits0_4", 1);
    outer.AddElementTypes("bits4_4", 1);
    outer.AddElementTypes("T", 1);
    outer.AddElementTypes("Unknown", 1);
    outer.AddElementTypes("uint8", 0);
    EXPECT_EQ(outer.ComputeSize(dictionary), 5);
    EXPECT_EQ(outer.GetSize(), 9);
    EXPECT_EQ(outer.GetElementType(3), "T");
    EXPECT_EQ(outer.GetElementType(5), "");
    EXPECT_EQ(outer.GetTypeID(), 9);

    outer.AddMember("gain", 3);
    outer.AddMember("mode", 1);
    outer.AddMember("spare", 0);
    EXPECT_EQ(outer.GetMemberNamesText(), "gain[0],gain[1],gain[2],mode,");
}

}  // namespace
