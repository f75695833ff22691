// Log codes, event masks, message filters and FTM logs against the emulated
// phone's masks.
#include "FamilyFixture.h"

#include <chrono>
#include <thread>

#include "phonelib/diag/CDlixEventListener.h"
#include "phonelib/diag/DiagPacketQueue.h"
#include "platform/Clock.h"

using namespace family;

namespace {

class LogMasks : public PhoneFixture {
protected:
    // Requests of the extended log mask with the given operation.
    std::vector<Bytes> MaskRequests(uint8_t operation)
    {
        std::vector<Bytes> out;
        for (const Bytes& r : phone.Requests())
            if (r.size() >= 8 && r[0] == 115 && r[4] == operation)
                out.push_back(r);
        return out;
    }
};

} // namespace

TEST_F(LogMasks, EnablingReadsRangeAndCurrentMaskThenSetsExactMask)
{
    Client()->SetExactLogMaskSize(1);
    ASSERT_EQ(DLIX_DIAG_AddExtendedLogCode(handle, 1, 0x117C), 1);
    EXPECT_TRUE(model.IsLogCodeEnabled(0x117C));
    // range 0x17F: 48 mask bytes; the current mask is asked with 56 bytes of room
    const auto sets = MaskRequests(3);
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(sets[0].size(), 8u + 8u + 48u);
    EXPECT_EQ(sets[0][16 + 47], 0x10);  // bit 0x17C = byte 47, bit 4
    EXPECT_TRUE(Client()->GetListener()->GetPhoneLoggingState());

    // enabling it again changes nothing: no set, logging still turned on
    Client()->SetPhoneLoggingState(false);
    ASSERT_EQ(DLIX_DIAG_AddExtendedLogCode(handle, 1, 0x117C), 1);
    EXPECT_EQ(MaskRequests(3).size(), 1u);
    EXPECT_TRUE(Logged("The log mask hasn't changed, so no Set Logging Mask operation will be executed"));
    EXPECT_TRUE(Client()->GetListener()->GetPhoneLoggingState());
}

TEST_F(LogMasks, FullSizeMaskByDefault)
{
    const uint16_t codes[] = {0x1001, 0x1005, 0x2F00};
    ASSERT_EQ(DLIX_DIAG_AddExtendedLogCodes(handle, 1, codes, 3), 1);
    const auto sets = MaskRequests(3);
    ASSERT_EQ(sets.size(), 1u);
    ASSERT_EQ(sets[0].size(), 8u + 520u);
    EXPECT_EQ(sets[0][12] | (sets[0][13] << 8), 4095);
    EXPECT_EQ(sets[0][16], 0x22);  // bits 1 and 5
    EXPECT_TRUE(model.IsLogCodeEnabled(0x1001));
    EXPECT_TRUE(model.IsLogCodeEnabled(0x1005));
    EXPECT_FALSE(model.IsLogCodeEnabled(0x2F00));  // another equipment's code
}

TEST_F(LogMasks, LastItemOfTheRangeFitsTheMask)
{
    // range 0x100: items 0..256 need 33 bytes, not 32
    model.SetLogRange(2, 0x100);
    Client()->SetExactLogMaskSize(1);
    ASSERT_EQ(DLIX_DIAG_AddExtendedLogCode(handle, 2, 0x2100), 1);
    EXPECT_TRUE(model.IsLogCodeEnabled(0x2100));
    const auto sets = MaskRequests(3);
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(sets[0].size(), 16u + 33u);
}

TEST_F(LogMasks, RangesBeyondTheMaskBufferAreRefused)
{
    model.SetLogRange(4, 5000);
    EXPECT_EQ(DLIX_DIAG_AddExtendedLogCode(handle, 4, 0x4001), 0);
    EXPECT_TRUE(MaskRequests(3).empty());
    EXPECT_TRUE(MaskRequests(4).empty());
}

TEST_F(LogMasks, DisablingOnlyWhatTheTestEnabled)
{
    // a code enabled by someone else is left alone
    ASSERT_EQ(DLIX_DIAG_AddExtendedLogCode(handle, 1, 0x1010), 1);
    const size_t setsBefore = MaskRequests(3).size();
    ASSERT_TRUE(Client()->DIAG_ModifyExtendedLogCodes(1, std::vector<uint16_t>{0x1010}.data(), 1, false));
    EXPECT_EQ(MaskRequests(3).size(), setsBefore + 1);  // the test enabled it: disabled
    EXPECT_FALSE(model.IsLogCodeEnabled(0x1010));
    EXPECT_EQ(Client()->EnabledLogCodes().count(0x1010), 0u);

    // already on at the phone (set by someone else): enabling does not make it the test's
    const uint16_t other = 0x1020;
    Bytes raw(8 + 512, 0);
    raw[0] = 1;
    raw[4] = 0xFF;
    raw[5] = 0x0F;
    raw[8 + 4] = 0x01;  // bit 0x20
    uint16_t rawSize = static_cast<uint16_t>(raw.size());
    ASSERT_TRUE(Client()->DIAG_SetExtendedLogMask(3, raw.data(), &rawSize));
    ASSERT_TRUE(model.IsLogCodeEnabled(other));
    ASSERT_TRUE(Client()->DIAG_ModifyExtendedLogCodes(1, &other, 1, true));  // no change: entry false
    const size_t sets = MaskRequests(3).size();
    const size_t gets = MaskRequests(4).size();
    EXPECT_TRUE(Client()->DIAG_ModifyExtendedLogCodes(1, &other, 1, false));
    EXPECT_EQ(MaskRequests(3).size(), sets);
    EXPECT_EQ(MaskRequests(4).size(), gets);
    EXPECT_TRUE(Logged("The log mask wasn't enabled by the test, so modify Logging Mask operation will not be executed"));
    EXPECT_TRUE(model.IsLogCodeEnabled(other));
}

TEST_F(LogMasks, ClearAllAndRangeFailure)
{
    ASSERT_EQ(DLIX_DIAG_AddExtendedLogCode(handle, 1, 0x1050), 1);
    ASSERT_EQ(DLIX_DIAG_ClearAllLogCodes(handle, 1), 1);
    EXPECT_FALSE(model.IsLogCodeEnabled(0x1050));

    phone.ReplyWithError(115, 19);
    EXPECT_EQ(DLIX_DIAG_AddExtendedLogCode(handle, 1, 0x1051), 0);
    EXPECT_TRUE(Logged("DIAG_ModifyExtendedLogCodes() -- failed to get log range"));
}

TEST_F(LogMasks, CurrentMaskReadIsRequiredAndAnotherEquipmentsMaskCountsAsZero)
{
    ASSERT_EQ(DLIX_DIAG_AddExtendedLogCode(handle, 1, 0x1001), 1);
    const int sets = model.LogMaskSets();
    Bytes range{115, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0};
    for (uint32_t last : {0x3FFu, 0x17Fu, 0x2FFu, 0u, 0x7FFu, 0u, 0u, 0u, 0u, 0u, 0u, 0u, 0u, 0u, 0u, 0u})
        for (int i = 0; i < 4; ++i)
            range.push_back(static_cast<uint8_t>(last >> (8 * i)));

    // the current mask cannot be read: nothing is set, enabled codes stay
    phone.QueueReplies(115, {{range}});
    phone.QueueReplies(115, {{emu::PhoneEmulator::ErrorReply(20, Bytes{115, 0, 0, 0, 4, 0, 0, 0, 1, 0, 0, 0})}});
    EXPECT_EQ(DLIX_DIAG_AddExtendedLogCode(handle, 1, 0x1010), 0);
    EXPECT_EQ(model.LogMaskSets(), sets);
    EXPECT_TRUE(model.IsLogCodeEnabled(0x1001));
    EXPECT_FALSE(model.IsLogCodeEnabled(0x1010));

    // a mask answered for another equipment id counts as all zero
    Bytes other{115, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0x7F, 0x01, 0, 0};
    other.resize(other.size() + 48, 0xFF);
    phone.QueueReplies(115, {{range}});
    phone.QueueReplies(115, {{other}});
    EXPECT_EQ(DLIX_DIAG_AddExtendedLogCode(handle, 1, 0x1010), 1);
    EXPECT_TRUE(Logged("DIAG_ModifyExtendedLogCodes: Error fetching current log mask"));
    EXPECT_TRUE(model.IsLogCodeEnabled(0x1010));
    EXPECT_FALSE(model.IsLogCodeEnabled(0x1001));
}

TEST_F(LogMasks, EventMaskBitsAllOnAndErrors)
{
    const uint16_t ids[] = {3, 9, 999};
    ASSERT_EQ(DLIX_DIAG_SetEventMaskBits(handle, ids, 3, 1), 1);
    Bytes mask = model.EventMask();
    EXPECT_EQ(mask[0], 0x08);
    EXPECT_EQ(mask[1], 0x02);
    EXPECT_EQ(mask[124], 0x80);
    ASSERT_EQ(DLIX_DIAG_SetEventMaskBit(handle, 9, 0), 1);
    EXPECT_EQ(model.EventMask()[1], 0x00);

    // 1000 bits: 125 bytes of 0xFF
    ASSERT_EQ(DLIX_DIAG_SetEntireEventMaskState(handle, 1), 1);
    EXPECT_EQ(model.EventMask(), Bytes(125, 0xFF));
    const Bytes last = phone.Requests().back();
    EXPECT_EQ(last.size(), 6u + 125u);
    ASSERT_EQ(DLIX_DIAG_SetEntireEventMaskState(handle, 0), 1);
    EXPECT_EQ(model.EventMask(), Bytes(125, 0));

    // an error code in the get response fails the change
    phone.QueueReplies(129, {{Bytes{129, 3, 0, 0, 0, 0}}});
    EXPECT_EQ(DLIX_DIAG_SetEventMaskBit(handle, 1, 1), 0);
    EXPECT_TRUE(Logged("DIAG_EVENT_MASK_GET_F() -- Error code 3 fails"));
    // a bit count beyond the 4096-bit buffer is refused
    phone.QueueReplies(129, {{Bytes{129, 0, 0, 0, 0x00, 0x20}}});
    EXPECT_EQ(DLIX_DIAG_SetEventMaskBit(handle, 1, 1), 0);
}

TEST_F(LogMasks, EventReportingAndMessageFilters)
{
    ASSERT_EQ(DLIX_DIAG_EventReportControl(handle, 1), 1);
    EXPECT_EQ(model.EventReporting(), 1);
    ASSERT_EQ(DLIX_DIAG_SetMessageFilter(handle, 23, 0x1F), 1);
    ASSERT_EQ(DLIX_DIAG_SetAllMessageFilter(handle, 0x4), 1);
    const auto filters = model.MessageFilters();
    EXPECT_EQ(filters.at(23), 0x1Fu);
    EXPECT_EQ(filters.at(0xFFFF), 0x4u);
    EXPECT_EQ(CountRequests({125, 4, 23, 0, 23, 0, 0, 0, 0x1F, 0, 0, 0}), 1u);
    EXPECT_EQ(CountRequests({125, 5, 0, 0, 4, 0, 0, 0}), 1u);
}

TEST_F(LogMasks, FtmLogStartWaitAndStop)
{
    Diag_FTM* client = Client();
    ASSERT_TRUE(client->FTM_LOG_StartFTM_Log(0x1A, 50));
    EXPECT_TRUE(model.IsFtmLogEnabled(0x1A));
    EXPECT_TRUE(model.IsLogCodeEnabled(0x117C));
    EXPECT_TRUE(Logged("DLIX_FTM_LOG_StartFTM_Log() - completed"));

    // another FTM log first, then the awaited one
    std::thread sender([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        model.EmitFtmLog(0x1A, Bytes{1, 2, 3, 4});
    });
    ASSERT_TRUE(client->FTM_LOG_ENABLE(0x1B, 10, 1));
    ASSERT_TRUE(model.EmitFtmLog(0x1B, Bytes{9, 9}));
    std::vector<uint8_t> buffer(DiagPacketRecord::kMaxData);
    uint16_t size = 0;
    const bool found = client->FTM_LOG_WaitForNextLog(0x1A, buffer.data(), &size, 3000);
    sender.join();
    ASSERT_TRUE(found);
    // payload from byte 16 of the log packet: log code, data, frame-check bytes
    ASSERT_GE(size, 6);
    EXPECT_EQ((Bytes(buffer.begin(), buffer.begin() + 6)), (Bytes{0x1A, 0, 1, 2, 3, 4}));
    EXPECT_TRUE(Logged("DLIX_FTM_LOG_WaitForNextLog( ) -- Log code found: YES"));

    ASSERT_TRUE(client->FTM_LOG_StopFTM_Log(0x1A));
    EXPECT_FALSE(model.IsFtmLogEnabled(0x1A));
    EXPECT_FALSE(client->GetListener()->GetPhoneLoggingState());
}

TEST_F(LogMasks, FtmLogWaitTimesOutOnAQuietPhoneAndAnyCodeLogMatches)
{
    Diag_FTM* client = Client();
    std::vector<uint8_t> buffer(DiagPacketRecord::kMaxData);
    uint16_t size = 9;
    {
        platform::ManualClock clock(0);
        platform::ScopedClock scoped(clock);
        EXPECT_FALSE(client->FTM_LOG_WaitForNextLog(0x1A, buffer.data(), &size, 500));
        // an empty queue is waited on until the time-out, not left at once
        EXPECT_GE(clock.TotalSlept(), 500);
    }
    EXPECT_EQ(size, 0);
    EXPECT_TRUE(Logged("DLIX_FTM_LOG_WaitForNextLog( ) -- Log code found: NO"));

    client->SetPhoneLoggingState(true);
    // a 0x1366 log of 38 bytes (40 with the frame-check bytes) gives 27 bytes
    phone.SendUnsolicited(emu::PhoneEmulator::LogPacket(0x1366, Bytes(22, 0x5A)));
    ASSERT_TRUE(client->FTM_LOG_WaitForNextLog(0x33, buffer.data(), &size, 3000));
    EXPECT_EQ(size, 27);
    EXPECT_EQ(buffer[0], 0x66);
    EXPECT_EQ(buffer[1], 0x13);
    EXPECT_EQ(buffer[2], 255);
    EXPECT_EQ(buffer[3], 0x5A);
}
