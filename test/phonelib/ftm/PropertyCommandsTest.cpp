// Property-list commands: request lengths, RF-debug names and bounded
// response lists.
#include <gtest/gtest.h>

#include <memory>

#include "../diag/FamilyFixture.h"
#include "phone_emulator/FtmEngine.h"
#include "phonelib/ftm/DiagFtmCellular.h"
#include "phonelib/ftm/DlixFtmPropertyApi.h"

#include "phonelib/diag/DiagWireHelpers.h"

namespace {

using Bytes = std::vector<uint8_t>;

using diagwire::Put32;

// Response data after the 10-byte head and 16-bit status: bytes 12..17,
// error code at 18, bytes 22..25, second code at 26, count at 30, properties.
Bytes ResponseData(uint32_t code, uint32_t code2, uint32_t count, uint32_t carried)
{
    Bytes d(6, 0);
    Put32(d, code);
    Put32(d, 0);
    Put32(d, code2);
    Put32(d, count);
    for (uint32_t i = 0; i < carried; ++i) {
        Put32(d, 100 + i);
        Put32(d, i);
        Put32(d, 0);
    }
    return d;
}

class PropertyCommandsTest : public family::PhoneFixture {
protected:
    DiagFtmCellular* Cellular() { return Dlix_ResourceManager::GetDiagFtmCellular(handle); }
    emu::FtmEngine ftm{model};
    std::unique_ptr<FtmPropertyList> request = std::make_unique<FtmPropertyList>();
    std::unique_ptr<FtmPropertyList> response = std::make_unique<FtmPropertyList>();
};

TEST_F(PropertyCommandsTest, RequestLengthsAndEntries)
{
    request->count = 2;
    request->entries[0] = {7, 0x1122334455667788ull};
    request->entries[1] = {8, 9};
    uint32_t code = 0, code2 = 0;
    ASSERT_EQ(DLIX_FTM_RF_TEST_CMD_TX_CONTROL(handle, 1, 2, request.get(), response.get(), &code, &code2), 1);
    Bytes r = phone.Requests().back();
    EXPECT_EQ(r[6] | (r[7] << 8), 54);
    EXPECT_EQ(r[8], 34);
    EXPECT_EQ(Bytes(r.begin() + 26, r.begin() + 42), (Bytes{2, 0, 0, 0, 7, 0, 0, 0, 0x88, 0x77, 0x66, 0x55, 0x44, 0x33, 0x22, 0x11}));
    ASSERT_EQ(DLIX_FTM_RF_TEST_CMD_QUERY_RECOMMENDED_RADIO_ALLOCATION(handle, request.get(), response.get(), &code, &code2), 1);
    r = phone.Requests().back();
    EXPECT_EQ(r[6], 46);
    EXPECT_EQ(r[8], 58);
}

TEST_F(PropertyCommandsTest, RfDebugNamesAndShortResponses)
{
    EXPECT_EQ(DiagFtmCellular::RfDebugCommandId("TX_MEASURE"), 6);
    EXPECT_EQ(DiagFtmCellular::RfDebugCommandId("TX_MEASURES"), 0xFFFF);
    ftm.SetAnswer(123, 6, {true, 0, ResponseData(3, 4, 2, 2)});
    uint32_t code = 0, code2 = 0;
    ASSERT_EQ(DLIX_FTM_RF_DEBUG_CMD_TX_MEASURE(handle, 0, request.get(), response.get(), &code, &code2), 1);
    EXPECT_EQ(phone.Requests().back()[4], 6);
    EXPECT_EQ(code, 3u);
    EXPECT_EQ(code2, 4u);
    ASSERT_EQ(response->count, 2u);
    EXPECT_EQ(response->entries[1].type, 101u);
    ftm.SetAnswer(123, 1, {true, 0, ResponseData(3, 4, 2, 2)});
    response = std::make_unique<FtmPropertyList>();
    ASSERT_TRUE(Cellular()->RfDebugCommand(0, "RADIO_CONFIG", request.get(), response.get(), &code, &code2));
    EXPECT_EQ(response->count, 2u);
    EXPECT_EQ(response->entries[0].type, 0u);  // counted, not copied
    ftm.SetAnswer(123, 2, {true, 0, Bytes(16, 0x01)});  // a 28-byte response
    ASSERT_TRUE(Cellular()->RfDebugCommand(0, "TX_OVERRIDE", request.get(), response.get(), &code, &code2));
    EXPECT_EQ(code, 0x01010101u);
    EXPECT_EQ(code2, 0u);
    EXPECT_EQ(response->count, 0u);
    EXPECT_TRUE(Logged("DLIX_FTM_RF_DEBUG_CMD_TX_OVERRIDE (iFTM_Error_Code=16843009)"));
}

TEST_F(PropertyCommandsTest, ResponseListsAreBoundedByTheResponse)
{
    // The phone announces 200 properties and carries 3.
    ftm.SetAnswer(105, 4, {true, 0, ResponseData(0, 0, 200, 3)});
    uint32_t code = 1, code2 = 1;
    ASSERT_EQ(DLIX_FTM_RF_TEST_CMD_QUERY_RECOMMENDED_RADIO_ALLOCATION(handle, request.get(), response.get(), &code, &code2), 1);
    EXPECT_EQ(response->count, 3u);
    EXPECT_EQ(response->entries[2].type, 102u);
    EXPECT_EQ(code, 0u);
}

} // namespace
