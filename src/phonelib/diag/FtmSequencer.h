#pragma once
// PC-side FTM sequencer engine: queues diag requests with timed waits, runs
// them as one timed sequence on the caller's thread and reports each
// executed item to the diag client's listener as an FTM sequencer log.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "phonelib/diag/DlixTypes.h"

enum FtmSequencerStatus : int {
    FTM_SEQ_STATUS_OK = 0,
    FTM_SEQ_STATUS_SEND_FAILED = 1,
    FTM_SEQ_STATUS_NO_STATE = 2,
    FTM_SEQ_STATUS_NO_QUEUE = 3,
    FTM_SEQ_STATUS_QUEUE_EXISTS = 4,
    FTM_SEQ_STATUS_QUEUE_INVALID = 5,
    FTM_SEQ_STATUS_QUEUE_FULL = 6,
    FTM_SEQ_STATUS_NO_NEXT_ITEM = 7,
    FTM_SEQ_STATUS_COMMAND_OVERRUN = 8,
    FTM_SEQ_STATUS_ITEM_NOT_FOUND = 9,
    FTM_SEQ_STATUS_MESSAGE_TOO_LARGE = 10,
    FTM_SEQ_STATUS_DATA_TOO_LARGE = 11,
    FTM_SEQ_STATUS_OUT_OF_MEMORY = 12,
    FTM_SEQ_STATUS_MISSING_COPY_ARG = 13,
    FTM_SEQ_STATUS_UNSUPPORTED = 14,
    FTM_SEQ_STATUS_ALREADY_EXECUTING = 16,
    FTM_SEQ_STATUS_NO_START_TIME = 17,
    FTM_SEQ_STATUS_BUSY = 18,
};

enum FtmSequencerCommand : uint16_t {
    FTM_SEQ_QUEUE_COMMANDS = 0,
    FTM_SEQ_ADD_WAIT_CMD = 1,
    FTM_SEQ_CAPTURE_CONTROL = 2,
    FTM_SEQ_EXECUTE_QUEUE_CMD = 3,
    FTM_SEQ_CLEAR_QUEUE_CMD = 4,
    FTM_SEQ_STATUS_CMD = 5,
    FTM_SEQ_GET_COMMAND_RESPONSE_DATA = 8,
    FTM_SEQ_GET_MULTIPLE_RESPONSE_DATA = 9,
};

struct FtmSequencerQueueItem {
    int32_t id = -1;
    std::vector<uint8_t> request;
    std::vector<uint8_t> response;  // at most 4096 bytes
};

struct FtmSequencerQueue {
    static constexpr size_t kMaxItems = 1000;
    std::vector<FtmSequencerQueueItem> items;
    size_t current = 0;  // next item to run
    bool valid = true;
    int32_t lastIndex = -1;
};

struct FtmSequencerState {
    uint8_t executing = 0;
    uint8_t capturing = 0;
    uint8_t reserved = 0;
    uint8_t completionLogged = 0;
    uint32_t startTick = 0;
    uint8_t startTimeSet = 0;
    FtmSequencerQueue* queue = nullptr;  // owned
    uint32_t scheduledUs = 0;
    uint32_t progress = 0;  // items executed so far
    ~FtmSequencerState() { delete queue; }
};

// A command response: kind, size and a 4096-byte buffer (made on demand).
struct FtmSequencerResponse {
    static constexpr size_t kSize = 4096;
    int kind = 0;
    int size = 0;
    std::vector<uint8_t> buffer;
};

void FTM_Sequencer_InitializeState(DLIX_HANDLE handle);
void FTM_Sequencer_Destructor(DLIX_HANDLE handle);
int FTM_Sequencer_ProcessClientRequestPacket(DLIX_HANDLE handle, uint32_t requestSize, const uint8_t* request,
                                             FtmSequencerResponse* response);
int FTM_Sequencer_ProcessLoopIteration(DLIX_HANDLE handle);
int FTM_Sequencer_SendAsyncReponseMessage(DLIX_HANDLE handle, uint32_t responseLength, const uint8_t* response,
                                          uint16_t sequenceStatus, uint32_t commandStatus, int32_t id, uint32_t scheduledUs,
                                          uint32_t startUs, uint32_t overrun, uint32_t durationUs);
int FTM_Sequencer_Adaptation_SetStartTime(DLIX_HANDLE handle);
int FTM_Sequencer_GetElapsedTime(DLIX_HANDLE handle, uint32_t* elapsedUs);
int FTM_Sequencer_AddItem(DLIX_HANDLE handle, int32_t id, uint32_t size, const uint8_t* request);
// Number of items the handle's sequencer has executed (grows as items run).
uint32_t FTM_Sequencer_ProgressCounter(DLIX_HANDLE handle);
bool FTM_Sequencer_IsExecuting(DLIX_HANDLE handle);
