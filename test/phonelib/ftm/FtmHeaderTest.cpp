// FTM request headers, mode-id names and the command-code switch through the
// entry points, against the emulated phone.
#include <gtest/gtest.h>

#include "phonelib/ftm/DiagFtmCellular.h"
#include "phonelib/ftm/DlixFtmApi.h"
#include "phonelib/ftm/TRUX_CalDataManager_Exception.h"
#include "phonelib/diag/DataLogFileHandler.h"
#include "../diag/FamilyFixture.h"

namespace {

using family::Bytes;

class FtmHeaderTest : public family::PhoneFixture {
protected:
    DiagFtmCellular* Cellular() { return Dlix_ResourceManager::GetDiagFtmCellular(handle); }
    Bytes Request()
    {
        DiagPacketBuffer& p = Cellular()->Packet();
        return Bytes(p.request, p.request + p.requestLength);
    }
};

TEST_F(FtmHeaderTest, CurrentModeHeaderFollowsCommandCode)
{
    ASSERT_EQ(DLIX_FTM_SET_MODE_ID(handle, 29), 1);
    EXPECT_EQ(Request(), (Bytes{0x4B, 0x0B, 0x1D, 0x00}));
    ASSERT_EQ(DLIX_FTM_SET_COMMAND_CODE(handle, 128), 1);
    Cellular()->FormatFTMHeader();
    EXPECT_EQ(Request(), (Bytes{0x80, 0x77, 0x00, 0x00, 0x00}));
    EXPECT_EQ(DLIX_FTM_SET_COMMAND_CODE(handle, 60), 0);
    EXPECT_EQ(Client()->GetFtmCommandCode(), 128);
    ASSERT_EQ(DLIX_FTM_SET_COMMAND_CODE(handle, 75), 1);
}

TEST_F(FtmHeaderTest, DiversityModeIds)
{
    struct Case {
        uint16_t current;
        uint16_t sent;
    };
    for (const Case c : {Case{50, 49}, Case{49, 49}, Case{2, 58}, Case{103, 101}, Case{101, 101}, Case{29, 35}, Case{0, 3},
                         Case{36, 0}}) {
        ASSERT_EQ(DLIX_FTM_SET_MODE_ID(handle, c.current), 1);
        Cellular()->FormatDiversityFTMHeader();
        EXPECT_EQ(Request(), (Bytes{0x4B, 0x0B, static_cast<uint8_t>(c.sent), static_cast<uint8_t>(c.sent >> 8)})) << c.current;
    }
    EXPECT_TRUE(Logged("FormatDiversityFTMHeader() -- system mode is not WCDMA or CDMA. Using cdma2000 as default"));
}

TEST_F(FtmHeaderTest, SetModeIdLogsFirstMatchingNameAndSendsNothing)
{
    const size_t before = phone.RequestCount();
    EXPECT_EQ(DLIX_FTM_SET_MODE_ID(handle, 2), 1);
    EXPECT_EQ(DLIX_FTM_SET_MODE_ID(handle, 5), 1);
    EXPECT_EQ(DLIX_FTM_SET_MODE_ID(handle, 32768), 1);
    EXPECT_TRUE(Logged("DLIX_FTM_SET_MODE_ID( eModeId = 2(FTM_MODE_ID_GSM) )"));
    EXPECT_TRUE(Logged("DLIX_FTM_SET_MODE_ID( eModeId = 5 )\n") || Logged("DLIX_FTM_SET_MODE_ID( eModeId = 5 )"));
    EXPECT_TRUE(Logged("DLIX_FTM_SET_MODE_ID( eModeId = 32768(FTM_MODE_ID_PRODUCTION) )"));
    EXPECT_EQ(phone.RequestCount(), before);
}

TEST_F(FtmHeaderTest, ConstructionSetsTimeOuts)
{
    ASSERT_NE(Cellular(), nullptr);
    EXPECT_EQ(Client()->GetTimeOut(3), 3000);
    EXPECT_EQ(Client()->GetTimeOut(6), 10000);
    EXPECT_EQ(Client()->GetTimeOut(14), 100);
    EXPECT_EQ(Cellular()->RfMode(), 9);
    EXPECT_EQ(Cellular()->MaxTransferSize(), 3800);
}

TEST_F(FtmHeaderTest, RaisedTimeOutIsRestored)
{
    {
        ScopedFtmTimeout raised(Client(), 0, 5000);
        EXPECT_EQ(Client()->GetTimeOut(0), 5000);
    }
    EXPECT_EQ(Client()->GetTimeOut(0), 400);
    try {
        ScopedFtmTimeout raised(Client(), 0, 7000);
        throw 1;
    } catch (int) {
    }
    EXPECT_EQ(Client()->GetTimeOut(0), 400);
}

TEST_F(FtmHeaderTest, CheckedSendComparesHeaderRawSendDoesNot)
{
    // Answer FTM requests of mode 20 with a mismatching mode id.
    phone.QueueReplies(75, {emu::Reply{Bytes{75, 11, 21, 0, 0, 0}}, emu::Reply{Bytes{75, 11, 21, 0, 0, 0}}});
    Cellular()->FormatRfCommonHeader(1, 0, 0);
    EXPECT_FALSE(Cellular()->SendChecked());
    EXPECT_TRUE(Logged("FTM Command response packet header did not match"));
    Cellular()->FormatRfCommonHeader(1, 0, 0);
    EXPECT_TRUE(Cellular()->SendRaw());
}

TEST(FtmEntryPoints, UnresolvedHandleReturnsZero)
{
    int dummy = 0;
    DLIX_HANDLE bogus = &dummy;
    EXPECT_EQ(DLIX_FTM_SET_MODE_ID(bogus, 2), 0);
    EXPECT_EQ(DLIX_FTM_SET_COMMAND_CODE(bogus, 75), 0);
    EXPECT_EQ(DLIX_FTM_CFG_AND_EXEC_ESC_SWEEP(bogus, nullptr, 1, 0, 0), 0);
    uint64_t code = 7;
    uint16_t segment = 9;
    EXPECT_EQ(DLIX_FTM_GET_ESC_SWEEP_RESULTS(bogus, nullptr, 0, &code, &segment), 0);
    EXPECT_EQ(code, 7u);
    EXPECT_EQ(segment, 9u);
}

TEST(CalDataManagerException, MessageIsCutAndCopiedBounded)
{
    const std::string longText(400, 'x');
    TRUX_CalDataManager_Exception e("%s", longText.c_str());
    EXPECT_EQ(std::string(e.what()).size(), 255u);
    char big[1000];
    e.GetMessage(big, sizeof big);
    EXPECT_EQ(std::string(big).size(), 255u);
    TRUX_CalDataManager_Exception small("value %d", 12345);
    char four[4];
    EXPECT_EQ(small.GetMessage(four, sizeof four), 1);
    EXPECT_STREQ(four, "val");
}

} // namespace
