// Unified property-list queries answered through delayed responses.
#include <gtest/gtest.h>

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

} // namespace
