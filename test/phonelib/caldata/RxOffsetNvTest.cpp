// Rx offsets through their entry points on an emulator-connected handle:
// collection from ESC Rx results, the offset table, the DVGA and LNA
// offset-versus-frequency NV, and the values staged as the test computed them.
#include <gtest/gtest.h>

#include <string>
#include <memory>
#include <vector>

#include "../diag/FamilyFixture.h"
#include "phonelib/caldata/CalDataManagerResource.h"
#include "phonelib/caldata/CalNvItemRecord.h"
#include "phonelib/caldata/DlixRxCalApi.h"
#include "phonelib/caldata/RxOffsetRecords.h"
#include "phonelib/caldata/TRUX_CalDataManager.h"
#include "phonelib/caldata/TxLinRecords.h"
#include "phonelib/common/CTRUX_Exception.h"
#include "phonelib/ftm/TRUX_CalDataManager_Exception.h"
#include "CalExceptionCapture.h"

namespace {

using Bytes = std::vector<uint8_t>;
using txlin_record::Get;
using txlin_record::Put;
namespace o = rx_offset_record;
namespace r = rx_offset_nv;

class RxOffsetNvTest : public family::PhoneFixture {
protected:
    TRUX_CalDataManager& Manager() { return *Dlix_ResourceManager::GetCalDataManager(handle); }
    void Register(int nvModeId, int type, int state, int count, int dataType = 1)
    {
        Manager().RegisterElement(63000 + type * 8 + state, ("TEST_RX_" + std::to_string(type)).c_str(), count,
                                  dataType, 1, type, nvModeId, state);
    }
    std::vector<int32_t> Staged(int nvModeId, int type, int state)
    {
        return Manager().GetElementSpecByMeasurementType(nvModeId, type, state).Values();
    }

    // Offset record of path p: LNA states, power modes and per-channel values.
    static Bytes Offsets(uint16_t path, std::vector<int16_t> states, int modes)
    {
        Bytes rec(o::kSize, 0);
        for (size_t l = 0; l < states.size(); ++l)
            Put<int16_t>(rec.data(), o::kStates + 2 * l, states[l]);
        Put<int32_t>(rec.data(), o::kLnaCount, static_cast<int32_t>(states.size()));
        Put<int32_t>(rec.data(), o::kPowerModeCount, modes);
        Put<uint16_t>(rec.data(), o::kPath, path);
        return rec;
    }
    static Bytes Channels(std::vector<uint16_t> channels, int16_t reference)
    {
        Bytes list(rx_channel_list::kSize, 0);
        for (size_t c = 0; c < channels.size(); ++c)
            Put<uint16_t>(list.data(), 2 * c, channels[c]);
        Put<int32_t>(list.data(), rx_channel_list::kCount, static_cast<int32_t>(channels.size()));
        Put<int16_t>(list.data(), rx_channel_list::kReference, reference);
        return list;
    }
    static std::vector<int16_t> DvgaTable(const Bytes& results, size_t mode, size_t n)
    {
        std::vector<int16_t> v;
        for (size_t c = 0; c < n; ++c)
            v.push_back(Get<int16_t>(results.data(), r::kDvgaTable + 2 * (c * 4 + mode)));
        return v;
    }
};

TEST_F(RxOffsetNvTest, CdmaReferenceChannelRule)
{
    // BC0: DVGA items, LNA items per state, the Rx channel list.
    Register(100, 35, 0, 1);
    Register(100, 36, 0, 16, 0);
    for (int s = 0; s < 3; ++s) {
        Register(100, 25, s, 1);
        Register(100, 26, s, 16, 0);
    }
    Register(100, 46, 0, 16);
    Bytes offsets = Offsets(0, {0, 1, 2}, 1);
    const int16_t dvga[3] = {100, 104, 97};
    for (size_t c = 0; c < 3; ++c) {
        Put<int16_t>(offsets.data(), o::Dvga(c, 0), dvga[c]);
        for (size_t l = 0; l < 3; ++l)
            Put<int16_t>(offsets.data(), o::Lna(c, l, 0), static_cast<int16_t>(200 + 10 * l + 3 * c));
    }
    Bytes list = Channels({100, 400, 700}, 100);
    std::vector<uint16_t> nv(16, 0xEEEE);
    nv[0] = 100;
    nv[1] = 400;
    nv[2] = 700;
    Bytes results(r::kSize, 0xCC);
    ASSERT_EQ(DLIX_DEVUD_CDMA_RxCal_Results(handle, 100, 0, 1.0, offsets.data(), list.data(), nv.data(),
                                            results.data(), 1, 1),
              1);
    // The NV channels past the measured ones were cleared.
    EXPECT_EQ(nv[3], 0);
    EXPECT_EQ(nv[15], 0);
    EXPECT_EQ(Get<int16_t>(results.data(), r::kDvgaOffset), 100);
    EXPECT_EQ(Staged(100, 35, 0), std::vector<int32_t>{100});
    EXPECT_EQ(DvgaTable(results, 0, 4), (std::vector<int16_t>{0, 4, -3, 0}));
    EXPECT_EQ(results[r::kDvgaBytes + 2], 0xFD);
    EXPECT_EQ(Staged(100, 36, 0)[1], 4);
    // LNA index l at the reference channel: 200 + 10 l; the table relative to it.
    for (int l = 0; l < 3; ++l) {
        EXPECT_EQ(Get<int16_t>(results.data(), r::kLnaOffsets + r::kLnaOffsetStride * l), 200 + 10 * l);
        EXPECT_EQ(Get<int16_t>(results.data(), r::kLnaOffsetList + 2 * l), 200 + 10 * l);
        EXPECT_EQ(Staged(100, 25, l), std::vector<int32_t>{200 + 10 * l});
        const uint8_t* block = results.data() + r::kLnaBlocks + r::kLnaBlock * l;
        EXPECT_EQ(block[0], 0);
        EXPECT_EQ(block[1], 3);
        EXPECT_EQ(block[2], 6);
        EXPECT_EQ(Get<int16_t>(results.data(), r::kAllLnaValues + 2 * (16 * l + 2)), 6);
    }
    EXPECT_TRUE(Manager().GetElementSpecByMeasurementType(100, 46, 0).HoldsData());
    EXPECT_EQ(Staged(100, 46, 0)[2], 700);
    EXPECT_EQ(Manager().ChannelColumn().values, (std::vector<long long>{100, 400, 700}));
}

TEST_F(RxOffsetNvTest, MidRangeReferenceAndCountLimits)
{
    Register(100, 35, 0, 1);
    Register(100, 36, 0, 16, 0);
    Register(100, 38, 0, 1);
    Register(100, 39, 0, 16, 0);
    const int16_t dvga[3] = {-20, -13, -15};
    struct Case {
        uint16_t path;
        int16_t reference;
        int16_t expected;
    };
    // Path 0 takes the middle of the range; path 1 the reference channel
    // (here not in the list, so the first).
    for (const Case& c : {Case{0, 400, -17}, Case{1, 999, -20}, Case{1, 700, -15}}) {
        Bytes offsets = Offsets(c.path, {}, 1);
        for (size_t k = 0; k < 3; ++k)
            Put<int16_t>(offsets.data(), o::Dvga(k, 0), dvga[k]);
        Bytes list = Channels({100, 400, 700}, c.reference);
        std::vector<uint16_t> nv = {100, 400, 700};
        nv.resize(16, 0);
        Bytes results(r::kSize);
        ASSERT_EQ(DLIX_DEVUD_CDMA_RxCal_Results(handle, 100, 1, 1.0, offsets.data(), list.data(), nv.data(),
                                                results.data(), 0, 1),
                  1);
        EXPECT_EQ(Get<int16_t>(results.data(), r::kDvgaOffset), c.expected) << c.path << " " << c.reference;
        // The 16-bit item holds the value unsigned.
        EXPECT_EQ(Staged(100, c.path == 0 ? 35 : 38, 0), std::vector<int32_t>{static_cast<uint16_t>(c.expected)});
    }

    // Counts past the record's tables are refused.
    std::vector<uint16_t> nv(16, 0);
    Bytes results(r::kSize);
    Bytes tooManyChannels = Channels({}, 0);
    Put<int32_t>(tooManyChannels.data(), rx_channel_list::kCount, 17);
    Bytes offsets = Offsets(0, {}, 1);
    EXPECT_TRUE(RaisesCalException([&] { DLIX_DEVUD_CDMA_RxCal_Results(handle, 100, 0, 1.0, offsets.data(), tooManyChannels.data(), nv.data(),
                                               results.data(), 0, 1); }));
    Bytes wide = Offsets(0, {1, 2, 3, 4, 5, 6}, 4);
    Bytes list = Channels({100}, 100);
    EXPECT_TRUE(RaisesCalException([&] { DLIX_DEVUD_CDMA_RxCal_Results(handle, 100, 0, 1.0, wide.data(), list.data(), nv.data(),
                                               results.data(), 0, 1); }));
}

TEST_F(RxOffsetNvTest, LteAndTdscdmaStageTheCombinedItems)
{
    // LTE B1 (mode 34): combined LNA offsets and the Rx gain item.
    Register(34, 25, 0, 2);
    Register(34, 227, 0, 2);
    Register(34, 26, 0, 32);
    Register(90, 26, 0, 32);
    for (int mode : {34, 90}) {
        Bytes offsets = Offsets(0, {0, 1}, 1);
        for (size_t c = 0; c < 2; ++c)
            for (size_t l = 0; l < 2; ++l)
                Put<int16_t>(offsets.data(), o::Lna(c, l, 0), static_cast<int16_t>(50 * (l + 1) + c));
        const uint16_t first = mode == 34 ? 18100 : 10054;
        const uint16_t last = mode == 34 ? 18300 : 10087;
        Bytes list = Channels({first, last}, static_cast<int16_t>(first));
        std::vector<uint16_t> nv = {first, last};
        nv.resize(16, 0);
        Bytes results(r::kSize);
        const int32_t band = mode == 34 ? 20000 : 1001;
        ASSERT_EQ(DLIX_DEVUD_WCDMA_MultiCarrier_RxCal_Results(handle, static_cast<uint16_t>(mode), band, 0, 1.0,
                                                              offsets.data(), list.data(), nv.data(), results.data(),
                                                              0, 1),
                  1)
            << mode;
        if (mode == 34) {
            EXPECT_EQ(Staged(34, 25, 0), (std::vector<int32_t>{50, 100}));
            EXPECT_EQ(Staged(34, 227, 0), (std::vector<int32_t>{50, 100}));
            EXPECT_EQ(Get<uint16_t>(results.data(), r::kLteOffsetRecord), 63000 + 227 * 8);
            EXPECT_EQ(Staged(34, 26, 0)[1], 1);
            EXPECT_EQ(Staged(34, 26, 0)[17], 1);
        } else {
            // TD-SCDMA in reference mode: the offsets themselves.
            EXPECT_EQ(Staged(90, 26, 0)[0], 50);
            EXPECT_EQ(Staged(90, 26, 0)[1], 51);
            EXPECT_EQ(Staged(90, 26, 0)[17], 101);
            EXPECT_EQ(Get<uint16_t>(results.data(), r::kLteOffsetRecord), 0);
        }
        EXPECT_EQ(Get<uint16_t>(results.data(), r::kDvgaOffsetRecord), 0);
    }
}

// ESC Rx results: one record per (channel, path entry).
struct EscRx {
    Bytes bytes;
    int count = 0;
    explicit EscRx(int n) : bytes(esc_rx_results::kFirst + static_cast<size_t>(n) * esc_rx_results::kRecord, 0) {}
    void Add(uint8_t technology, int32_t channel, uint8_t mask, size_t path, int16_t stateMask, uint8_t lnaState,
             uint8_t powerMode, int16_t offset)
    {
        namespace e = esc_rx_results;
        uint8_t* rec = bytes.data() + e::kFirst + static_cast<size_t>(count++) * e::kRecord;
        rec[e::kPath1] = static_cast<uint8_t>(path);
        rec[e::kPath2] = static_cast<uint8_t>(path);
        rec[e::kTechnology] = technology;
        Put<int32_t>(rec, e::kChannel, channel);
        rec[e::kPathMask] = mask;
        uint8_t* entry = rec + e::PathEntry(path);
        Put<int16_t>(entry, 0, stateMask);
        entry[2] = lnaState;
        entry[3] = powerMode;
        int bit = 0;
        while (stateMask != -1 && bit < 15 && ((stateMask >> bit) & 1) == 0)
            ++bit;
        Put<int16_t>(rec, e::Offset(path, static_cast<size_t>(bit)), offset);
        rec[e::kValid] = 1;
    }
};

TEST_F(RxOffsetNvTest, CollectCdmaPathAndLimits)
{
    EscRx esc(8);
    // Two channels, LNA states 0 to 3 on path 1 (mask 2); state 0 is the DVGA.
    for (int32_t ch : {300, 600})
        for (uint8_t s = 0; s < 4; ++s)
            esc.Add(0, ch, 2, 1, static_cast<int16_t>(1 << s), s, 0, static_cast<int16_t>(ch / 100 * 10 + s));
    Bytes offsets(2 * o::kSize, 0);
    Bytes lists(2 * rx_channel_list::kSize, 0);
    Bytes second(2 * o::kSize, 0);
    bool severalModes = true;
    bool found = false;
    TRUX_CalDataManager& m = Manager();
    m.CollectRxDVGALNAOffsets(100, esc.count, 1, 77, esc.bytes.data(), offsets.data(), lists.data(), second.data(),
                              &severalModes, &found);
    EXPECT_TRUE(found);
    EXPECT_FALSE(severalModes);
    const uint8_t* rec = offsets.data() + o::kSize;
    EXPECT_EQ(Get<int32_t>(rec, o::kLnaCount), 3);
    EXPECT_EQ(Get<int32_t>(rec, o::kPowerModeCount), 1);
    EXPECT_EQ(Get<uint16_t>(rec, o::kPath), 1);
    EXPECT_EQ(Get<int16_t>(rec, o::Dvga(0, 0)), 30);
    EXPECT_EQ(Get<int16_t>(rec, o::Dvga(1, 0)), 60);
    EXPECT_EQ(Get<int16_t>(rec, o::Lna(0, 0, 0)), 31);
    EXPECT_EQ(Get<int16_t>(rec, o::Lna(1, 2, 0)), 63);
    const uint8_t* list = lists.data() + rx_channel_list::kSize;
    EXPECT_EQ(Get<int32_t>(list, rx_channel_list::kCount), 2);
    EXPECT_EQ(Get<int16_t>(list, rx_channel_list::kReference), 77);

    // No entry of path 0: nothing found, nothing written.
    Bytes untouched(2 * o::kSize, 0);
    m.CollectRxDVGALNAOffsets(100, esc.count, 0, 77, esc.bytes.data(), untouched.data(), lists.data(), nullptr,
                              &severalModes, &found);
    EXPECT_FALSE(found);
    EXPECT_EQ(untouched, Bytes(2 * o::kSize, 0));

    struct Case {
        int channels, states, modes;
        const char* text;
    };
    for (const Case& c : {Case{17, 1, 1, "Number of Channels is larger than expected."},
                          Case{1, 7, 1, "Number of LNA states is larger than expected."},
                          Case{1, 1, 5, "Number of Power Modes is larger than expected."}}) {
        EscRx many(20);
        for (int i = 0; i < c.channels; ++i)
            many.Add(2, 1000 + i, 1, 0, 1, 0, 0, 5);
        for (int s = 0; s < c.states; ++s)
            many.Add(2, 1000, 1, 0, 1, static_cast<uint8_t>(s), 0, 5);
        for (int pm = 0; pm < c.modes; ++pm)
            many.Add(2, 1000, 1, 0, 1, 0, static_cast<uint8_t>(pm), 5);
        Bytes recs(o::kSize, 0);
        Bytes chans(rx_channel_list::kSize, 0);
        try {
            m.CollectRxDVGALNAOffsets(34, many.count, 0, 0, many.bytes.data(), recs.data(), chans.data(), nullptr,
                                      &severalModes, &found);
            ADD_FAILURE() << c.text;
        } catch (TRUX_CalDataManager_Exception* raised) {
        const std::unique_ptr<TRUX_CalDataManager_Exception> owned(raised);
        const TRUX_CalDataManager_Exception& e = *owned;
            EXPECT_STREQ(e.what(), c.text);
        }
    }
}

TEST_F(RxOffsetNvTest, UnifiedRxCalibrationData)
{
    Manager().RegisterElement(27000, "TEST_RX_CAL_DATA", 456, 0, 1, 238, 9, 0);
    // WCDMA path 0: two channels, LNA states 0 (the DVGA), 1 and 2.
    EscRx esc(6);
    const int16_t dvga[2] = {-20, -23};
    for (size_t k = 0; k < 2; ++k) {
        const int32_t channel = k == 0 ? 9700 : 9750;
        esc.Add(1, channel, 1, 0, 1, 0, 0, dvga[k]);
        esc.Add(1, channel, 1, 0, 2, 1, 0, static_cast<int16_t>(100 + 10 * k));
        esc.Add(1, channel, 1, 0, 4, 2, 0, static_cast<int16_t>(200 - 5 * k));
    }
    const uint16_t perGroup[1] = {6};
    const uint16_t single[1] = {0};
    std::vector<uint16_t> nv = {10700, 10750};
    nv.resize(16, 0);
    ASSERT_EQ(DLIX_DEVUD_Generate_Unified_ESC_Rx_NV(handle, 9, 1, 1, perGroup, single, 10700,
                                                    esc.bytes.data() + esc_rx_results::kFirst, nv.data(), 1),
              1);
    Bytes blob(456);
    uint32_t length = static_cast<uint32_t>(blob.size());
    ASSERT_TRUE(Manager().GetElementPayload(blob.data(), &length, 9, 238, 0));
    ASSERT_EQ(length, 8u + 2 * 11 + 16);
    EXPECT_EQ(Get<uint16_t>(blob.data(), 0), 10700);
    EXPECT_EQ(Get<uint16_t>(blob.data(), 4), 1);
    EXPECT_EQ(Get<uint16_t>(blob.data(), 6), 3);
    // Second channel record: DVGA -3, LNA +10 and -5, two unused offsets 0.
    const uint8_t* second = blob.data() + 8 + 11;
    EXPECT_EQ(Get<uint16_t>(second, 0), 116);
    EXPECT_EQ(Get<uint16_t>(second, 3), 10750);
    EXPECT_EQ(second[5], 1);
    EXPECT_EQ(static_cast<int8_t>(second[6]), -3);
    EXPECT_EQ(static_cast<int8_t>(second[7]), 10);
    EXPECT_EQ(static_cast<int8_t>(second[8]), -5);
    EXPECT_EQ(second[9], 0);
    EXPECT_EQ(second[10], 0);
    // Reference record: LNA offsets, then 382 for the unused ones, DVGA.
    const uint8_t* reference = blob.data() + 8 + 22;
    EXPECT_EQ(Get<uint16_t>(reference, 0), 115);
    EXPECT_EQ(Get<int16_t>(reference, 4), 100);
    EXPECT_EQ(Get<int16_t>(reference, 6), 200);
    EXPECT_EQ(Get<int16_t>(reference, 8), 382);
    EXPECT_EQ(Get<int16_t>(reference, 12), 382);
    EXPECT_EQ(Get<int16_t>(reference, 14), -20);
    EXPECT_EQ(Manager().RxCalChannels().size(), 2u);

    // The reference channel missing from the NV channels: index 0 is the
    // reference and no reference record is written.
    nv[0] = 10600;
    ASSERT_EQ(DLIX_DEVUD_Generate_Unified_ESC_Rx_NV(handle, 9, 1, 1, perGroup, single, 10700,
                                                    esc.bytes.data() + esc_rx_results::kFirst, nv.data(), 1),
              1);
    length = static_cast<uint32_t>(blob.size());
    ASSERT_TRUE(Manager().GetElementPayload(blob.data(), &length, 9, 238, 0));
    EXPECT_EQ(length, 8u + 2 * 11);
}

TEST_F(RxOffsetNvTest, EscRxNvOfOnePath)
{
    Register(9, 35, 0, 1);
    Register(9, 36, 0, 16, 0);
    for (int s = 1; s <= 2; ++s) {
        Register(9, 25, s, 1);
        Register(9, 26, s, 16, 0);
    }
    Register(9, 46, 0, 16);
    // WCDMA path 0 at uplink channels 9700 and 9750 (downlink 10650 and
    // 10700): LNA state 0 is the DVGA, states 1 and 2 the LNA indexes.
    EscRx esc(6);
    for (size_t k = 0; k < 2; ++k) {
        const int32_t channel = k == 0 ? 9700 : 9750;
        esc.Add(1, channel, 1, 0, 1, 0, 0, static_cast<int16_t>(-20 - 3 * static_cast<int>(k)));
        esc.Add(1, channel, 1, 0, 2, 1, 0, static_cast<int16_t>(100 + 10 * k));
        esc.Add(1, channel, 1, 0, 4, 2, 0, static_cast<int16_t>(200 - 5 * k));
    }
    std::vector<uint16_t> nv = {10650, 10700};
    nv.resize(16, 0);
    Bytes results(r::kSize);
    ASSERT_EQ(DLIX_DEVUD_Generate_ESC_Rx_NV(handle, 9, 0, esc.count, 0, esc.bytes.data(), results.data(), nv.data(),
                                            1, 1),
              1);
    EXPECT_EQ(Staged(9, 35, 0), std::vector<int32_t>{static_cast<uint16_t>(-20)});
    EXPECT_EQ(DvgaTable(results, 0, 2), (std::vector<int16_t>{0, -3}));
    EXPECT_EQ(Staged(9, 25, 2), std::vector<int32_t>{200});
    EXPECT_EQ(Staged(9, 46, 0)[1], 10700);
    // A path without offsets generates nothing.
    Bytes untouched(r::kSize, 0xCC);
    ASSERT_EQ(DLIX_DEVUD_Generate_ESC_Rx_NV(handle, 9, 1, esc.count, 0, esc.bytes.data(), untouched.data(),
                                            nv.data(), 1, 1),
              1);
    EXPECT_EQ(untouched, Bytes(r::kSize, 0xCC));
    Bytes data(384 + cal_nv_item_record::kSize, 0xEE);
    try {
        DLIX_DEVUD_Enh_Generate_ESC_Rx_NV(handle, 9, 0, esc.count, 0, esc.bytes.data(), results.data(), nv.data(),
                                          data.data(), 1, 1);
        FAIL() << "no exception";
    } catch (TRUX_CalDataManager_Exception* raised) {
        const std::unique_ptr<TRUX_CalDataManager_Exception> owned(raised);
        const TRUX_CalDataManager_Exception& e = *owned;
        EXPECT_STREQ(e.what(),
                     "TRUX_CalDataManager::DEVUD_Generate_ESC_Rx_NV: This version of the function is meant for LTE "
                     "modes only.");
    }
}

TEST_F(RxOffsetNvTest, IntraBandDeltas)
{
    Register(34, 25, 0, 2);
    Register(34, 26, 0, 32);
    Register(34, 46, 0, 16);
    // LTE path 0 at one channel: inter-band offsets (mask 1) and intra-band
    // offsets (paired mask 5) of LNA states 0 and 1.
    EscRx esc(4);
    esc.Add(2, 18300, 1, 0, 1, 0, 0, 100);
    esc.Add(2, 18300, 1, 0, 1, 1, 0, 50);
    esc.Add(2, 18300, 5, 0, 1, 0, 0, -100);
    esc.Add(2, 18300, 5, 0, 1, 1, 0, 60);
    std::vector<uint16_t> nv(16, 0);
    nv[0] = 18300;
    Bytes results(r::kSize);
    Bytes data(384 + cal_nv_item_record::kSize, 0xEE);
    ASSERT_EQ(DLIX_DEVUD_Enh_Generate_ESC_Rx_NV(handle, 34, 0, esc.count, 0, esc.bytes.data(), results.data(),
                                                nv.data(), data.data(), 1, 1),
              1);
    // -100 - 100 wraps to 56; path 0 fills bytes 0 to 31 only and stages
    // nothing before path 3.
    EXPECT_EQ(static_cast<int8_t>(data[0]), 56);
    EXPECT_EQ(static_cast<int8_t>(data[16]), 10);
    EXPECT_EQ(data[32], 0xEE);
    EXPECT_EQ(Staged(34, 25, 0), (std::vector<int32_t>{100, 50}));
}

TEST_F(RxOffsetNvTest, IntraBandDeltaItemOfFourPathsStagedWithPathThree)
{
    // The Rx items of the four chains (LNA offsets, offsets versus
    // frequency, channel lists).
    for (int type : {25, 26, 27, 28, 98, 99, 111, 112, 46, 47})
        for (int state = 0; state < 4; ++state)
            Register(34, type, state, 32);
    Register(34, 233, 0, 1, 0);
    // The call for path p sees the records of path p: inter-band offsets
    // 10 p + state, intra-band offsets 10 p + 3 state (paired mask 5 or 10),
    // two LNA states at one channel.
    Client()->Log().SetComponentEnable(2, true);
    std::vector<uint16_t> nv(16, 0);
    Bytes results(r::kSize);
    Bytes data(384 + cal_nv_item_record::kSize, 0xEE);
    for (uint8_t p = 0; p < 4; ++p) {
        EscRx esc(4);
        for (uint8_t state = 0; state < 2; ++state) {
            esc.Add(2, 18300, static_cast<uint8_t>(1 << p), p, static_cast<int16_t>(1 << state), state, 0,
                    static_cast<int16_t>(10 * p + state));
            esc.Add(2, 18300, p % 2 == 0 ? 5 : 10, p, static_cast<int16_t>(1 << state), state, 0,
                    static_cast<int16_t>(10 * p + 3 * state));
        }
        ASSERT_EQ(DLIX_DEVUD_Enh_Generate_ESC_Rx_NV(handle, 34, p, esc.count, 0, esc.bytes.data(), results.data(),
                                                    nv.data(), data.data(), 1, 1),
                  1);
        if (p < 3)
            EXPECT_FALSE(Manager().GetElementSpecByMeasurementType(34, 233, 0).HoldsData()) << int(p);
    }
    // n = 2: path p at bytes 32 p, state k at 16 k; delta 2 k at channel 0.
    Bytes item(3800);
    uint32_t length = static_cast<uint32_t>(item.size());
    ASSERT_TRUE(Manager().GetElementBlob(item.data(), &length, 34, 233, 0));
    ASSERT_EQ(length, 4u * 2 * 16);
    for (size_t p = 0; p < 4; ++p) {
        EXPECT_EQ(item[32 * p], 0) << p;
        EXPECT_EQ(item[32 * p + 16], 2) << p;
    }
    EXPECT_EQ(Get<uint16_t>(data.data(), 384), 63000 + 233 * 8);
    EXPECT_TRUE(Logged("Channel Index: 0 LNA: 1 IntraOffset: 33 InterOffset: 31 Delta: 2"));

    // Not an LTE mode: the exact text.
    try {
        DLIX_DEVUD_Enh_Generate_ESC_Rx_NV(handle, 9, 0, 0, 0, nullptr, results.data(), nv.data(), data.data(), 1, 1);
        ADD_FAILURE();
    } catch (TRUX_CalDataManager_Exception* raised) {
        const std::unique_ptr<TRUX_CalDataManager_Exception> owned(raised);
        EXPECT_STREQ(owned->what(),
                     "TRUX_CalDataManager::DEVUD_Generate_ESC_Rx_NV: This version of the function is meant for LTE "
                     "modes only.");
    }
}

TEST_F(RxOffsetNvTest, ValuesStagedAsGiven)
{
    TRUX_CalDataManager& m = Manager();
    for (int type : {224, 225, 226})
        m.RegisterElement(64000 + type, "TEST_VBATT", 1, 1, 1, type, 255, 0);
    Bytes r1(cal_nv_item_record::kSize), r2(cal_nv_item_record::kSize), r3(cal_nv_item_record::kSize);
    ASSERT_EQ(DLIX_DEVUD_VBATT_ADC_CAL(handle, 3200, 3700, 4200, r1.data(), r2.data(), r3.data(), 1), 1);
    EXPECT_EQ(Get<uint16_t>(r2.data(), 0), 64225);
    EXPECT_EQ(Get<uint16_t>(r3.data(), 52), 4200);

    // A kind-4 channel list of an LTE band goes to its chain-0 item; a WCDMA
    // band stages nothing.
    m.RegisterElement(64046, "TEST_RX_CAL_CHAN", 16, 1, 1, 46, 34, 0);
    const uint16_t channels[3] = {18100, 18300, 18500};
    m.StoreCalChannelListNV(34, 4, channels, 3, nullptr, true);
    EXPECT_EQ(Staged(34, 46, 0)[1], 18300);
    m.StoreCalChannelListNV(9, 4, channels, 3, nullptr, true);
    m.StoreCalChannelListNV(41, 1, channels, 3, nullptr, true);
    EXPECT_TRUE(RaisesCalException([&] { m.StoreCalChannelListNV(34, 1, channels, 17, nullptr, true); }));

    // Common-cal Rx: nothing for a WCDMA band.
    Bytes rx(61181 + cal_nv_item_record::kSize, 0);
    ASSERT_EQ(DLIX_DEVUD_Process_CommonCAL_ESC_Rx_NV(handle, 9, 0, 1, rx.data(), nullptr), 1);
    EXPECT_EQ(Get<uint16_t>(rx.data(), 56684), 0);

    // Common-cal Tx: the XPT delay block is staged with bit 7 set.
    m.RegisterElement(64234, "TEST_TX_XPT_DELAY", 225, 0, 1, 234, 9, 0);
    Bytes tx(468408 + cal_nv_item_record::kSize, 0);
    tx[439451] = 0x05;
    ASSERT_EQ(DLIX_DEVUD_Process_CommonCAL_ESC_Tx_NV(handle, 9, 0, 0, 1, tx.data(), nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(tx[439451], 0x85);
    EXPECT_EQ(Get<uint16_t>(tx.data(), 439676), 64234);
    EXPECT_EQ(tx[439676 + 181], 0x85);
    EXPECT_EQ(m.TxDynamicRange(), 102.4);

    // Adaptive-receiver values: the first count bytes.
    m.RegisterElement(64041, "TEST_STROVIK", 4, 0, 1, 41, 100, 0);
    Bytes input(132, 0);
    input[0] = 9;
    input[1] = 8;
    Put<int32_t>(input.data(), 128, 2);
    ASSERT_EQ(DLIX_DEVUD_Rx_Strovek_Cal_Results(handle, 100, input.data(), nullptr, 1), 1);
    EXPECT_EQ(Staged(100, 41, 0), (std::vector<int32_t>{9, 8, 1, 1}));
    Put<int32_t>(input.data(), 128, 129);
    EXPECT_TRUE(RaisesCalException([&] { DLIX_DEVUD_Rx_Strovek_Cal_Results(handle, 100, input.data(), nullptr, 1); }));
}

} // namespace
