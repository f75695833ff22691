// FTM sequencers: the phone's own (embedded) sequencer through the diag
// client, and the PC-side engine, against the emulated phone.
#include "FamilyFixture.h"

#include "phonelib/diag/CDlixEventListener.h"
#include "phonelib/diag/FtmSequencer.h"
#include "platform/Clock.h"

using namespace family;

namespace {

class Sequencer : public PhoneFixture {
protected:
    // An FTM command of mode 0x30 with n bytes in all.
    void BuildCommand(DiagPacketBuffer& p, uint16_t n, uint8_t tag)
    {
        Client()->BuildFtmHeader(p, 0x30);
        while (p.requestLength < n)
            p.PushByte(tag);
    }
    Bytes SequencerRequest(uint16_t command, const Bytes& data = {})
    {
        Bytes b(10 + data.size(), 0);
        const uint8_t header[10] = {75, 11, 37, 0, static_cast<uint8_t>(command), static_cast<uint8_t>(command >> 8), 0, 0, 12, 0};
        std::copy(header, header + 10, b.begin());
        std::copy(data.begin(), data.end(), b.begin() + 10);
        return b;
    }
    int Engine(const Bytes& request, FtmSequencerResponse* response = nullptr)
    {
        FtmSequencerResponse local;
        return FTM_Sequencer_ProcessClientRequestPacket(handle, static_cast<uint32_t>(request.size()), request.data(),
                                                        response != nullptr ? response : &local);
    }
    // A queue-commands request holding the given FTM commands with their ids.
    static Bytes QueueCommands(const std::vector<std::pair<int32_t, Bytes>>& commands)
    {
        Bytes b;
        for (uint8_t x : {75, 11, 37, 0, 0, 0, 0, 0, 12, 0})
            b.push_back(x);
        b.push_back(static_cast<uint8_t>(commands.size()));
        b.push_back(0);
        for (const auto& c : commands) {
            b.push_back(static_cast<uint8_t>(c.second.size()));
            b.push_back(static_cast<uint8_t>(c.second.size() >> 8));
            for (int i = 0; i < 4; ++i)
                b.push_back(static_cast<uint8_t>(static_cast<uint32_t>(c.first) >> (8 * i)));
            for (uint8_t x : c.second)
                b.push_back(x);
        }
        b[6] = static_cast<uint8_t>(b.size());
        b[7] = static_cast<uint8_t>(b.size() >> 8);
        return b;
    }
    static uint32_t Le32At(const std::vector<uint8_t>& b, size_t at)
    {
        return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
    }
};

} // namespace

TEST_F(Sequencer, EmbeddedSequenceFillsResponseEntries)
{
    Diag_FTM* client = Client();
    ASSERT_EQ(DLIX_FTM_SEQ_SetSequencerMode(handle, 0), 1);
    ASSERT_EQ(DLIX_FTM_SEQ_ActivateBatchMode(handle), 1);
    EXPECT_TRUE(model.IsFtmLogEnabled(17));
    EXPECT_TRUE(model.IsLogCodeEnabled(0x117C));

    const size_t before = phone.RequestCount();
    uint8_t tags[3] = {};
    for (uint8_t i = 0; i < 3; ++i) {
        DiagPacketBuffer p;
        BuildCommand(p, 12, static_cast<uint8_t>(0xA0 + i));
        int32_t id = -5;
        ASSERT_TRUE(client->SendFtmPacketSequenced(p, &id));
        EXPECT_EQ(id, i);
        // the echoed command's byte 5 and the phone's appended status
        ASSERT_TRUE(client->AddSequenceResponseEntry1(id, 5, &tags[i]));
    }
    uint16_t error = 9;
    ASSERT_EQ(DLIX_FTM_SEQ_ADD_WAIT(handle, 1500, &error), 1);
    EXPECT_EQ(error, 0);
    ASSERT_EQ(DLIX_FTM_SEQ_ADD_TIMING_MARKER(handle, &error), 1);
    uint16_t status16 = 0xFFFF;
    ASSERT_TRUE(client->AddSequenceResponseEntry2(2, 12, &status16));
    EXPECT_EQ(phone.RequestCount(), before);  // all queued in the client

    uint8_t completed = 9;
    ASSERT_EQ(DLIX_FTM_SEQ_EXECUTE_QUEUE(handle, &error, &completed), 1);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(error, 0);
    EXPECT_EQ((std::vector<uint8_t>(tags, tags + 3)), (std::vector<uint8_t>{0xA0, 0xA1, 0xA2}));
    EXPECT_EQ(status16, 0);
    EXPECT_EQ(model.SequencerQueueRequests(), 1);
    EXPECT_TRUE(Logged("FTM_SEQ_EXECUTE_QUEUE() passed: Embedded FTM command sequence completed in"));

    // ids start again at 0 after the flush
    DiagPacketBuffer p;
    BuildCommand(p, 12, 1);
    int32_t id = -5;
    ASSERT_TRUE(client->SendFtmPacketSequenced(p, &id));
    EXPECT_EQ(id, 0);

    int32_t count = 0, next = 0, ref = 0;
    uint8_t executing = 9;
    ASSERT_TRUE(client->FTM_SEQ_STATUS(&error, &count, &executing, &next, &ref));
    EXPECT_EQ(executing, 0);

    ASSERT_EQ(DLIX_FTM_SEQ_DeactivateBatchMode(handle), 1);
    EXPECT_FALSE(model.IsFtmLogEnabled(17));
}

TEST_F(Sequencer, FullCommandBufferIsShippedAndIdsContinue)
{
    Diag_FTM* client = Client();
    client->SetSequencerMode(false);
    ASSERT_TRUE(client->FTM_SEQ_ActivateBatchMode());
    for (int i = 0; i < 20; ++i) {
        DiagPacketBuffer p;
        BuildCommand(p, 100, static_cast<uint8_t>(i));
        int32_t id = -5;
        ASSERT_TRUE(client->SendFtmPacketSequenced(p, &id));
        EXPECT_EQ(id, i);
    }
    // 12 + 19 x 106 = 2026 bytes: the 20th did not fit
    EXPECT_EQ(model.SequencerQueueRequests(), 1);
    EXPECT_EQ(model.SequencerQueue().size(), 19u);
    EXPECT_EQ(client->SequencerQueue().Count(), 1u);
    EXPECT_EQ(client->SequencerQueue().NextId(), 20);

    EXPECT_FALSE(client->FTM_SEQ_Resize_Command_Buffer(4000));  // commands queued
    EXPECT_TRUE(Logged("FTM_SEQ_Resize_Command_Buffer(iNewSize=4000): failed"));
    uint16_t error = 0;
    uint8_t completed = 0;
    ASSERT_TRUE(client->FTM_SEQ_EXECUTE_QUEUE(&error, &completed));
    EXPECT_FALSE(client->FTM_SEQ_Resize_Command_Buffer(13313));
    ASSERT_TRUE(client->FTM_SEQ_Resize_Command_Buffer(13312));
    for (int i = 0; i < 100; ++i) {
        DiagPacketBuffer p;
        BuildCommand(p, 100, static_cast<uint8_t>(i));
        ASSERT_TRUE(client->SendFtmPacketSequenced(p, nullptr));
    }
    EXPECT_EQ(model.SequencerQueueRequests(), 2);  // 100 x 106 + 12 fits the larger buffer
    ASSERT_TRUE(client->FTM_SEQ_EXECUTE_QUEUE(&error, &completed));
    EXPECT_EQ(completed, 1);
    // the whole resized buffer went out in one request
    size_t largest = 0;
    for (const Bytes& r : phone.Requests())
        if (r.size() > 6 && r[0] == 75 && r[1] == 11 && r[2] == 37 && r[4] == 0)
            largest = std::max(largest, r.size());
    EXPECT_EQ(largest, 12u + 100u * 106u);
}

TEST_F(Sequencer, EmbeddedFailuresAndTimeOut)
{
    Diag_FTM* client = Client();
    client->SetSequencerMode(false);
    uint16_t error = 0;
    uint8_t completed = 9;
    const size_t before = phone.RequestCount();
    EXPECT_FALSE(client->FTM_SEQ_EXECUTE_QUEUE(&error, &completed));
    EXPECT_FALSE(client->FTM_SEQ_ADD_WAIT(10, &error));
    EXPECT_FALSE(client->FTM_SEQ_STATUS(&error, nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(phone.RequestCount(), before);
    EXPECT_TRUE(Logged("FTM_SEQ_EXECUTE_QUEUE() failed: DLIX_FTM_SEQ_ActivateBatchMode() wasn't called before"));

    ASSERT_TRUE(client->FTM_SEQ_ActivateBatchMode());
    // a phone that rejects the execute request
    const Bytes execute{75, 11, 37, 0, 3, 0, 0, 0, 12, 0};
    phone.QueueReplies(75, {{emu::PhoneEmulator::ErrorReply(19, execute)}});
    EXPECT_FALSE(client->FTM_SEQ_EXECUTE_QUEUE(&error, &completed));
    EXPECT_EQ(completed, 2);

    // a sequence whose completion never arrives: time-out id 21, entries applied anyway
    platform::ManualClock clock(0);
    platform::ScopedClock scoped(clock);
    model.SetSequencerCompletes(false);
    DiagPacketBuffer p;
    BuildCommand(p, 12, 1);
    int32_t id = 0;
    ASSERT_TRUE(client->SendFtmPacketSequenced(p, &id));
    uint8_t untouched = 0x77;
    ASSERT_TRUE(client->AddSequenceResponseEntry1(id, 5, &untouched));
    EXPECT_FALSE(client->FTM_SEQ_EXECUTE_QUEUE(&error, &completed));
    EXPECT_EQ(completed, 0);
    EXPECT_GE(clock.NowMs(), 10000);
    EXPECT_EQ(untouched, 0);  // nothing kept for the id: zeros
    EXPECT_TRUE(Logged("Embedded FTM command did not complete. Timeout after"));
}

TEST_F(Sequencer, OutsideBatchModeResponsesReadAtOnce)
{
    Diag_FTM* client = Client();
    DiagPacketBuffer p;
    BuildCommand(p, 14, 0x3C);
    int32_t id = 5;
    ASSERT_TRUE(client->SendFtmPacketSequenced(p, &id));
    EXPECT_EQ(id, -1);
    uint8_t byte = 0;
    uint16_t status = 0xFFFF;
    ASSERT_TRUE(client->AddSequenceResponseEntry1(-1, 13, &byte));
    ASSERT_TRUE(client->AddSequenceResponseEntry2(-1, 14, &status));
    client->ApplySequenceResponsesNow();
    EXPECT_EQ(byte, 0x3C);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(p.responseLength, 16);

    // entries reaching past the kept record are skipped
    uint32_t far = 0x12345678;
    ASSERT_TRUE(client->AddSequenceResponseEntry4(-1, 13310, &far));
    client->ApplySequenceResponsesNow();
    EXPECT_EQ(far, 0x12345678u);
    EXPECT_TRUE(Logged("Diag_FTM::UpdateSequenceResponseEntries Error"));
}

TEST_F(Sequencer, OutsideBatchModeLongResponsesComeBackWhole)
{
    // A response above 4096 bytes fits the 8192-byte answer area whole.
    Bytes reply{75, 11, 0x30, 0};
    for (size_t i = 4; i < 6000; ++i)
        reply.push_back(static_cast<uint8_t>(i * 7));
    phone.QueueReplies(75, {{reply}});
    DiagPacketBuffer p;
    BuildCommand(p, 12, 0x5A);
    int32_t id = 0;
    ASSERT_TRUE(Client()->SendFtmPacketSequenced(p, &id));
    ASSERT_EQ(p.responseLength, reply.size());
    EXPECT_EQ(Bytes(p.response, p.response + p.responseLength), reply);
    // the kept record still holds the first 4048 bytes for the entries
    uint8_t byte = 0;
    ASSERT_TRUE(Client()->AddSequenceResponseEntry1(-1, 4047, &byte));
    Client()->ApplySequenceResponsesNow();
    EXPECT_EQ(byte, reply[4047]);
}

TEST_F(Sequencer, PcSequencerRejectsWhatItCannotDo)
{
    Diag_FTM* client = Client();
    uint16_t error = 0;
    EXPECT_FALSE(client->FTM_SEQ_ADD_WAIT(100, &error));
    EXPECT_EQ(error, 1);
    EXPECT_TRUE(Logged("FTM_SEQ_ADD_WAIT() failed: PC sequencer is not active"));
    EXPECT_FALSE(client->FTM_SEQ_ADD_TIMING_MARKER(&error));
    EXPECT_EQ(error, 1);
    uint8_t completed = 0;
    EXPECT_FALSE(client->FTM_SEQ_EXECUTE_QUEUE(&error, &completed));
    EXPECT_TRUE(Logged("FTM_SEQ_EXECUTE_QUEUE(): PC Sequencer queue is empty"));
    ASSERT_TRUE(client->FTM_SEQ_ActivateBatchMode());
    EXPECT_TRUE(client->FTM_SEQ_ADD_WAIT(100, &error));
    EXPECT_EQ(error, 0);
    EXPECT_FALSE(client->FTM_SEQ_EXECUTE_QUEUE(&error, &completed));
    EXPECT_TRUE(Logged("FTM_SEQ_EXECUTE_QUEUE(): PC Sequencer has not been activated"));
    EXPECT_FALSE(client->FTM_SEQ_CLEAR_QUEUE(&error));
    int32_t count = 0;
    EXPECT_FALSE(client->FTM_SEQ_STATUS(&error, &count, nullptr, nullptr, nullptr));
    EXPECT_EQ(count, -1);
}

TEST_F(Sequencer, BatchModeSendsGoThroughTheEngine)
{
    Diag_FTM* client = Client();
    ASSERT_TRUE(client->FTM_SEQ_ActivateBatchMode());
    // not capturing: executed at once
    const Bytes loop{123, 1, 2, 3};
    uint8_t response[8192];
    uint16_t size = sizeof response;
    ASSERT_EQ(DLIX_SendSync(handle, 4, loop.data(), &size, response, 500), 1);
    EXPECT_EQ(Bytes(response, response + size), loop);
    // capturing: queued as well
    FtmSequencerResponse r;
    ASSERT_EQ(Engine(SequencerRequest(FTM_SEQ_CAPTURE_CONTROL, {1}), &r), 0);
    size = sizeof response;
    ASSERT_EQ(DLIX_SendSync(handle, 4, loop.data(), &size, response, 500), 1);
    ASSERT_EQ(Engine(SequencerRequest(FTM_SEQ_STATUS_CMD), &r), 0);
    EXPECT_EQ(r.size, 25);
    EXPECT_EQ(Le32At(r.buffer, 12), 1u);
    EXPECT_EQ(Le32At(r.buffer, 17), 0xFFFFFFFFu);
    // a request the phone leaves unanswered is not reported as sent
    ASSERT_EQ(DLIX_ConfigureTimeOut(handle, TRUX_Timeout_SendSync, 60), 1);
    phone.SetSilent(true);
    size = sizeof response;
    EXPECT_EQ(DLIX_SendSync(handle, 4, loop.data(), &size, response, 60), 0);
}

TEST_F(Sequencer, EngineRunsQueueWithTimedWaits)
{
    platform::ManualClock clock(5000);
    platform::ScopedClock scoped(clock);
    Diag_FTM* client = Client();
    const Bytes first{75, 11, 0x30, 0, 1}, second{75, 11, 0x30, 0, 2};
    ASSERT_EQ(Engine(QueueCommands({{10, first}})), 0);
    Bytes wait{0x88, 0x13, 0, 0};  // 5000 us
    ASSERT_EQ(Engine(SequencerRequest(FTM_SEQ_ADD_WAIT_CMD, wait)), 0);
    ASSERT_EQ(Engine(QueueCommands({{11, second}})), 0);

    FtmSequencerResponse r;
    ASSERT_EQ(Engine(SequencerRequest(FTM_SEQ_EXECUTE_QUEUE_CMD), &r), 0);
    EXPECT_EQ(Engine(SequencerRequest(FTM_SEQ_EXECUTE_QUEUE_CMD), &r), 16);
    EXPECT_EQ(r.buffer[10], 16);
    EXPECT_TRUE(Logged("FTM_SEQ_EXECUTE_QUEUE() - is already started"));
    EXPECT_EQ(Engine(SequencerRequest(FTM_SEQ_STATUS_CMD), &r), 18);
    EXPECT_EQ(Engine(Bytes{123, 0}), 18);  // plain requests wait while it runs

    ASSERT_EQ(FTM_Sequencer_ProcessLoopIteration(handle), 0);  // item 10
    ASSERT_EQ(FTM_Sequencer_ProcessLoopIteration(handle), 0);  // the wait
    ASSERT_EQ(FTM_Sequencer_ProcessLoopIteration(handle), 0);  // too early for item 11
    EXPECT_EQ(FTM_Sequencer_ProgressCounter(handle), 1u);
    clock.Advance(4);
    ASSERT_EQ(FTM_Sequencer_ProcessLoopIteration(handle), 0);
    EXPECT_EQ(FTM_Sequencer_ProgressCounter(handle), 1u);
    clock.Advance(1);
    ASSERT_EQ(FTM_Sequencer_ProcessLoopIteration(handle), 0);
    EXPECT_EQ(FTM_Sequencer_ProgressCounter(handle), 2u);
    EXPECT_FALSE(FTM_Sequencer_IsExecuting(handle));
    EXPECT_TRUE(Logged("FTM_Sequencer_ProcessLoopIteration - completed execution at ElapsedTime = 5000."));

    std::vector<uint8_t> kept;
    ASSERT_TRUE(client->GetListener()->GetSequenceResponse(11, kept));
    EXPECT_EQ(Le32At(kept, 28), 5000u);  // scheduled time
    EXPECT_GE(Le32At(kept, 32), 5000u);  // start time
    EXPECT_EQ(Bytes(kept.begin() + 48, kept.begin() + 55), (Bytes{75, 11, 0x30, 0, 2, 0, 0}));

    // stored responses by id; an unknown id answers an empty entry
    ASSERT_EQ(Engine(SequencerRequest(FTM_SEQ_GET_COMMAND_RESPONSE_DATA, {10, 0, 0, 0}), &r), 0);
    EXPECT_EQ(r.size, 16 + 7);
    ASSERT_EQ(Engine(SequencerRequest(FTM_SEQ_GET_COMMAND_RESPONSE_DATA, {99, 0, 0, 0}), &r), 0);
    EXPECT_EQ(r.size, 16);
    EXPECT_EQ(Le32At(r.buffer, 12), 0u);
    ASSERT_EQ(Engine(SequencerRequest(FTM_SEQ_GET_MULTIPLE_RESPONSE_DATA, {2, 0, 0, 0, 10, 0, 0, 0, 99, 0, 0, 0}), &r), 0);
    EXPECT_EQ(Le32At(r.buffer, 12), 2u);
    EXPECT_EQ(r.size, 16 + 8 + 7 + 8);
    EXPECT_EQ(Engine(SequencerRequest(13), &r), 1);
    EXPECT_EQ(Engine(SequencerRequest(11), &r), 14);
    ASSERT_EQ(Engine(SequencerRequest(FTM_SEQ_CLEAR_QUEUE_CMD), &r), 0);
    ASSERT_EQ(Engine(SequencerRequest(FTM_SEQ_STATUS_CMD), &r), 0);
    EXPECT_EQ(Le32At(r.buffer, 12), 0u);
}

TEST_F(Sequencer, EngineLimitsAndOverlongCommands)
{
    const Bytes cmd{75, 11, 0x30, 0};
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(FTM_Sequencer_AddItem(handle, i, 4, cmd.data()), 0);
    EXPECT_EQ(FTM_Sequencer_AddItem(handle, 1000, 4, cmd.data()), 6);
    FtmSequencerResponse r;
    ASSERT_EQ(Engine(SequencerRequest(FTM_SEQ_CLEAR_QUEUE_CMD), &r), 0);

    // a queued command that claims more bytes than the request holds
    Bytes bad = QueueCommands({{1, cmd}});
    bad[12] = 50;
    EXPECT_EQ(Engine(bad, &r), 8);
    Bytes wrongCommand = QueueCommands({{1, cmd}});
    wrongCommand[4] = 0;
    EXPECT_EQ(Engine(wrongCommand, &r), 0);

    // a response above 4096 bytes is not kept and not reported
    phone.SetSubsystemHandler(11, [](const Bytes& request, emu::PhoneState&) {
        Bytes big = request;
        big.resize(5000, 0x42);
        return std::vector<emu::Reply>{{big}};
    });
    ASSERT_EQ(Engine(SequencerRequest(FTM_SEQ_CLEAR_QUEUE_CMD), &r), 0);
    ASSERT_EQ(Engine(QueueCommands({{7, cmd}})), 0);
    ASSERT_EQ(Engine(SequencerRequest(FTM_SEQ_EXECUTE_QUEUE_CMD), &r), 0);
    EXPECT_EQ(FTM_Sequencer_ProcessLoopIteration(handle), 11);
    EXPECT_TRUE(Logged("FTM_Sequencer_SendAsyncReponseMessage() -- response message is too large"));
    std::vector<uint8_t> kept;
    EXPECT_FALSE(Client()->GetListener()->GetSequenceResponse(7, kept));
}

TEST_F(Sequencer, ClientExecutesThePcQueueAndAppliesEntries)
{
    Diag_FTM* client = Client();
    ASSERT_EQ(Engine(QueueCommands({{3, Bytes{75, 11, 0x30, 0, 0x11}}, {4, Bytes{75, 11, 0x30, 0, 0x22}}})), 0);
    uint8_t a = 0, b = 0;
    ASSERT_TRUE(client->AddSequenceResponseEntry1(3, 4, &a));
    ASSERT_TRUE(client->AddSequenceResponseEntry1(4, 4, &b));
    uint16_t error = 9;
    uint8_t completed = 0;
    ASSERT_EQ(DLIX_FTM_SEQ_EXECUTE_QUEUE(handle, &error, &completed), 1);
    EXPECT_EQ(a, 0x11);
    EXPECT_EQ(b, 0x22);
    EXPECT_FALSE(FTM_Sequencer_IsExecuting(handle));
    ASSERT_EQ(DLIX_FTM_SEQ_CLEAR_QUEUE(handle, &error), 1);
    EXPECT_EQ(error, 0);
}
