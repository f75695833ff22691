#pragma once
// Per-diag-client packet listener: offers each received packet to the
// asynchronous callback, parses what the library reacts to (event reports,
// FTM sequencer logs, FTM radio logs) and sorts the packet into the response
// queue or, while phone logging is on, the asynchronous queue.
#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

#include "phonelib/diag/CDlixEvents.h"
#include "phonelib/diag/DlixTypes.h"

class DataLogFileHandler;
class DiagPacketQueue;
class DiagEventQueue;
struct DiagPacketRecord;

class CDlixEventListener : public CDlixEvents_Listener {
public:
    CDlixEventListener(DiagPacketQueue* asyncQueue, DiagPacketQueue* responseQueue, DiagEventQueue* eventQueue);
    ~CDlixEventListener() override;

    void OnEvent(uint32_t size, const uint8_t* data, uint32_t a, uint32_t b, uint32_t c, uint32_t d) override;
    virtual void SetPhoneLoggingState(bool on) { m_phoneLogging = on; }
    bool GetPhoneLoggingState() const { return m_phoneLogging; }

    void SetLog(DataLogFileHandler* log) { m_log = log; }
    void SetAsyncCallback(DlixAsyncPacketCallback callback, void* userValue);

    // FTM sequencer log state.
    bool IsSequenceCompleted() const { return m_sequenceCompleted; }
    bool IsSequenceOverrun() const { return m_sequenceOverrun; }
    void ClearSequenceFlags();
    bool GetSequenceResponse(uint32_t id, std::vector<uint8_t>& out);
    void ClearSequenceResponses();
    void StoreSequencerLog(const DiagPacketRecord& message, bool log);

private:
    void ParseLog(const DiagPacketRecord& record);
    void ParseRadioFtmLog(uint16_t ftmLogId, const DiagPacketRecord& record);
    void ParseEventReport(const DiagPacketRecord& record);
    void QueueAsync(const DiagPacketRecord& record, uint32_t size, uint32_t lineCategory, bool dlf);

    std::atomic<bool> m_sequenceCompleted{false};
    std::atomic<bool> m_sequenceOverrun{false};
    DiagPacketQueue* m_asyncQueue;
    DiagPacketQueue* m_responseQueue;
    DiagEventQueue* m_eventQueue;
    std::atomic<bool> m_phoneLogging{false};
    std::mutex m_callbackLock;
    DlixAsyncPacketCallback m_callback = nullptr;
    void* m_callbackUser = nullptr;
    DataLogFileHandler* m_log = nullptr;
    std::mutex m_lock;
    std::map<uint32_t, std::vector<uint8_t>> m_sequenceResponses;
};
