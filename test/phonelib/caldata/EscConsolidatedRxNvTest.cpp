// The consolidated Rx NV entry point on an emulator handle: the real
// generators turn ESC sweep records into the band's Rx calibration item,
// staged and returned in the caller's container; the band handed to the
// generators; bad arguments raise.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "../diag/FamilyFixture.h"
#include "../rxnv/RxNvDecode.h"
#include "CalExceptionCapture.h"
#include "phonelib/caldata/CRxNVGenManager.h"
#include "phonelib/caldata/CalDataManagerResource.h"
#include "phonelib/caldata/DlixRxCalApi.h"
#include "phonelib/caldata/TRUX_CalDataManager.h"
#include "phonelib/ftm/ESCSweepRecord.h"

namespace {

using Bytes = std::vector<uint8_t>;
constexpr uint16_t kConsolidatedMode = 34;

// One frequency-compensation record: device 0 measured at LNA state lna with
// the gain at result index 1, its results in NV column 1.
ESCSweepRecord ConsolidatedFCompRecord(uint32_t channel, uint8_t lna, int16_t gain)
{
    ESCSweepRecord r{};
    r.Set<uint8_t>(EscRec::kTechnology, 3);
    r.Set<uint16_t>(EscRec::kBand, 1);
    r.Set<uint32_t>(34, channel);
    r.Set<uint16_t>(1680, 1);
    r.Set<uint16_t>(1694, 5011);
    r.Set<uint8_t>(26, 0xFF);
    r.Set<uint8_t>(27, 0xFF);
    r.Set<uint8_t>(16184, 0x01);
    r.Set<uint16_t>(16185, 0x2);
    r.Set<uint8_t>(16187, lna);
    r.Set<uint8_t>(1686, 1);
    r.Set<int16_t>(1699 + 2 * 1, gain);
    return r;
}

RxNVGenParameter ConsolidatedContainers()
{
    RxNVGenParameter p;
    for (uint16_t& v : p.table)
        v = 255;
    p.table[0] = 1;
    p.table[1 + 1] = 7; // device 0, column 1 -> container 7
    return p;
}

class EscConsolidatedRxNvTest : public family::PhoneFixture {
protected:
    TRUX_CalDataManager& Manager() { return *Dlix_ResourceManager::GetCalDataManager(handle); }
    Bytes Staged()
    {
        Bytes b(786432);
        uint32_t length = static_cast<uint32_t>(b.size());
        if (!Manager().GetElementBlob(b.data(), &length, kConsolidatedMode, 241, 0))
            return {};
        b.resize(length);
        return b;
    }
    void TearDown() override
    {
        SetRxNvGeneratorFactory({});
        family::PhoneFixture::TearDown();
    }
};

TEST_F(EscConsolidatedRxNvTest, SweepRecordsBecomeTheStagedRxCalibrationItem)
{
    const std::vector<ESCSweepRecord> records = {ConsolidatedFCompRecord(18300, 2, -123), ConsolidatedFCompRecord(18350, 2, -124),
                                                 ConsolidatedFCompRecord(18300, 3, 456)};
    const RxNVGenParameter containers = ConsolidatedContainers();
    auto output = std::make_unique<RxNvContainer>();
    ASSERT_EQ(DLIX_DEVUD_Generate_ESC_Consolidated_Rx_NV(handle, kConsolidatedMode, records.data(),
                                                         static_cast<int32_t>(records.size()), output.get(),
                                                         &containers, 1),
              1);
    const Bytes staged = Staged();
    ASSERT_EQ(staged.size(), 4u + 294u);
    EXPECT_EQ(Bytes(staged.begin(), staged.begin() + 4), (Bytes{1, 0, 1, 0}));
    EXPECT_EQ(std::memcmp(output->data, staged.data(), staged.size()), 0);
    EXPECT_EQ(output->nvInfo[0] | output->nvInfo[1] << 8, 27779);
    EXPECT_EQ(DecodeRxNvBlocks(Bytes(staged.begin() + 4, staged.end())),
              "118 7 5011 ch=300,350 v=2/0=-123,2/1=-124,3/0=456\n");
    EXPECT_TRUE(Logged("DLIX_DEVUD_Generate_ESC_Consolidated_Rx_NV"));

    // A second run merges the staged entries with the new ones.
    const std::vector<ESCSweepRecord> more = {ConsolidatedFCompRecord(18300, 2, -100)};
    ASSERT_EQ(DLIX_DEVUD_Generate_ESC_Consolidated_Rx_NV(handle, kConsolidatedMode, more.data(), 1, output.get(), &containers, 1),
              1);
    const Bytes merged = Staged();
    ASSERT_EQ(merged.size(), 4u + 294u);
    EXPECT_EQ(DecodeRxNvBlocks(Bytes(merged.begin() + 4, merged.end())),
              "118 7 5011 ch=300 v=2/0=-100\n");
}

// Records nothing, remembers the band it was made for.
class ConsolidatedBandProbe : public IRxNVGenerator {
public:
    ConsolidatedBandProbe() : IRxNVGenerator(nullptr, 0) {}
    void Generate() override {}
    bool IsDataTypeSupported(uint16_t) override { return false; }
    uint16_t GetDataTypeSize(uint16_t) override { return 0; }
    void LoadExistingBlock(const uint8_t*, uint32_t) override {}
    void Serialize(uint8_t*, uint32_t& length, uint32_t) override { length = 0; }
    uint16_t GetBlockCount() override { return 0; }
};

TEST_F(EscConsolidatedRxNvTest, BandFromTheNvModeOrTheFirstRecord)
{
    int32_t seenBand = 0;
    uint16_t seenCount = 0;
    SetRxNvGeneratorFactory([&](int32_t band, const void*, uint16_t count, const void*) {
        seenBand = band;
        seenCount = count;
        return std::array<std::unique_ptr<IRxNVGenerator>, 3>{std::make_unique<ConsolidatedBandProbe>(),
                                                              std::make_unique<ConsolidatedBandProbe>(),
                                                              std::make_unique<ConsolidatedBandProbe>()};
    });
    struct Case {
        uint8_t technology;
        uint16_t band;
        int32_t expected;
    } const cases[] = {{1, 9, 108}, {1, 19, 118}, {1, 1, 20000}, {3, 9, 20000}, {0, 19, 20000}};
    const RxNVGenParameter containers = ConsolidatedContainers();
    auto output = std::make_unique<RxNvContainer>();
    for (const Case& c : cases) {
        std::vector<ESCSweepRecord> records(2);
        records[0].Set<uint8_t>(EscRec::kTechnology, c.technology);
        records[0].Set<uint16_t>(EscRec::kBand, c.band);
        ASSERT_EQ(DLIX_DEVUD_Generate_ESC_Consolidated_Rx_NV(handle, kConsolidatedMode, records.data(), 2, output.get(),
                                                             &containers, 1),
                  1);
        EXPECT_EQ(seenBand, c.expected) << int(c.technology) << "/" << c.band;
        EXPECT_EQ(seenCount, 2);
        // Nothing generated: the header alone, nothing staged.
        EXPECT_EQ(Bytes(output->data, output->data + 4), (Bytes{1, 0, 0, 0}));
    }
    EXPECT_TRUE(Staged().empty());
}

TEST_F(EscConsolidatedRxNvTest, MissingRecordsContainerOrParametersRaise)
{
    const RxNVGenParameter containers = ConsolidatedContainers();
    auto output = std::make_unique<RxNvContainer>();
    const std::vector<ESCSweepRecord> records(1);
    EXPECT_TRUE(RaisesCalException(
        [&] { DLIX_DEVUD_Generate_ESC_Consolidated_Rx_NV(handle, kConsolidatedMode, nullptr, 3, output.get(), &containers, 1); }));
    EXPECT_TRUE(RaisesCalException(
        [&] { DLIX_DEVUD_Generate_ESC_Consolidated_Rx_NV(handle, kConsolidatedMode, records.data(), -1, output.get(), &containers, 1); }));
    EXPECT_TRUE(RaisesCalException(
        [&] { DLIX_DEVUD_Generate_ESC_Consolidated_Rx_NV(handle, kConsolidatedMode, records.data(), 1, nullptr, &containers, 1); }));
    EXPECT_TRUE(RaisesCalException(
        [&] { DLIX_DEVUD_Generate_ESC_Consolidated_Rx_NV(handle, kConsolidatedMode, records.data(), 1, output.get(), nullptr, 1); }));
    // No data manager: false.
    EXPECT_EQ(DLIX_DEVUD_Generate_ESC_Consolidated_Rx_NV(nullptr, kConsolidatedMode, records.data(), 1, output.get(), &containers, 1),
              0);
}

} // namespace
