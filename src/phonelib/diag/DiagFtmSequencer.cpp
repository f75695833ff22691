// FTM sequencer commands of the diag client: batch mode, the command buffer
// of the phone's own sequencer, execution on the phone or on the PC-side
// engine, and response entries filled from the sequencer logs.
#include <algorithm>
#include <cstring>
#include <memory>

#include "phonelib/diag/CDlixEventListener.h"
#include "phonelib/diag/DiagPacketQueue.h"
#include "phonelib/diag/DiagWireHelpers.h"
#include "phonelib/diag/Diag_FTM.h"
#include "phonelib/diag/FtmSequencer.h"
#include "platform/Clock.h"

using namespace diagwire;

namespace {

constexpr uint16_t kSequencerMode = 37;
constexpr uint16_t kSequencerLogCode = 17;
constexpr uint32_t kKeptResponse = 4048;  // response bytes kept per sequencer log record
constexpr uint32_t kRecordSize = 4096;
constexpr uint32_t kResponseStart = 48;

void SetLe16(uint8_t* p, uint16_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

} // namespace

// ---------------------------------------------------------------------------
// Command buffer

FtmSequencerCommandBuffer::FtmSequencerCommandBuffer() : m_bytes(kDefaultCapacity, 0)
{
    Reset();
}

void FtmSequencerCommandBuffer::Reset()
{
    const uint8_t header[8] = {75, 11, kSequencerMode, 0, 0, 0, 0, 0};
    std::memcpy(m_bytes.data(), header, sizeof header);
    SetLe16(m_bytes.data() + 6, kHeaderSize);
    SetLe16(m_bytes.data() + 8, kHeaderSize);
    SetLe16(m_bytes.data() + 10, 0);
    m_used = kHeaderSize;
    m_count = 0;
}

bool FtmSequencerCommandBuffer::Resize(uint16_t capacity)
{
    if (capacity > kMaxCapacity || capacity < kHeaderSize || m_count > 0)
        return false;
    m_bytes.assign(capacity, 0);
    m_capacity = capacity;
    Reset();
    return true;
}

bool FtmSequencerCommandBuffer::AddCommand(const uint8_t* bytes, uint16_t n, int32_t& id)
{
    if (!HasRoom(n) || (bytes == nullptr && n > 0))
        return false;
    id = m_nextId++;
    uint8_t* p = m_bytes.data() + m_used;
    SetLe16(p, n);
    std::memcpy(p + 2, &id, 4);
    if (n > 0)
        std::memcpy(p + 6, bytes, n);
    m_used = static_cast<uint16_t>(m_used + n + 6);
    ++m_count;
    SetLe16(m_bytes.data() + 6, m_used);
    SetLe16(m_bytes.data() + 10, m_count);
    return true;
}

// ---------------------------------------------------------------------------
// Batch mode

bool Diag_FTM::FTM_SEQ_ActivateBatchMode()
{
    m_batchMode = true;
    FTM_Sequencer_InitializeState(m_phoneHandle);
    if (!m_usePcSequencer) {
        // The log start goes to the phone at once, not into the queue.
        m_batchMode = false;
        FTM_LOG_StartFTM_Log(kSequencerLogCode, 20);
        m_batchMode = true;
    }
    return true;
}

bool Diag_FTM::FTM_SEQ_DeactivateBatchMode()
{
    m_batchMode = false;
    if (!m_usePcSequencer)
        FTM_LOG_DISABLE(kSequencerLogCode);
    FTM_Sequencer_Destructor(m_phoneHandle);
    m_sequenceResponseEntries.clear();
    m_listener->ClearSequenceResponses();
    return true;
}

bool Diag_FTM::FTM_SEQ_Resize_Command_Buffer(uint16_t newSize)
{
    const bool ok = m_sequencerQueue.Resize(newSize);
    m_log.TextOut(LOG_RET, ok ? "FTM_SEQ_Resize_Command_Buffer(iNewSize=%d): success" : "FTM_SEQ_Resize_Command_Buffer(iNewSize=%d): failed",
                  newSize);
    return ok;
}

// Hands a request to the PC-side engine; the answer comes back in answer.
bool Diag_FTM::ExchangeSequencerRequest(const uint8_t* request, uint16_t length, std::vector<uint8_t>& answer, int* status)
{
    FtmSequencerResponse response;
    const int result = FTM_Sequencer_ProcessClientRequestPacket(m_phoneHandle, length, request, &response);
    if (status != nullptr)
        *status = result;
    answer.assign(response.buffer.begin(), response.buffer.begin() + std::min<size_t>(std::max(response.size, 0), response.buffer.size()));
    return result == FTM_SEQ_STATUS_OK;
}

bool Diag_FTM::SendFtmPacketSequenced(DiagPacketBuffer& packet, int32_t* sequenceId)
{
    int32_t localId = 0;
    int32_t& id = sequenceId != nullptr ? *sequenceId : localId;
    if (m_ftmCommandCode == 59)
        return SendFtmPacket(packet);
    if (m_batchMode)
        return AddToSequencerQueue(packet.request, packet.requestLength, &id);
    id = -1;
    m_listener->ClearSequenceResponses();
    const int64_t start = platform::NowMs();
    // An 8192-byte answer area: FTM responses above 4096 bytes come back whole.
    FtmSequencerResponse engine;
    engine.buffer.assign(DiagPacketBuffer::kSize, 0);
    const int status = FTM_Sequencer_ProcessClientRequestPacket(m_phoneHandle, packet.requestLength, packet.request, &engine);
    const bool ok = status == FTM_SEQ_STATUS_OK;
    const std::vector<uint8_t> answer(engine.buffer.begin(),
                                      engine.buffer.begin() + std::min<size_t>(std::max(engine.size, 0), engine.buffer.size()));
    const uint32_t duration = static_cast<uint32_t>(platform::NowMs() - start);
    auto record = std::make_unique<DiagPacketRecord>();
    std::memset(record->data, 0, sizeof record->data);
    const int32_t minusOne = -1;
    std::memcpy(record->data + 24, &minusOne, 4);
    std::memcpy(record->data + 40, &duration, 4);
    const size_t n = std::min<size_t>(answer.size(), kKeptResponse);
    if (n != 0)
        std::memcpy(record->data + kResponseStart, answer.data(), n);
    record->length = static_cast<uint16_t>(kResponseStart + n);
    m_listener->StoreSequencerLog(*record, false);
    if (ok) {
        const size_t copy = std::min<size_t>(answer.size(), DiagPacketBuffer::kSize);
        if (copy != 0)
            std::memcpy(packet.response, answer.data(), copy);
        packet.responseLength = static_cast<uint16_t>(copy);
        packet.readCursor = 0;
    }
    return ok;
}

bool Diag_FTM::AddToSequencerQueue(const uint8_t* request, uint16_t length, int32_t* sequenceId)
{
    int32_t localId = 0;
    int32_t& id = sequenceId != nullptr ? *sequenceId : localId;
    if (!m_sequencerQueue.HasRoom(length)) {
        std::vector<uint8_t> copy(m_sequencerQueue.Request(), m_sequencerQueue.Request() + m_sequencerQueue.Used());
        m_log.TextOut(LOG_IO, "m_Command_Queue_Buffer is full, needs to send %d commands to sequencer", m_sequencerQueue.Count());
        if (m_usePcSequencer) {
            std::vector<uint8_t> answer;
            ExchangeSequencerRequest(copy.data(), static_cast<uint16_t>(copy.size()), answer, nullptr);
        } else {
            std::vector<uint8_t> response;
            ExchangeNoQueue(copy, response, DefaultTimeout());
        }
        m_sequencerQueue.Reset();
    }
    if (!m_sequencerQueue.AddCommand(request, length, id)) {
        m_log.TextOut(LOG_IO, "Failed to add command to queue");
        return false;
    }
    m_log.TextOut(LOG_IO, "Assigned Sequence ID=%d", id);
    return true;
}

bool Diag_FTM::FlushSequencerQueue()
{
    if (!m_batchMode || m_usePcSequencer)
        return true;
    m_log.TextOut(LOG_IO, "Flush %d commands to embedded sequencer", m_sequencerQueue.Count());
    if (m_sequencerQueue.Count() > 0) {
        // The whole buffer goes out, also when it was resized beyond 4096 bytes.
        std::vector<uint8_t> copy(m_sequencerQueue.Request(), m_sequencerQueue.Request() + m_sequencerQueue.Used());
        std::vector<uint8_t> response;
        if (!ExchangeNoQueue(copy, response, DefaultTimeout()))
            m_log.TextOut(LOG_ERR, "Flush of %d commands to embedded sequencer failed", m_sequencerQueue.Count());
    }
    m_sequencerQueue.Reset();
    m_sequencerQueue.ResetSequenceIds();
    return true;
}

// ---------------------------------------------------------------------------
// Sequencer commands

bool Diag_FTM::FTM_SEQ_ADD_WAIT(uint32_t waitUs, uint16_t* error)
{
    uint16_t localError = 0;
    uint16_t& err = error != nullptr ? *error : localError;
    DiagPacketBuffer& p = m_packet;
    BuildFtmHeader(p, kSequencerMode);
    p.PushWord(FTM_SEQ_ADD_WAIT_CMD);
    p.PushWord(0);
    p.PushWord(12);
    p.PushDword(waitUs);
    if (m_usePcSequencer) {
        if (!m_batchMode) {
            m_log.TextOut(LOG_ERR, "FTM_SEQ_ADD_WAIT() failed: PC sequencer is not active");
            err = 1;
            return false;
        }
        std::vector<uint8_t> answer;
        ExchangeSequencerRequest(p.request, p.requestLength, answer, nullptr);
        err = 0;
        return true;
    }
    if (!m_batchMode) {
        m_log.TextOut(LOG_ERR, "FTM_SEQ_ADD_WAIT() failed: DLIX_FTM_SEQ_ActivateBatchMode() wasn't called before");
        return false;
    }
    int32_t id = 0;
    if (!AddToSequencerQueue(p.request, p.requestLength, &id))
        return false;
    err = 0;
    return true;
}

bool Diag_FTM::FTM_SEQ_ADD_TIMING_MARKER(uint16_t* error)
{
    uint16_t localError = 0;
    uint16_t& err = error != nullptr ? *error : localError;
    DiagPacketBuffer& p = m_packet;
    BuildFtmHeader(p, kSequencerMode);
    p.PushWord(10);
    p.PushWord(0);
    p.PushWord(0);
    if (m_usePcSequencer) {
        m_log.TextOut(LOG_ERR, "FTM_SEQ_ADD_TIMING_MARKER() failed: PC sequencer does not support this command");
        err = 1;
        return false;
    }
    if (!m_batchMode) {
        m_log.TextOut(LOG_ERR, "FTM_SEQ_ADD_TIMING_MARKER() failed: DLIX_FTM_SEQ_ActivateBatchMode() wasn't called before");
        return false;
    }
    int32_t id = 0;
    if (!AddToSequencerQueue(p.request, p.requestLength, &id))
        return false;
    err = 0;
    return true;
}

bool Diag_FTM::FTM_SEQ_STATUS(uint16_t* error, int32_t* itemCount, uint8_t* executing, int32_t* nextId, int32_t* timeRef)
{
    uint16_t e = 1;
    int32_t count = -1, next = 0xFFFF, ref = 0xFFFF;
    uint8_t exec = 0;
    bool ok = false;
    std::vector<uint8_t> request{static_cast<uint8_t>(m_ftmCommandCode), m_ftmSubsystemId, kSequencerMode, 0};
    Put16(request, FTM_SEQ_STATUS_CMD);
    Put16(request, 0);
    Put16(request, 25);
    if (m_usePcSequencer) {
        if (m_batchMode) {
            m_log.TextOut(LOG_ERR, "FTM_&: Not in sequencing mode");
        } else {
            std::vector<uint8_t> answer;
            ExchangeSequencerRequest(request.data(), static_cast<uint16_t>(request.size()), answer, nullptr);
            if (answer.size() >= 25) {
                e = Le16(answer.data() + 10);
                count = LeI32(answer.data() + 12);
                next = LeI32(answer.data() + 17);
                ref = LeI32(answer.data() + 21);
                ok = true;
            } else if (answer.size() >= 12) {
                e = Le16(answer.data() + 10);
                ok = true;
            }
            exec = FTM_Sequencer_IsExecuting(m_phoneHandle) ? 1 : 0;
        }
    } else if (!m_batchMode) {
        m_log.TextOut(LOG_ERR, "FTM_SEQ_STATUS() failed: DLIX_FTM_SEQ_ActivateBatchMode() wasn't called before");
    } else {
        std::vector<uint8_t> response;
        if (!ExchangeNoQueue(request, response, DefaultTimeout()) || response.size() < 25) {
            m_log.TextOut(LOG_ERR, "FTM_SEQ_STATUS() failed: Failed to dispatch on VREK");
        } else {
            e = Le16(response.data() + 10);
            count = LeI32(response.data() + 12);
            exec = response[16];
            next = LeI32(response.data() + 17);
            ref = LeI32(response.data() + 21);
            m_log.TextOut(LOG_RET, "iTimeRef=%d, iNext_ID_Number=%d, bIsExecuting=%d, iQueue_Item_Count=%d, iTimeRef=%d, iFTM_Error_Code=%d",
                          ref, next, exec, count, ref, e);
            ok = true;
        }
    }
    if (error != nullptr)
        *error = e;
    if (itemCount != nullptr)
        *itemCount = count;
    if (executing != nullptr)
        *executing = exec;
    if (nextId != nullptr)
        *nextId = next;
    if (timeRef != nullptr)
        *timeRef = ref;
    return ok;
}

bool Diag_FTM::FTM_SEQ_EXECUTE_QUEUE(uint16_t* error, uint8_t* completed)
{
    uint16_t localError = 0;
    uint8_t localCompleted = 0;
    uint16_t& err = error != nullptr ? *error : localError;
    uint8_t& done = completed != nullptr ? *completed : localCompleted;
    done = 1;
    std::vector<uint8_t> request{static_cast<uint8_t>(m_ftmCommandCode), m_ftmSubsystemId, kSequencerMode, 0};
    Put16(request, FTM_SEQ_EXECUTE_QUEUE_CMD);
    Put16(request, 0);
    Put16(request, 12);
    if (!m_usePcSequencer) {
        if (!m_batchMode) {
            m_log.TextOut(LOG_ERR, "FTM_SEQ_EXECUTE_QUEUE() failed: DLIX_FTM_SEQ_ActivateBatchMode() wasn't called before");
            return false;
        }
        FlushSequencerQueue();
        m_listener->ClearSequenceFlags();
        m_log.TextOut(LOG_IO, "Send SEQ_EXECUTE_COMMAND");
        std::vector<uint8_t> response;
        if (!ExchangeNoQueue(request, response, DefaultTimeout()) || response.size() < 2) {
            done = 2;
            m_log.TextOut(LOG_ERR, "FTM_SEQ_EXECUTE_QUEUE() failed: The command is not supported in your target or the modem crashed");
            return false;
        }
        err = Le16(response.data() + response.size() - 2);
        const int32_t timeout = GetTimeOut(TRUX_Timeout_Embedded_Sequence);
        const int64_t start = platform::NowMs();
        done = 0;
        while (platform::NowMs() - start < timeout) {
            if (m_listener->IsSequenceCompleted()) {
                done = 1;
                break;
            }
            FlushBuffer();
            platform::SleepMs(10);
        }
        const int used = static_cast<int>(platform::NowMs() - start);
        if (done == 1) {
            m_log.TextOut(LOG_RET,
                          "FTM_SEQ_EXECUTE_QUEUE() passed: Embedded FTM command sequence completed in %d ms, iFTM_Error_Code=%d, iSequenceCompleted=%d",
                          used, err, done);
            UpdateSequenceResponseEntries();
            return true;
        }
        m_log.TextOut(LOG_ERR,
                      "FTM_SEQ_EXECUTE_QUEUE() failed: Embedded FTM command did not complete. Timeout after %d ms, iFTM_Error_Code=%d, iSequenceCompleted=%d",
                      used, err, done);
        UpdateSequenceResponseEntries();
        return false;
    }
    if (m_batchMode) {
        m_log.TextOut(LOG_ERR, "FTM_SEQ_EXECUTE_QUEUE(): PC Sequencer has not been activated");
        return false;
    }
    int32_t count = 0;
    uint8_t executing = 0;
    FTM_SEQ_STATUS(&err, &count, &executing, nullptr, nullptr);
    if (count <= 0) {
        m_log.TextOut(LOG_ERR, "FTM_SEQ_EXECUTE_QUEUE(): PC Sequencer queue is empty");
        return false;
    }
    std::vector<uint8_t> answer;
    int status = 0;
    ExchangeSequencerRequest(request.data(), static_cast<uint16_t>(request.size()), answer, &status);
    err = static_cast<uint16_t>(status);
    if (status != FTM_SEQ_STATUS_OK)
        return false;
    return FTM_SEQ_Execute_Sequence();
}

bool Diag_FTM::FTM_SEQ_Execute_Sequence()
{
    m_log.TextOut(LOG_FN, "FTM_SEQ_Execute_Sequence()");
    if (!m_usePcSequencer || m_batchMode)
        return false;
    uint32_t seen = FTM_Sequencer_ProgressCounter(m_phoneHandle);
    uint8_t executing = FTM_Sequencer_IsExecuting(m_phoneHandle) ? 1 : 0;
    while (executing == 1) {
        const uint32_t progress = FTM_Sequencer_ProgressCounter(m_phoneHandle);
        if (progress != seen) {
            seen = progress;
            FTM_SEQ_STATUS(nullptr, nullptr, &executing, nullptr, nullptr);
        }
        FTM_Sequencer_ProcessLoopIteration(m_phoneHandle);
        platform::SleepMs(1);
        executing = FTM_Sequencer_IsExecuting(m_phoneHandle) ? 1 : 0;
    }
    UpdateSequenceResponseEntries();
    m_sequenceResponseEntries.clear();
    return true;
}

bool Diag_FTM::FTM_SEQ_CLEAR_QUEUE(uint16_t* error)
{
    m_log.TextOut(LOG_FN, "Diag_FTM::FTM_SEQ_CLEAR_QUEUE()");
    uint16_t localError = 0;
    uint16_t& err = error != nullptr ? *error : localError;
    std::vector<uint8_t> request{static_cast<uint8_t>(m_ftmCommandCode), m_ftmSubsystemId, kSequencerMode, 0};
    Put16(request, FTM_SEQ_CLEAR_QUEUE_CMD);
    Put16(request, 0);
    Put16(request, 12);
    if (m_usePcSequencer) {
        if (m_batchMode) {
            m_log.TextOut(LOG_ERR, "FTM_SEQ_CLEAR_QUEUE() Failed: PC Sequencer is not active");
            return false;
        }
        std::vector<uint8_t> answer;
        int status = 0;
        ExchangeSequencerRequest(request.data(), static_cast<uint16_t>(request.size()), answer, &status);
        err = static_cast<uint16_t>(status);
        m_sequenceResponseEntries.clear();
        return true;
    }
    std::vector<uint8_t> response;
    if (!ExchangeNoQueue(request, response, DefaultTimeout()) || response.size() < 2) {
        m_log.TextOut(LOG_ERR, "FTM_SEQ_CLEAR_QUEUE() failed: The command is not supported in your target");
        return false;
    }
    err = Le16(response.data() + response.size() - 2);
    return true;
}

// ---------------------------------------------------------------------------
// Response entries

bool Diag_FTM::AddSequenceResponseEntry(int32_t sequenceId, uint16_t offset, void* destination, int32_t size)
{
    if (destination == nullptr || size < 0)
        return false;
    m_sequenceResponseEntries.push_back({sequenceId, offset, size, destination});
    return true;
}

void Diag_FTM::ApplySequenceResponsesNow()
{
    if (m_batchMode)
        return;
    UpdateSequenceResponseEntries();
    m_sequenceResponseEntries.clear();
}

void Diag_FTM::ClearSequenceResponsesNow()
{
    if (!m_batchMode)
        m_sequenceResponseEntries.clear();
}

bool Diag_FTM::UpdateSequenceResponseEntries()
{
    std::vector<uint8_t> record;
    for (const SequenceResponseEntry& e : m_sequenceResponseEntries) {
        record.assign(kRecordSize, 0);
        std::vector<uint8_t> kept;
        if (m_listener->GetSequenceResponse(static_cast<uint32_t>(e.sequenceId), kept))
            std::memcpy(record.data(), kept.data(), std::min<size_t>(kept.size(), kRecordSize));
        m_log.TextOut(LOG_IO, "Diag_FTM::UpdateSequenceResponseEntries(Sequence ID=%d, offset=%d, size=%d)", e.sequenceId, e.offset,
                      e.size);
        // Only bytes inside the kept response are copied; bytes past it read as zero.
        if (e.offset < 0 || static_cast<int64_t>(e.offset) + e.size >= 13312) {
            m_log.TextOut(LOG_IO, "Diag_FTM::UpdateSequenceResponseEntries Error");
            continue;
        }
        uint8_t* dst = static_cast<uint8_t*>(e.destination);
        for (int32_t i = 0; i < e.size; ++i) {
            const uint32_t at = kResponseStart + static_cast<uint32_t>(e.offset + i);
            dst[i] = at < kRecordSize ? record[at] : 0;
        }
    }
    return true;
}
