// The handler object without a station: capability names, unsupported RF
// modes, the lowest-bit index, and the "not available yet" answers of the
// operations this build does not have.
#include <gtest/gtest.h>

#include "base/CApplicationException.h"
#include "sweep/handler/CESCMeasHandler.h"

namespace {
namespace detail_HandlerObjectTest {

TEST(HandlerObject, CapabilityNamesAndUnsupportedModes)
{
    CESCMeasHandler handler(nullptr, nullptr);
    TE_Capabilities c;
    c.featureFlags1to4[0] = 1;
    c.featureFlags1to4[1] = 0;
    c.featureFlags1to4[2] = 1;
    c.value1 = 1500;
    c.byteTable = {35, 54};
    handler.SetTesterCapabilities(c);
    EXPECT_EQ(handler.TxRxSweepSupported(), 1);
    EXPECT_EQ(handler.DeviceSwitchInSweep(), 0);
    EXPECT_EQ(handler.LevelChangeInSweep(), 1);
    EXPECT_EQ(handler.MaxSweepSegments(), 1500u);
    EXPECT_TRUE(handler.IsRFModeUnsupported(54));
    EXPECT_FALSE(handler.IsRFModeUnsupported(55));
}

TEST(HandlerObject, BitMaskToIndexTakesTheLowestSetBit)
{
    CESCMeasHandler handler(nullptr, nullptr);
    const struct {
        uint16_t mask;
        uint16_t index;
    } cases[] = {{0, 0}, {1, 0}, {0x8000, 15}, {0x0C, 2}, {0xFFFF, 0}};
    for (const auto& c : cases) {
        uint16_t index = 99;
        handler.BitMaskToIndex(c.mask, index);
        EXPECT_EQ(index, c.index) << c.mask;
    }
}

TEST(HandlerObject, SerialRxOperationsRejectASweepIndexOutsideTheRun)
{
    CESCMeasHandler handler(nullptr, nullptr);
    CESCParams params;
    for (auto operation : {&CESCMeasHandler::Serial_ESC_Rx_Measurements, &CESCMeasHandler::Serial_Rx_Measurements}) {
        try {
            (handler.*operation)(params, 0);
            ADD_FAILURE() << "no exception";
        } catch (CApplicationException& e) {
            EXPECT_EQ(e.GetMessageText(), "Invalid Sweep Index 0");
        }
    }
}

} // namespace detail_HandlerObjectTest
} // namespace
