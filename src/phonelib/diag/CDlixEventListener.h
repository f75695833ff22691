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

    // Short-range radio log buffers and non-signalling event markers.
    struct ShortLogEntry {
        uint32_t timeStampLow = 0;
        uint32_t timeStampHigh = 0;
        uint8_t data[258] = {};
        uint16_t length = 0;
    };
    struct WcnssAudioEntry {
        uint32_t header[4] = {};
        uint32_t info[5] = {};  // the last is the payload size
        uint8_t payload[960] = {};
    };
    static constexpr int kEvdoEvents = 14;
    static constexpr int kCdma2000Events = 7;
    static constexpr uint16_t kAntEntries = 255;
    static constexpr uint16_t kNfcEntries = 1000;
    static constexpr uint32_t kWcnssEntries = 4096;
    bool GetEvdoMarker(int index);
    bool GetCdma2000Marker(int index);
    uint16_t GetAntCount();
    bool IsAntBufferFull();
    bool GetAntEntry(uint16_t index, ShortLogEntry& out);
    uint16_t GetNfcCount();
    bool IsNfcBufferFull();
    bool GetNfcEntry(uint16_t index, ShortLogEntry& out);
    uint32_t GetWcnssIndex();
    uint32_t GetWcnssTotalBytes();
    bool IsWcnssBufferFull();
    bool GetWcnssEntry(uint32_t index, WcnssAudioEntry& out);

private:
    void ParseLog(const DiagPacketRecord& record);
    void ParseRadioFtmLog(uint16_t ftmLogId, const DiagPacketRecord& record);
    void ParseEventReport(const DiagPacketRecord& record);
    void ParseEvdoLog(int type, const DiagPacketRecord& record);
    void RaiseEvdoEvent(int index);
    void RaiseCdma2000Event(int index);
    void ParseAntLog(const DiagPacketRecord& record);
    void ParseNfcLog(const DiagPacketRecord& record);
    void ParseWcnssAudioLog(const DiagPacketRecord& record);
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
    bool m_evdoMarkers[kEvdoEvents] = {};
    bool m_cdma2000Markers[kCdma2000Events] = {};
    std::vector<ShortLogEntry> m_antLogs;
    uint16_t m_antCount = 0;
    bool m_antFull = false;
    std::vector<ShortLogEntry> m_nfcLogs;
    uint16_t m_nfcCount = 0;
    bool m_nfcFull = false;
    std::vector<WcnssAudioEntry> m_wcnssLogs;  // allocated on the first audio log
    uint32_t m_wcnssIndex = 0;
    uint32_t m_wcnssTotalBytes = 0;
    bool m_wcnssFull = false;
    uint32_t m_wcnssDesiredSource = 0x1003;
};
