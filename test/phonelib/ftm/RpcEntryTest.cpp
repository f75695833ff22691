// Remote procedure call entry points: the error-text conventions and one call.
#include <gtest/gtest.h>

#include "../diag/FamilyFixture.h"
#include "phonelib/ftm/DlixFtmApi.h"

namespace {

class RpcEntryTest : public family::PhoneFixture {};

TEST_F(RpcEntryTest, ErrorTextsAndAnswer)
{
    std::string text;
    uint8_t buffer[64] = {};
    uint16_t size = sizeof buffer;
    int dummy = 0;
    EXPECT_EQ(DLIX_FTM_RPC_ExecuteSingleResponse(&dummy, 1, nullptr, 0, 100, buffer, buffer, &size, &text), 0);
    EXPECT_EQ(text, "DiagFtmCellular object was NULL");
    EXPECT_EQ(DLIX_FTM_RPC_ExecuteSingleResponse(handle, 1, nullptr, 0, 100, buffer, buffer, nullptr, &text), 0);
    EXPECT_EQ(text, "Invalid NULL output param was passed");
    EXPECT_EQ(DLIX_FTM_RPC_ExecuteSingleResponse(handle, 1, nullptr, 0, 100, nullptr, buffer, &size, nullptr), 0);
    model.SetRpc(7, {{0, {1, 2, 3}}});
    size = sizeof buffer;
    EXPECT_EQ(DLIX_FTM_RPC_ExecuteSingleResponse(handle, 7, nullptr, 0, 2000, buffer, buffer, &size, &text), 1) << text;
    EXPECT_EQ(DLIX_DEVUD_NV_Manager_V2_Load_XZBK(handle, "x.xzbk"), 0);
    EXPECT_TRUE(Logged("the NV manager V2 is not available in this build yet"));
}

} // namespace
