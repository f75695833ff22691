// The family entry points: a handle that names no context does nothing;
// call lines go to the handle's text log.
#include "FamilyFixture.h"

using namespace family;

namespace {

class FamilyEntryPoints : public PhoneFixture {};

} // namespace

TEST(FamilyEntryPointsWithoutContext, EveryEntryFails)
{
    DLIX_HANDLE none = reinterpret_cast<DLIX_HANDLE>(0x1234);
    uint8_t buffer[256] = {};
    uint16_t status16 = 0, ids[1] = {1};
    uint8_t status8 = 0;
    int size = 10;
    int32_t a = 0, b = 0, c = 0;
    int64_t used = 0, freeBytes = 0;
    uint32_t mode = 0;
    char text[256] = {}, text2[256] = {};
    const unsigned char results[] = {
        DLIX_DIAG_SetPhoneLoggingState(none, 1),
        DLIX_DIAG_AddExtendedLogCode(none, 1, 0x1000),
        DLIX_DIAG_AddExtendedLogCodes(none, 1, ids, 1),
        DLIX_DIAG_ClearAllLogCodes(none, 1),
        DLIX_DIAG_SetEventMaskBit(none, 1, 1),
        DLIX_DIAG_SetEntireEventMaskState(none, 1),
        DLIX_DIAG_SetEventMaskBits(none, ids, 1, 1),
        DLIX_DIAG_EventReportControl(none, 1),
        DLIX_DIAG_SetMessageFilter(none, 1, 1),
        DLIX_DIAG_SetAllMessageFilter(none, 1),
        DLIX_DIAG_CONTROL_F(none, 3),
        DLIX_GetPhoneOperatingMode(none, &mode),
        DLIX_ChangeFTM_BootMode(none, 1, 0),
        DLIX_DIAG_HS_KEY_F(none, 1, 0),
        DLIX_DIAG_EXT_BUILD_ID_F(none, &a, &b, text, text2),
        DLIX_DIAG_TOOLSDIAG_EXT_MOBILE_ID(none, &a, &b, &c),
        DLIX_DIAG_NV_READ_F(none, 1, buffer, 4, &status16),
        DLIX_DIAG_NV_READ_EXT_F(none, 1, buffer, 0, 4, &status16),
        DLIX_DIAG_NV_WRITE_F(none, 1, buffer, 4, &status16),
        DLIX_DIAG_NV_WRITE_EXT_F(none, 1, buffer, 0, 4, &status16),
        DLIX_DIAG_NV_WRITE_SetBatchMode(none, 1),
        DLIX_DIAG_NV_WRITE_FlushBatchQueue(none, &status16, &status16, &status8),
        DLIX_SPC(none, buffer, &status8),
        DLIX_ConfigureEfs2CallBacks(none, nullptr, nullptr),
        DLIX_EfsDirectory(none, "/"),
        DLIX_EfsWrite(none, "a", "/a"),
        DLIX_EfsPutItemFromMem(none, buffer, "/a", 4),
        DLIX_EfsRead(none, "/a", "a"),
        DLIX_EfsDelete(none, "/a"),
        DLIX_EfsDelTreee(none, "/a"),
        DLIX_EfsMkDir(none, "/a"),
        DLIX_EfsRmDir(none, "/a"),
        DLIX_EFS2_SyncWithWait(none, "/", 10, &status8),
        DLIX_EFS2_GetGroupInfo(none, "/", &used, &freeBytes),
        DLIX_Efs2ReadToMemoryBuffer(none, buffer, &size, "/a"),
        DLIX_FTM_SEQ_ADD_WAIT(none, 10, &status16),
        DLIX_FTM_SEQ_ADD_TIMING_MARKER(none, &status16),
        DLIX_FTM_SEQ_Resize_Command_Buffer(none, 100),
        DLIX_FTM_SEQ_EXECUTE_QUEUE(none, &status16, &status8),
        DLIX_FTM_SEQ_CLEAR_QUEUE(none, &status16),
        DLIX_FTM_SEQ_ActivateBatchMode(none),
        DLIX_FTM_SEQ_DeactivateBatchMode(none),
        DLIX_FTM_SEQ_SetSequencerMode(none, 1),
    };
    for (size_t i = 0; i < sizeof results; ++i)
        EXPECT_EQ(results[i], 0) << "entry " << i;
}

TEST_F(FamilyEntryPoints, CallLinesInTheTextLog)
{
    const uint8_t data[2] = {0x2A, 1};
    uint16_t status = 0;
    ASSERT_EQ(DLIX_DIAG_NV_WRITE_F(handle, 71, data, 2, &status), 1);
    ASSERT_EQ(DLIX_DIAG_AddExtendedLogCode(handle, 1, 0x117C), 1);
    const uint16_t ids[] = {12, 13};
    ASSERT_EQ(DLIX_DIAG_SetEventMaskBits(handle, ids, 2, 1), 1);
    uint8_t buffer[64];
    int size = sizeof buffer;
    model.SetFile("/f", Bytes(5, 1));
    ASSERT_EQ(DLIX_Efs2ReadToMemoryBuffer(handle, buffer, &size, "/f"), 1);
    uint16_t lastError = 0, total = 0;
    uint8_t item = 0;
    ASSERT_EQ(DLIX_DIAG_NV_WRITE_FlushBatchQueue(handle, &lastError, &total, &item), 1);
    for (const char* line : {"DLIX_DIAG_NV_WRITE_F( iItemID = 71 , pItemData[0] = 42, iLength = 2 )",
                             "DLIX_DIAG_AddExtendedLogCode( iEquipmentID = 1, iLogCode = 0x117C )",
                             "DLIX_DIAG_SetEventMaskBits( aiMaskID_List[0] = 12, iMaskID_ListSize = 2, bMaskState = 1 )",
                             "DLIX_Efs2ReadToMemoryBuffer( dataBufferSize = 64, sEFS_File = /f )",
                             "DIAG_NV_WRITE_FlushBatchQueue( piLastErrorNvId = 65535, piLastTotalStatus = 0, piLastItemStatus = 0"})
        EXPECT_TRUE(Logged(line)) << line;
}
