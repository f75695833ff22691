// The Rx NV generation manager with small generators of the three data
// types on an emulator handle: merge precedence (store, phone, new), entry
// order by generator, the exact failure texts and the 32-bit lengths.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "../diag/FamilyFixture.h"
#include "CalExceptionCapture.h"
#include "phone_emulator/FtmEngine.h"
#include "phonelib/caldata/CRxNVGenManager.h"
#include "phonelib/caldata/CalDataManagerResource.h"
#include "phonelib/caldata/DlixCalApi.h"
#include "phonelib/caldata/TRUX_CalDataManager.h"
#include "phonelib/diag/DiagPacketBuffer.h"
#include "phonelib/rxnv/CRxDCCompNVGenerator.h"
#include "phonelib/rxnv/CRxFCompNVGenerator.h"
#include "phonelib/rxnv/CRxRsbNVGenerator.h"

namespace {

using Bytes = std::vector<uint8_t>;
constexpr int32_t kRxGenMode = 34;
constexpr int kRxGenNvId = 27779; // RFNV_LTE_B1_RX_CAL_DATA_V2_I of the catalogue

// An entry: id, key (uint16), then a fill byte up to the type's size.
Bytes Entry(uint16_t id, uint16_t size, uint16_t key, uint8_t fill)
{
    Bytes e(size, fill);
    e[0] = static_cast<uint8_t>(id & 0xFF);
    e[1] = static_cast<uint8_t>(id >> 8);
    e[2] = static_cast<uint8_t>(key & 0xFF);
    e[3] = static_cast<uint8_t>(key >> 8);
    return e;
}

// Keeps entries by key; computed entries replace given ones on output.
class TestGenerator : public IRxNVGenerator {
public:
    TestGenerator(uint16_t id, uint16_t size, std::vector<std::pair<uint16_t, uint8_t>> computed)
        : IRxNVGenerator(nullptr, 0), m_id(id), m_size(size), m_computed(std::move(computed))
    {
    }
    void Generate() override { m_processed = true; }
    bool IsDataTypeSupported(uint16_t id) override { return id == m_id; }
    uint16_t GetDataTypeSize(uint16_t) override { return m_size; }
    void LoadExistingBlock(const uint8_t* bytes, uint32_t size) override
    {
        if (size == m_size)
            m_stored[static_cast<uint16_t>(bytes[2] | bytes[3] << 8)] = Bytes(bytes, bytes + size);
    }
    void Serialize(uint8_t* buffer, uint32_t& length, uint32_t capacity) override
    {
        if (m_processed)
            for (const auto& [key, fill] : m_computed)
                m_stored[key] = Entry(m_id, m_size, key, fill);
        for (const auto& [key, entry] : m_stored) {
            EXPECT_LE(length + entry.size(), capacity);
            std::memcpy(buffer + length, entry.data(), entry.size());
            length += static_cast<uint32_t>(entry.size());
        }
        blockCount_ = static_cast<uint16_t>(m_stored.size());
    }
    uint16_t GetBlockCount() override { return blockCount_; }

private:
    uint16_t m_id;
    uint16_t m_size;
    std::vector<std::pair<uint16_t, uint8_t>> m_computed;
    std::map<uint16_t, Bytes> m_stored;
    bool m_processed = false;
};

struct Computed {
    std::vector<std::pair<uint16_t, uint8_t>> freq, rsb, dc;
};

void InstallGenerators(const Computed& c)
{
    SetRxNvGeneratorFactory([c](int32_t, const void*, uint16_t, const void*) {
        return std::array<std::unique_ptr<IRxNVGenerator>, 3>{std::make_unique<TestGenerator>(118, 294, c.freq),
                                                              std::make_unique<TestGenerator>(124, 68, c.rsb),
                                                              std::make_unique<TestGenerator>(459, 68, c.dc)};
    });
}

Bytes Image(const std::vector<Bytes>& entries)
{
    Bytes image{1, 0, static_cast<uint8_t>(entries.size()), 0};
    for (const Bytes& e : entries)
        image.insert(image.end(), e.begin(), e.end());
    return image;
}

class CRxNVGenManagerTest : public family::PhoneFixture {
protected:
    void SetUp() override
    {
        family::PhoneFixture::SetUp();
        container_ = std::make_unique<RxNvContainer>();
        parameters_.assign(256, 0);
    }
    void TearDown() override
    {
        SetRxNvGeneratorFactory({});
        family::PhoneFixture::TearDown();
    }
    TRUX_CalDataManager& Manager() { return *Dlix_ResourceManager::GetCalDataManager(handle); }
    bool Generate()
    {
        CRxNVGenManager manager(1, nullptr, 0, parameters_.data());
        return manager.GenerateNV(kRxGenMode, container_.get(), &Manager());
    }
    Bytes Stored()
    {
        Bytes b(786432);
        uint32_t length = static_cast<uint32_t>(b.size());
        if (!Manager().GetElementBlob(b.data(), &length, kRxGenMode, 241, 0))
            return {};
        b.resize(length);
        return b;
    }
    void Stage(const Bytes& image)
    {
        Manager().SetElementBlob(image.data(), static_cast<int32_t>(image.size()), kRxGenMode, 241, 0, false, true,
                                 nullptr);
    }
    Bytes Compressed(const Bytes& plain)
    {
        Bytes out(plain.size() + 256);
        unsigned long length = out.size();
        EXPECT_EQ(TRUX_Compress(out.data(), &length, plain.data(), plain.size()), 0);
        out.resize(length);
        return out;
    }

    emu::FtmEngine ftm{model};
    std::unique_ptr<RxNvContainer> container_;
    Bytes parameters_;
};

TEST_F(CRxNVGenManagerTest, StorePhoneThenNewEntriesInGeneratorOrder)
{
    // Store: freq keys 1, 2, 3 (0xA1) and an rsb key 1; phone: freq keys
    // 2, 3 (0xB2); new: freq key 3 (0xC3) and a dc key 9.
    Stage(Image({Entry(118, 294, 1, 0xA1), Entry(118, 294, 2, 0xA1), Entry(118, 294, 3, 0xA1),
                 Entry(124, 68, 1, 0xA1)}));
    ftm.SetRfnvItem(kRxGenNvId, Compressed(Image({Entry(118, 294, 2, 0xB2), Entry(118, 294, 3, 0xB2)})));
    parameters_[130] = 1;
    InstallGenerators({{{3, 0xC3}}, {}, {{9, 0xC3}}});
    ASSERT_TRUE(Generate());
    const Bytes image = Stored();
    ASSERT_EQ(image.size(), 4u + 3 * 294 + 68 + 68);
    EXPECT_EQ(Bytes(image.begin(), image.begin() + 4), (Bytes{1, 0, 5, 0}));
    const uint8_t fills[] = {0xA1, 0xB2, 0xC3};
    for (size_t i = 0; i < 3; ++i) {
        const uint8_t* e = image.data() + 4 + 294 * i;
        EXPECT_EQ(e[0] | e[1] << 8, 118);
        EXPECT_EQ(e[2], i + 1);
        EXPECT_EQ(e[10], fills[i]) << i;
    }
    EXPECT_EQ(image[4 + 3 * 294], 124);
    EXPECT_EQ(image[4 + 3 * 294 + 68] | image[4 + 3 * 294 + 69] << 8, 459);
    EXPECT_EQ(std::memcmp(container_->data, image.data(), image.size()), 0);
    EXPECT_EQ(container_->nvInfo[0] | container_->nvInfo[1] << 8, kRxGenNvId);
}

TEST_F(CRxNVGenManagerTest, PhoneCopyOnlyOnRequestAndOnlyWhenItInflates)
{
    ftm.SetRfnvItem(kRxGenNvId, Compressed(Image({Entry(124, 68, 4, 0xB2)})));
    InstallGenerators({{}, {}, {}});
    ASSERT_TRUE(Generate()); // merge byte 0: the phone is not read
    EXPECT_TRUE(Stored().empty());
    EXPECT_EQ(Bytes(container_->data, container_->data + 4), (Bytes{1, 0, 0, 0}));

    // A copy that does not inflate merges nothing and is logged.
    const Bytes compressed = Compressed(Image({Entry(124, 68, 4, 0xB2)}));
    ftm.SetRfnvItem(kRxGenNvId, Bytes(compressed.begin(), compressed.begin() + compressed.size() / 2));
    parameters_[130] = 1;
    ASSERT_TRUE(Generate());
    EXPECT_TRUE(Stored().empty());
    EXPECT_TRUE(Logged("does not decompress"));

    ftm.SetRfnvItem(kRxGenNvId, compressed);
    ASSERT_TRUE(Generate());
    EXPECT_EQ(Stored().size(), 4u + 68);
}

TEST_F(CRxNVGenManagerTest, OldDataParseRules)
{
    struct Case {
        Bytes image;
        std::string message; // empty: accepted
        size_t storedSize;
    };
    const Bytes freq = Entry(118, 294, 1, 0x11);
    Bytes partial = Image({freq});
    partial[2] = 2;
    partial.insert(partial.end(), {118, 0, 1});
    Bytes exact = Image({freq});
    exact[2] = 2;
    const Case cases[] = {
        {{1, 0, 0, 0}, "", 0},
        {Image({Entry(1, 10, 1, 0), freq}), "", 0}, // an unknown id ends the parse quietly
        {Image({freq, Entry(1, 10, 1, 0), freq}), "", 4 + 294},
        {exact,
         "CRxNVGenManager: Not adequate raw bytes left to extract DataType header information. The Old NV "
         "information is incorrect",
         0},
        {partial, "CRxNVGenManager: Not enough bytes left to extract NV data", 0},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(DLIX_DEVUD_NV_Manager_Clear_Data(handle), 1);
        InstallGenerators({{}, {}, {}});
        Stage(c.image);
        const std::string text = CalExceptionText([&] { Generate(); });
        EXPECT_EQ(text, c.message.empty() ? "(no exception)" : c.message);
        if (c.message.empty() && c.storedSize != 0)
            EXPECT_EQ(Stored().size(), c.storedSize);
    }
    // A staged image of fewer than 4 bytes.
    ASSERT_EQ(DLIX_DEVUD_NV_Manager_Clear_Data(handle), 1);
    Stage({1, 0});
    EXPECT_EQ(CalExceptionText([&] { Generate(); }), "CRxNVGenManager: Read NV structure data size is incorrect");
}

TEST_F(CRxNVGenManagerTest, ParameterChecksAndLargeImages)
{
    InstallGenerators({{}, {}, {}});
    CRxNVGenManager manager(1, nullptr, 0, parameters_.data());
    EXPECT_EQ(CalExceptionText([&] { manager.GenerateNV(kRxGenMode, nullptr, nullptr); }),
              "CRxNVGenManagerImpl::SetImplParam: NULL pointer received for Rx NV container.");
    EXPECT_EQ(CalExceptionText([&] { manager.GenerateNV(kRxGenMode, container_.get(), nullptr); }),
              "CRxNVGenManagerImpl::SetImplParam: NULL pointer received for NV Manager.");
    CRxNVGenManager noParameters(1, nullptr, 0, nullptr);
    EXPECT_EQ(CalExceptionText([&] { noParameters.GenerateNV(kRxGenMode, container_.get(), &Manager()); }),
              "CRxNVGenManagerImpl::SetImplParam: Cal NV generation Param is NULL");
    SetRxNvGeneratorFactory([](int32_t, const void*, uint16_t, const void*) {
        return std::array<std::unique_ptr<IRxNVGenerator>, 3>{};
    });
    EXPECT_EQ(CalExceptionText([&] { Generate(); }), "CRxNVGenManager: an Rx NV generator is missing");

    // 300 frequency entries: 88,204 bytes, beyond a 16-bit length, kept whole.
    std::vector<std::pair<uint16_t, uint8_t>> many;
    for (uint16_t k = 0; k < 300; ++k)
        many.emplace_back(k, 0x5A);
    InstallGenerators({many, {}, {}});
    ASSERT_TRUE(Generate());
    const Bytes image = Stored();
    ASSERT_EQ(image.size(), 4u + 300 * 294);
    EXPECT_EQ(image[2] | image[3] << 8, 300);
    // 512 frequency entries fill the container; one more residual-sideband
    // entry does not fit and is refused.
    many.clear();
    for (uint16_t k = 0; k < 512; ++k)
        many.emplace_back(k, 0x5A);
    InstallGenerators({many, {{1, 1}}, {}});
    EXPECT_EQ(CalExceptionText([&] { Generate(); }),
              "CRxNVGenManager: merged Rx NV data of 150600 bytes exceeds the 150532-byte container");
}

// An ESC record of Rx calibration type 5011 with one device result: device
// 0, Rx action bit 1, LNA state 2, container column 1, gain at index 1.
ESCSweepRecord RxGainRecord(uint32_t channel, int16_t gain)
{
    ESCSweepRecord r{};
    r.Set<uint32_t>(34, channel);
    r.Set<uint16_t>(1680, 1);
    r.Set<uint16_t>(1694, 5011);
    r.Set<uint8_t>(26, 0xFF);
    r.Set<uint8_t>(27, 0xFF);
    r.Set<uint16_t>(16185, 0x2);
    r.Set<uint8_t>(16187, 2);
    r.Set<uint8_t>(1686, 1);
    r.Set<int16_t>(1699 + 2 * 1, gain);
    r.Set<uint8_t>(16184, 0x1);
    return r;
}

TEST_F(CRxNVGenManagerTest, ProductGeneratorsConsolidateFrequencyBlocksWithTheStoredOnes)
{
    // The product's generators (the default factory). WCDMA band 1 (RF mode
    // 100): uplink 9750 / 9800 are downlink 10700 / 10750.
    RxNVGenParameter parameter;
    for (uint16_t& v : parameter.table)
        v = 255;
    parameter.table[0] = 1;
    parameter.table[1 + 1] = 7; // device 0, column 1: container 7
    const std::vector<ESCSweepRecord> records = {RxGainRecord(9750, -123), RxGainRecord(9800, 45)};

    // The store holds a frequency block of another container (8) that the
    // run keeps, and one of container 7 that the run replaces.
    Bytes other(294, 0);
    other[0] = 118;
    other[2] = 8;
    other[4] = static_cast<uint8_t>(5011 & 0xFF);
    other[5] = static_cast<uint8_t>(5011 >> 8);
    other[100] = 0x77;
    Bytes replaced = other;
    replaced[2] = 7;
    Stage(Image({other, replaced}));

    CRxNVGenManager manager(100, records.data(), static_cast<uint16_t>(records.size()), &parameter);
    ASSERT_TRUE(manager.GenerateNV(kRxGenMode, container_.get(), &Manager()));
    const Bytes image = Stored();

    // The same generators run on their own give the entries the manager
    // packs behind its header.
    CRxFCompNVGenerator freq(100, records.data(), static_cast<uint16_t>(records.size()), &parameter);
    CRxRsbNVGenerator rsb(100, records.data(), static_cast<uint16_t>(records.size()), &parameter);
    CRxDCCompNVGenerator dc(100, records.data(), static_cast<uint16_t>(records.size()), &parameter);
    Bytes expected{1, 0, 0, 0};
    uint16_t count = 0;
    for (IRxNVGenerator* g : std::initializer_list<IRxNVGenerator*>{&freq, &rsb, &dc}) {
        g->Generate();
        if (g == &freq) {
            g->LoadExistingBlock(other.data(), 294);
            g->LoadExistingBlock(replaced.data(), 294);
        }
        Bytes out(kRxNvOutputBufferSize);
        uint32_t length = 0;
        g->Serialize(out.data(), length);
        expected.insert(expected.end(), out.begin(), out.begin() + length);
        count = static_cast<uint16_t>(count + g->GetBlockCount());
    }
    expected[2] = static_cast<uint8_t>(count);
    EXPECT_EQ(image, expected);

    // Two frequency blocks: the new one of container 7 (channels 10700,
    // 10750; LNA state 2 row) and the kept one of container 8.
    ASSERT_GE(image.size(), 4u + 2 * 294);
    EXPECT_GE(image[2], 2);
    const uint8_t* fresh = image.data() + 4;
    const uint8_t* kept = image.data() + 4 + 294;
    auto le16 = [](const uint8_t* p) { return static_cast<int16_t>(p[0] | p[1] << 8); };
    EXPECT_EQ(le16(fresh), 118);
    EXPECT_EQ(le16(fresh + 2), 7);
    EXPECT_EQ(le16(fresh + 6), 10700);
    EXPECT_EQ(le16(fresh + 8), 10750);
    EXPECT_EQ(le16(fresh + 38 + 2 * 16 * 2), -123);
    EXPECT_EQ(le16(fresh + 38 + 2 * 16 * 2 + 2), 45);
    EXPECT_NE(fresh[100], 0x77);
    EXPECT_EQ(le16(kept + 2), 8);
    EXPECT_EQ(kept[100], 0x77);
    EXPECT_EQ(std::memcmp(container_->data, image.data(), image.size()), 0);
}

} // namespace
