// Unified property-list queries answered through delayed responses.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "../diag/FamilyFixture.h"
#include "phone_emulator/FtmEngine.h"
#include "phonelib/ftm/DlixFtmUnifiedApi.h"

#include "phonelib/diag/DiagWireHelpers.h"

namespace {

using Bytes = std::vector<uint8_t>;

using diagwire::Put32;

// Delayed-response data: zeros up to countAt, the count, then the properties.
Bytes Answer(size_t countAt, const std::vector<std::pair<uint32_t, uint32_t>>& props, uint32_t count = 0xFFFFFFFF)
{
    Bytes d(countAt, 0);
    Put32(d, count == 0xFFFFFFFF ? static_cast<uint32_t>(props.size()) : count);
    for (const auto& p : props) {
        Put32(d, p.first);
        Put32(d, p.second);
        Put32(d, 0);
    }
    return d;
}

class UnifiedQueriesTest : public family::PhoneFixture {
protected:
    emu::FtmEngine ftm{model};
    std::unique_ptr<FtmPropertyList> request = std::make_unique<FtmPropertyList>();
};

TEST_F(UnifiedQueriesTest, RffeDeviceInfo)
{
    std::vector<std::pair<uint32_t, uint32_t>> props{{10, 0}, {11, 0x217}, {11, 0x218}, {11, 0x219}};
    while (props.size() < 16)
        props.push_back({12, static_cast<uint32_t>(props.size())});
    ftm.SetDelayedAnswer(122, 8, Answer(26, props));
    UnifiedRffeDeviceInfo info{};
    ASSERT_EQ(DLIX_FTM_UNIFIED_RFFE_DEVICE_INFO(handle, request.get(), &info), 1);
    EXPECT_EQ(info.manufacturerIds[0], 0x217);
    EXPECT_EQ(info.manufacturerIds[2], 0x219);
    EXPECT_EQ(info.productIds[4], 8);  // five stored, the rest dropped
    const Bytes r = phone.Requests().back();
    EXPECT_EQ(Bytes(r.begin(), r.begin() + 8), (Bytes{128, 11, 122, 0, 8, 0, 22, 0}));
    props.pop_back();
    ftm.SetDelayedAnswer(122, 8, Answer(26, props));
    UnifiedRffeDeviceInfo untouched{};
    EXPECT_EQ(DLIX_FTM_UNIFIED_RFFE_DEVICE_INFO(handle, request.get(), &untouched), 0);
    EXPECT_EQ(untouched.manufacturerIds[0], 0);
}

TEST_F(UnifiedQueriesTest, BoardIdAndTxOverride)
{
    ftm.SetDelayedAnswer(122, 11, Answer(26, {{0, 0}, {1, 7}}));
    UnifiedCalDeviceAttributes attributes{};
    ASSERT_EQ(DLIX_FTM_UNIFIED_CAL_DEVICE_ATTRIBUTES(handle, request.get(), &attributes), 1);
    EXPECT_EQ(attributes.boardId, 7);
    EXPECT_EQ(DlixGetCurrentBoardId(), 7);
    std::vector<std::pair<uint32_t, uint32_t>> props;
    for (uint32_t t = 0; t < 10; ++t)
        props.push_back({t, 100 + t});
    props.push_back({11, 5});
    ftm.SetDelayedAnswer(122, 12, Answer(26, props));
    TxOverrideParams params{};
    EXPECT_EQ(DLIX_FTM_TX_OVERRIDE_PARAMS_QUERY(handle, request.get(), &params), 0);
    // Packed record: compare copies, not references to unaligned members.
    EXPECT_EQ(static_cast<uint32_t>(params.iqGain), 100u);
    EXPECT_EQ(static_cast<int>(params.minDigitalBackoff), 109);
    EXPECT_TRUE(Logged("FTM_TX_OVERRIDE_PARAMS_QUERY(). Unsupported property type 11, "));
}

TEST_F(UnifiedQueriesTest, CalInputDiscreteVccLists)
{
    ftm.SetDelayedAnswer(122, 10, Answer(22, {{9, 1}, {10, 5}, {11, 60}, {5, 3}, {12, 2}, {13, 100}, {13, 200}, {13, 300}}));
    UnifiedCalInputParams params;
    ASSERT_EQ(DLIX_FTM_UNIFIED_CAL_INPUT_PARAMS_INFORMATION(handle, request.get(), &params), 1);
    ASSERT_EQ(params.txPaths.size(), 1u);
    EXPECT_EQ(params.txPaths[0].txRfmDevice, 3);
    EXPECT_EQ(params.txPaths[0].discreteVcc[1], 200);
    EXPECT_EQ(params.powerModes[0].rgiMax, 60u);
}

// Sub-array and HW-connection answers: codes at 14, 18 (version), 22, the
// count at 26 and the properties from 30.
Bytes CodedAnswer(uint32_t version, uint32_t count, const Bytes& properties)
{
    Bytes d(14, 0);
    Put32(d, 3);
    Put32(d, version);
    Put32(d, 4);
    Put32(d, count);
    d.insert(d.end(), properties.begin(), properties.end());
    return d;
}

void Prop(Bytes& b, uint32_t type, uint64_t value)
{
    Put32(b, type);
    Put32(b, static_cast<uint32_t>(value));
    Put32(b, static_cast<uint32_t>(value >> 32));
}

TEST_F(UnifiedQueriesTest, SubArrayGeometry)
{
    Bytes p;
    const std::vector<std::pair<uint32_t, uint64_t>> props{
        {1, 5},  {5, 1},  {6, 0xF},  {7, 10},  {8, 20},  {9, 30},   {10, 40}, {2, 7},  {3, 1},  {4, 9},
        {14, 1}, {15, 2}, {16, 3},   {4, 10},  {2, 8},   {4, 11},   {12, 257}, {11, 100}, {17, 200}, {11, 101},
        {18, 77}, {13, 0}, {1, 6},   {3, 2},   {18, 5}};
    for (const auto& [type, value] : props)
        Prop(p, type, value);
    for (int d = 0; d < 9; ++d) {  // nine devices with a feed each: eight fit
        Prop(p, 2, 20 + d);
        Prop(p, 4, 1);
    }
    const uint32_t count = static_cast<uint32_t>(props.size() + 18);
    ftm.SetDelayedAnswer(122, 6, CodedAnswer(1, count, p));
    auto info = std::make_unique<SubArrayInfo>();
    uint32_t code = 0, second = 0;
    request->count = 1;
    request->entries[0] = {2, 3};
    ASSERT_EQ(DLIX_FTM_UNIFIED_SUB_ARRAY_INFO_QUERY(handle, 0x11, request.get(), &code, &second, info.get()), 1);
    const Bytes r = phone.Requests().back();
    EXPECT_EQ(Bytes(r.begin() + 4, r.begin() + 8), (Bytes{6, 0, 18 + 8 + 12, 0}));
    EXPECT_EQ(Bytes(r.begin() + 18, r.begin() + 26), (Bytes{0x11, 0, 0, 0, 1, 0, 0, 0}));
    EXPECT_EQ(code, 3u);
    EXPECT_EQ(second, 4u);
    EXPECT_EQ(info->count, 2);
    EXPECT_EQ(uint32_t{info->version}, 1u);
    const SubArrayRecord& a = info->subArrays[0];
    EXPECT_EQ(a.id, 5);
    EXPECT_EQ(uint32_t{a.bandMask}, 0xFu);
    EXPECT_EQ(int{a.thetaStop}, 40);
    EXPECT_EQ(a.deviceCount, 2);
    EXPECT_EQ(a.devices[0].antennaGroupId, 1);
    EXPECT_EQ(a.devices[0].feedCount, 2);
    EXPECT_EQ(a.devices[0].feeds[0].z, 3);
    EXPECT_EQ(a.devices[1].feedCount, 1);
    EXPECT_EQ(a.devices[1].feeds[0].pin, 11);
    EXPECT_EQ(a.bandCount, 1);
    EXPECT_EQ(int{a.bands[0].band}, 257);
    EXPECT_EQ(int{a.bands[0].beamCount}, 2);
    // Packed arrays: read through their byte positions.
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&a);
    EXPECT_EQ(bytes[299 + 516] | bytes[299 + 517] << 8, 200);
    EXPECT_EQ(bytes[4411 + 2], 77);
    const SubArrayRecord& b = info->subArrays[1];
    EXPECT_EQ(b.id, 6);
    EXPECT_EQ(b.deviceCount, 8);
    EXPECT_EQ(b.devices[7].deviceId, 27);
    EXPECT_TRUE(Logged("SUB_ARRAY_INFO -> BEAM ID  = 101"));

    ftm.SetDelayedAnswer(122, 6, Bytes(29, 0));
    EXPECT_EQ(DLIX_FTM_UNIFIED_SUB_ARRAY_INFO_QUERY(handle, 0, request.get(), &code, &second, info.get()), 0);
    EXPECT_EQ(DLIX_FTM_UNIFIED_SUB_ARRAY_INFO_QUERY(handle, 0, request.get(), &code, &second, nullptr), 0);
}

TEST_F(UnifiedQueriesTest, HwConnectionVersionZeroEntries)
{
    auto info = std::make_unique<HwConnectionInfo>();
    uint32_t code = 0, second = 0;
    struct Case {
        size_t length;
        bool ok;
        uint8_t entries;
    };
    for (const Case& c : {Case{230, true, 2}, Case{66, true, 0}, Case{100, false, 0}, Case{722 + 82, false, 0}}) {
        SCOPED_TRACE(c.length);
        Bytes d = CodedAnswer(0, 0, {});
        d.resize(c.length, 0x5C);
        ftm.SetDelayedAnswer(122, 5, d);
        *info = HwConnectionInfo{};
        EXPECT_EQ(DLIX_FTM_UNIFIED_HW_CONNECTION_QUERY(handle, 9, request.get(), &code, &second, info.get()), c.ok ? 1 : 0);
        EXPECT_EQ(info->v0Count, c.entries);
        if (c.entries != 0)
            EXPECT_EQ(info->entries[2 * 82 - 1], 0x5C);
    }
    const Bytes r = phone.Requests().back();
    EXPECT_EQ(Bytes(r.begin() + 18, r.begin() + 26), (Bytes{0, 0, 0, 0, 9, 0, 0, 0}));
}

TEST_F(UnifiedQueriesTest, HwConnectionVersionOneProperties)
{
    auto nested = [](uint32_t type, const Bytes& data) {
        Bytes b;
        Put32(b, type);
        Put32(b, static_cast<uint32_t>(data.size()));
        Put32(b, 0);
        b.insert(b.end(), data.begin(), data.end());
        return b;
    };
    Bytes inner;
    for (const Bytes& part : {nested(4, Bytes(40, 0xA4)), nested(4, Bytes(34, 0xB4)), nested(6, Bytes(24, 0x66)),
                              nested(2, nested(7, {1, 2, 3})), nested(9, Bytes(18, 0x99)), nested(8, {0x34, 0x12}),
                              nested(5, Bytes(17, 0x55)), nested(77, {1})})
        inner.insert(inner.end(), part.begin(), part.end());
    Bytes props = nested(1, inner);
    const Bytes ten = nested(10, {0x21, 0x43});
    props.insert(props.end(), ten.begin(), ten.end());
    ftm.SetDelayedAnswer(122, 5, CodedAnswer(1, 2, props));
    auto info = std::make_unique<HwConnectionInfo>();
    uint32_t code = 0, second = 0;
    ASSERT_EQ(DLIX_FTM_UNIFIED_HW_CONNECTION_QUERY(handle, 0, request.get(), &code, &second, info.get()), 1);
    EXPECT_EQ(info->v1Count, 1);
    EXPECT_EQ(uint32_t{info->version}, 1u);
    EXPECT_EQ(int{info->value}, 0x4321);
    const uint8_t* e = info->entries;
    namespace H = HwConnectionEntry;
    uint16_t length = 0;
    std::memcpy(&length, e + H::kLength, 2);
    EXPECT_EQ(length, inner.size());
    EXPECT_EQ(e[H::kSlots4 + 33], 0xA4);  // a longer slot is cut at 34 bytes
    EXPECT_EQ(e[H::kSlots4 + 34], 0xB4);
    EXPECT_EQ(e[H::kSlotCount], 2);      // the type-6 slot follows the last type-4 slot
    EXPECT_EQ(e[H::kSlots6 + 24], 0x66);
    EXPECT_EQ(e[H::kSlots6 + 23], 0);
    EXPECT_EQ(e[H::kSubElementCount], 1);
    EXPECT_EQ(e[H::kSubElements], 15);  // the sub-element's property length
    EXPECT_EQ(e[H::kSubElements + 4], 3);
    EXPECT_EQ(e[H::kSlots9Present], 1);
    EXPECT_EQ(e[H::kSlots9 + 18 + 17], 0x99);
    EXPECT_EQ(e[H::kSlotValues + 2], 0x34);  // type 8 after type 6's 0x00FF
    EXPECT_EQ(e[H::kSlotValues + 3], 0x12);
    EXPECT_EQ(e[H::kSlots5 + 17], 0x55);

    ftm.SetDelayedAnswer(122, 5, CodedAnswer(7, 0, {}));
    EXPECT_EQ(DLIX_FTM_UNIFIED_HW_CONNECTION_QUERY(handle, 0, request.get(), &code, &second, info.get()), 1);
    EXPECT_EQ(uint32_t{info->version}, 7u);
    EXPECT_EQ(info->v1Count, 1);
    EXPECT_TRUE(Logged("FTM_UNIFIED_HW_CONNECTION_QUERY(). Unsupported response payload version."));
}

} // namespace
