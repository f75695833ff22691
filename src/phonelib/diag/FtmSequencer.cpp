#include "phonelib/diag/FtmSequencer.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>

#include "phonelib/diag/CDlixEventListener.h"
#include "phonelib/diag/DiagPacketQueue.h"
#include "phonelib/diag/DiagWireHelpers.h"
#include "phonelib/diag/Diag_FTM.h"
#include "phonelib/diag/Dlix_ResourceManager.h"
#include "platform/Clock.h"

using namespace diagwire;

namespace {

constexpr size_t kMaxResponse = 4096;

FtmSequencerState* State(DLIX_HANDLE handle)
{
    return Dlix_ResourceManager::GetFtmSequencerState(handle);
}

void SequencerLog(DLIX_HANDLE handle, const char* format, ...) __attribute__((format(printf, 2, 3)));
void SequencerLog(DLIX_HANDLE handle, const char* format, ...)
{
    DlixContextSlot* slot = Dlix_ResourceManager::FindContext(handle);
    void* object = nullptr;
    if (slot == nullptr || !Dlix_ResourceManager::FindResource(slot, "TRUX_RSC_DIAG_FTM_CORE", &object) || object == nullptr)
        return;
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    static_cast<Diag_FTM*>(object)->Log().TextOut(LOG_IO, "%s", text);
}

bool IsSequencerCommand(uint32_t size, const uint8_t* r)
{
    return size > 4 && r[0] == 75 && r[1] == 11 && r[2] == 37;
}

void Put32At(std::vector<uint8_t>& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}

int ExecuteRequest(DLIX_HANDLE handle, uint32_t size, const uint8_t* request, FtmSequencerResponse& response)
{
    Diag_FTM* client = Dlix_ResourceManager::GetDiagFtm(handle, true);
    // A caller may bring a larger answer area; otherwise 4096 bytes.
    if (response.buffer.size() < FtmSequencerResponse::kSize)
        response.buffer.assign(FtmSequencerResponse::kSize, 0);
    response.size = 0;
    if (client == nullptr || size == 0 || size > DiagPacketBuffer::kSize)
        return FTM_SEQ_STATUS_SEND_FAILED;
    std::vector<uint8_t> answer(DiagPacketBuffer::kSize);
    uint16_t n = DiagPacketBuffer::kSize;
    // The client's own send, never the sequencer path.
    if (!client->SendSyncNoQueue(static_cast<uint16_t>(size), request, &n, answer.data(), request[0], client->DefaultTimeout()))
        return FTM_SEQ_STATUS_SEND_FAILED;
    const size_t copy = std::min<size_t>(n, response.buffer.size());
    std::memcpy(response.buffer.data(), answer.data(), copy);
    response.size = static_cast<int>(n);
    return FTM_SEQ_STATUS_OK;
}

int ExecuteSequencerCommand(DLIX_HANDLE handle, uint32_t size, const uint8_t* request, FtmSequencerResponse* response)
{
    FtmSequencerState* state = State(handle);
    if (state == nullptr)
        return FTM_SEQ_STATUS_NO_STATE;
    if (response == nullptr)
        return FTM_SEQ_STATUS_OK;
    if (response->buffer.size() < FtmSequencerResponse::kSize)
        response->buffer.assign(FtmSequencerResponse::kSize, 0);
    std::vector<uint8_t>& out = response->buffer;
    std::memcpy(out.data(), request, std::min<uint32_t>(size, 10));
    response->size = 12;
    response->kind = 2;
    const uint16_t command = size >= 6 ? Le16(request + 4) : 0xFFFF;
    if (state->executing && command == FTM_SEQ_STATUS_CMD)
        return FTM_SEQ_STATUS_BUSY;
    int status = FTM_SEQ_STATUS_OK;
    FtmSequencerQueue* queue = state->queue;
    switch (command) {
    case FTM_SEQ_QUEUE_COMMANDS: {
        if (size < 12) {
            status = FTM_SEQ_STATUS_COMMAND_OVERRUN;
            break;
        }
        const uint16_t count = Le16(request + 10);
        size_t pos = 12;
        for (uint16_t i = 0; i < count && status == FTM_SEQ_STATUS_OK; ++i) {
            if (pos + 6 > size) {
                status = FTM_SEQ_STATUS_COMMAND_OVERRUN;
                break;
            }
            const uint16_t n = Le16(request + pos);
            const int32_t id = LeI32(request + pos + 2);
            if (pos + 6 + n > size) {
                status = FTM_SEQ_STATUS_COMMAND_OVERRUN;
                break;
            }
            status = FTM_Sequencer_AddItem(handle, id, n, request + pos + 6);
            SequencerLog(handle, "FTM_SEQ_QUEUE_COMMANDS( INDEX = %d, SIZE = %d)", i, n);
            pos += 6u + n;
        }
        break;
    }
    case FTM_SEQ_ADD_WAIT_CMD:
        status = FTM_Sequencer_AddItem(handle, -1, size, request);
        SequencerLog(handle, "FTM_SEQ_ADD_WAIT( WAIT_TIME = %d)", size >= 14 ? static_cast<int>(Le32(request + 10)) : 0);
        break;
    case FTM_SEQ_CAPTURE_CONTROL:
        state->capturing = size > 10 ? request[10] : 0;
        SequencerLog(handle, "FTM_SEQ_CAPTURE_CONTROL( CAPTURE_STATE = %d)", state->capturing);
        break;
    case FTM_SEQ_EXECUTE_QUEUE_CMD:
        if (state->executing) {
            SequencerLog(handle, "FTM_SEQ_EXECUTE_QUEUE() - is already started");
            status = FTM_SEQ_STATUS_ALREADY_EXECUTING;
            break;
        }
        state->executing = 1;
        state->scheduledUs = 0;
        state->startTimeSet = 0;
        state->reserved = 0;
        state->completionLogged = 0;
        status = FTM_Sequencer_Adaptation_SetStartTime(handle);
        if (queue != nullptr)
            queue->current = 0;
        SequencerLog(handle, "FTM_SEQ_EXECUTE_QUEUE() - execute started");
        state->executing = 1;
        break;
    case FTM_SEQ_CLEAR_QUEUE_CMD:
        if (queue == nullptr)
            status = FTM_SEQ_STATUS_NO_QUEUE;
        else {
            queue->items.clear();
            queue->current = 0;
            queue->lastIndex = -1;
        }
        SequencerLog(handle, "FTM_SEQ_CLEAR_QUEUE()");
        break;
    case FTM_SEQ_STATUS_CMD: {
        uint32_t elapsed = 0;
        FTM_Sequencer_GetElapsedTime(handle, &elapsed);
        const uint32_t count = queue != nullptr ? static_cast<uint32_t>(queue->items.size()) : 0;
        Put32At(out, 12, count);
        out[16] = state->executing;
        Put32At(out, 17, 0xFFFFFFFFu);
        Put32At(out, 21, elapsed);
        response->size = 25;
        SequencerLog(handle, "FTM_SEQ_STATUS() IS_EXECUTING = %d, NEXT_ID = 0x%X, TIME_REFERENCE = %d, QUEUE_ITEM_COUNT = %d",
                     state->executing, 0xFFFFFFFFu, static_cast<int>(elapsed), static_cast<int>(count));
        break;
    }
    case FTM_SEQ_GET_COMMAND_RESPONSE_DATA: {
        const int32_t id = size >= 14 ? LeI32(request + 10) : -1;
        uint32_t n = 0;
        if (queue == nullptr || queue->items.empty()) {
            status = FTM_SEQ_STATUS_QUEUE_INVALID;
        } else {
            for (const FtmSequencerQueueItem& item : queue->items)
                if (item.id == id) {
                    n = static_cast<uint32_t>(std::min(item.response.size(), kMaxResponse - 16));
                    std::memcpy(out.data() + 16, item.response.data(), n);
                    break;
                }
        }
        Put32At(out, 12, n);
        response->size = static_cast<int>(16 + n);
        SequencerLog(handle, "FTM_SEQ_GET_COMMAND_RESPONSE_DATA() ID = %d, SIZE = %d", id, static_cast<int>(n));
        break;
    }
    case FTM_SEQ_GET_MULTIPLE_RESPONSE_DATA: {
        const uint32_t count = size >= 14 ? Le32(request + 10) : 0;
        size_t pos = 16;
        uint32_t written = 0;
        for (uint32_t i = 0; i < count && 14 + 4 * (i + 1) <= size; ++i) {
            const int32_t id = LeI32(request + 14 + 4 * i);
            const FtmSequencerQueueItem* found = nullptr;
            if (queue != nullptr)
                for (const FtmSequencerQueueItem& item : queue->items)
                    if (item.id == id) {
                        found = &item;
                        break;
                    }
            const uint32_t n = found != nullptr ? static_cast<uint32_t>(found->response.size()) : 0;
            if (pos + 8 + n > kMaxResponse)
                break;
            Put32At(out, pos, static_cast<uint32_t>(id));
            Put32At(out, pos + 4, n);
            if (n > 0)
                std::memcpy(out.data() + pos + 8, found->response.data(), n);
            pos += 8 + n;
            ++written;
        }
        Put32At(out, 12, written);
        response->size = static_cast<int>(pos);
        break;
    }
    case 13:
        status = FTM_SEQ_STATUS_SEND_FAILED;
        break;
    default:
        status = FTM_SEQ_STATUS_UNSUPPORTED;
        break;
    }
    out[10] = static_cast<uint8_t>(status);
    out[11] = static_cast<uint8_t>(status >> 8);
    return status;
}

} // namespace

void FTM_Sequencer_InitializeState(DLIX_HANDLE handle)
{
    SequencerLog(handle, "FTM_Sequencer_InitializeState");
    FtmSequencerState* state = State(handle);
    if (state == nullptr)
        return;
    state->executing = 0;
    state->capturing = 0;
    state->reserved = 0;
    state->completionLogged = 0;
    state->startTimeSet = 0;
    state->scheduledUs = 0;
    delete state->queue;
    state->queue = new FtmSequencerQueue;
}

void FTM_Sequencer_Destructor(DLIX_HANDLE handle)
{
    SequencerLog(handle, "FTM_Sequencer_Destructor");
    FtmSequencerState* state = State(handle);
    if (state == nullptr || state->queue == nullptr)
        return;
    state->queue->items.clear();
    state->queue->valid = false;
    delete state->queue;
    state->queue = nullptr;
    state->executing = 0;
}

int FTM_Sequencer_Adaptation_SetStartTime(DLIX_HANDLE handle)
{
    SequencerLog(handle, "FTM_Sequencer_Adaptation_SetStartTime");
    FtmSequencerState* state = State(handle);
    if (state == nullptr)
        return FTM_SEQ_STATUS_NO_STATE;
    state->startTick = static_cast<uint32_t>(platform::NowMs());
    state->startTimeSet = 1;
    return FTM_SEQ_STATUS_OK;
}

int FTM_Sequencer_GetElapsedTime(DLIX_HANDLE handle, uint32_t* elapsedUs)
{
    FtmSequencerState* state = State(handle);
    if (state == nullptr)
        return FTM_SEQ_STATUS_NO_STATE;
    if (!state->startTimeSet) {
        *elapsedUs = 0;
        return FTM_SEQ_STATUS_NO_START_TIME;
    }
    *elapsedUs = (static_cast<uint32_t>(platform::NowMs()) - state->startTick) * 1000u;
    return FTM_SEQ_STATUS_OK;
}

int FTM_Sequencer_AddItem(DLIX_HANDLE handle, int32_t id, uint32_t size, const uint8_t* request)
{
    FtmSequencerState* state = State(handle);
    if (state == nullptr)
        return FTM_SEQ_STATUS_NO_STATE;
    FtmSequencerQueue* queue = state->queue;
    if (queue == nullptr)
        return FTM_SEQ_STATUS_NO_QUEUE;
    if (!queue->valid)
        return FTM_SEQ_STATUS_QUEUE_INVALID;
    if (queue->items.size() >= FtmSequencerQueue::kMaxItems)
        return FTM_SEQ_STATUS_QUEUE_FULL;
    if (request == nullptr && size > 0)
        return FTM_SEQ_STATUS_MISSING_COPY_ARG;
    FtmSequencerQueueItem item;
    item.id = id;
    item.request.assign(request, request + size);
    queue->items.push_back(std::move(item));
    ++queue->lastIndex;
    return FTM_SEQ_STATUS_OK;
}

int FTM_Sequencer_ProcessClientRequestPacket(DLIX_HANDLE handle, uint32_t requestSize, const uint8_t* request,
                                             FtmSequencerResponse* response)
{
    SequencerLog(handle, "FTM_Sequencer_ProcessClientRequestPacket( iRequestPacketSize = %d )", static_cast<int>(requestSize));
    FtmSequencerState* state = State(handle);
    if (state == nullptr || request == nullptr)
        return FTM_SEQ_STATUS_SEND_FAILED;
    if (IsSequencerCommand(requestSize, request))
        return ExecuteSequencerCommand(handle, requestSize, request, response);
    if (state->capturing)
        FTM_Sequencer_AddItem(handle, -1, requestSize, request);
    if (state->executing)
        return FTM_SEQ_STATUS_BUSY;
    FtmSequencerResponse local;
    return ExecuteRequest(handle, requestSize, request, response != nullptr ? *response : local);
}

int FTM_Sequencer_SendAsyncReponseMessage(DLIX_HANDLE handle, uint32_t responseLength, const uint8_t* response,
                                          uint16_t sequenceStatus, uint32_t commandStatus, int32_t id, uint32_t scheduledUs,
                                          uint32_t startUs, uint32_t overrun, uint32_t durationUs)
{
    if (responseLength > kMaxResponse) {
        SequencerLog(handle, "FTM_Sequencer_SendAsyncReponseMessage() -- response message is too large");
        return FTM_SEQ_STATUS_MESSAGE_TOO_LARGE;
    }
    SequencerLog(handle, "FTM Sequencer Response Message {SeqStatus = %d, CmdStatus = %d, ID = %d, Start = %d, duration = %d, Overrun = %d}",
                 sequenceStatus, static_cast<int>(commandStatus), id, static_cast<int>(startUs), static_cast<int>(durationUs),
                 static_cast<int>(overrun));
    Diag_FTM* client = Dlix_ResourceManager::GetDiagFtm(handle, true);
    if (client == nullptr)
        return FTM_SEQ_STATUS_SEND_FAILED;
    auto record = std::make_unique<DiagPacketRecord>();
    std::memset(record->data, 0, sizeof record->data);
    std::vector<uint8_t> m;
    Put16(m, 17);
    Put16(m, responseLength + 30);
    Put16(m, responseLength + 30);
    Put16(m, 0x117C);
    m.resize(16, 0);
    Put16(m, 12);
    Put16(m, sequenceStatus);
    Put32(m, commandStatus);
    Put32(m, static_cast<uint32_t>(id));
    Put32(m, scheduledUs);
    Put32(m, startUs);
    Put32(m, overrun);
    Put32(m, durationUs);
    Put32(m, responseLength);
    if (responseLength > 0 && response != nullptr)
        PutBytes(m, response, responseLength);
    std::memcpy(record->data, m.data(), m.size());
    record->length = static_cast<uint16_t>(m.size());
    client->GetListener()->StoreSequencerLog(*record, true);
    return FTM_SEQ_STATUS_OK;
}

int FTM_Sequencer_ProcessLoopIteration(DLIX_HANDLE handle)
{
    FtmSequencerState* state = State(handle);
    if (state == nullptr)
        return FTM_SEQ_STATUS_NO_STATE;
    if (!state->executing)
        return FTM_SEQ_STATUS_OK;
    uint32_t elapsed = 0;
    int status = FTM_Sequencer_GetElapsedTime(handle, &elapsed);
    if (status != FTM_SEQ_STATUS_OK)
        return status;
    FtmSequencerQueue* queue = state->queue;
    if (queue == nullptr || queue->current >= queue->items.size()) {
        state->executing = 0;
    } else if (elapsed >= state->scheduledUs) {
        FtmSequencerQueueItem& item = queue->items[queue->current++];
        SequencerLog(handle,
                     "FTM_Sequencer_ProcessLoopIteration - executing item (0x%X) at elapsed time (%d), which was scheduled at (%d), delta is (%d) microseconds",
                     static_cast<unsigned>(item.id), static_cast<int>(elapsed), static_cast<int>(state->scheduledUs),
                     static_cast<int>(elapsed - state->scheduledUs));
        if (IsSequencerCommand(static_cast<uint32_t>(item.request.size()), item.request.data())) {
            if (item.request.size() >= 14 && Le16(item.request.data() + 4) == FTM_SEQ_ADD_WAIT_CMD)
                state->scheduledUs += Le32(item.request.data() + 10);
        } else {
            uint32_t t1 = 0, t2 = 0;
            FTM_Sequencer_GetElapsedTime(handle, &t1);
            FtmSequencerResponse response;
            const int exec = ExecuteRequest(handle, static_cast<uint32_t>(item.request.size()), item.request.data(), response);
            FTM_Sequencer_GetElapsedTime(handle, &t2);
            if (response.size > static_cast<int>(kMaxResponse)) {
                item.response.clear();
                status = FTM_SEQ_STATUS_DATA_TOO_LARGE;
            } else {
                item.response.assign(response.buffer.begin(), response.buffer.begin() + response.size);
            }
            FTM_Sequencer_SendAsyncReponseMessage(handle, static_cast<uint32_t>(response.size), response.buffer.data(),
                                                  state->executing, static_cast<uint32_t>(exec), item.id, state->scheduledUs, t1,
                                                  0, t2 - t1);
            ++state->progress;
        }
        if (queue->current >= queue->items.size())
            state->executing = 0;
    }
    if (!state->executing && !state->completionLogged) {
        state->completionLogged = 1;
        SequencerLog(handle, "FTM_Sequencer_ProcessLoopIteration - completed execution at ElapsedTime = %d.", static_cast<int>(elapsed));
    }
    return status;
}

uint32_t FTM_Sequencer_ProgressCounter(DLIX_HANDLE handle)
{
    FtmSequencerState* state = State(handle);
    return state != nullptr ? state->progress : 0;
}

bool FTM_Sequencer_IsExecuting(DLIX_HANDLE handle)
{
    FtmSequencerState* state = State(handle);
    return state != nullptr && state->executing != 0;
}
