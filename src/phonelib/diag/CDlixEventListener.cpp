#include "phonelib/diag/CDlixEventListener.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "phonelib/diag/DataLogFileHandler.h"
#include "phonelib/diag/DiagEventNames.h"
#include "phonelib/diag/DiagPacketQueue.h"
#include "phonelib/diag/DiagWireHelpers.h"
#include "phonelib/diag/Diag_FTM.h"

namespace {

using diagwire::Le16;
using diagwire::Le32;

constexpr uint8_t kLog = 0x10;
constexpr uint8_t kEventReport = 0x60;
constexpr uint8_t kExtMessage = 0x79;
constexpr uint8_t kWrapper = 0x98;
constexpr uint8_t kIgnored = 0x9D;
constexpr uint16_t kFtmLogCode = 0x117C;

const char* const kFtmGsmLogNames[8] = {
    "LOG_FTM2_START_GSM_MODE_CNF", "LOG_FTM2_SELECT_SPECIFIC_BCCH_CNF", "LOG_FTM2_START_IDLE_MODE_CNF",
    "LOG_FTM2_CHANNEL_ASSIGN_CNF", "LOG_FTM2_CHANNEL_RELEASE_CNF", "LOG_FTM2_STOP_GSM_MODE_CNF",
    "LOG_FTM2_PH_DATA_IND", "LOG_FTM2_FTM_LOG_GSM_BER_DED_RPT",
};
const char* const kWcdmaNames[8] = {
    "LOG_FTM2_WCDMA_START_MODE_CNF", "LOG_FTM2_WCDMA_STOP_MODE_CNF", "LOG_FTM2_WCDMA_START_IDLE_MODE_REQ",
    "LOG_FTM2_WCDMA_ACQUIRE_CNF ", "LOG_FTM2_WCDMA_CPHY_SETUP_CNF", "LOG_FTM2_WCDMA_PHYCHAN_ESTABLISHED_IND",
    "LOG_FTM2_WCDMA_CPHY_ERROR_IND", "LOG_FTM2_WCDMA_RL_FAILURE_IND",
};
const char* const kTdscdmaNames[8] = {
    "LOG_FTM2_TDSCDMA_START_MODE_CNF", "LOG_FTM2_TDSCDMA_STOP_MODE_CNF", "LOG_FTM2_TDSCDMA_IDLE_MODE_CNF",
    "LOG_FTM2_TDSCDMA_ACQUIRE_CNF ", "LOG_FTM2_TDSCDMA_CPHY_SETUP_CNF", "LOG_FTM2_TDSCDMA_PHYCHAN_ESTABLISHED_IND",
    "LOG_FTM2_TDSCDMA_CPHY_ERROR_IND", "LOG_FTM2_TDSCDMA_RL_FAILURE_IND",
};

} // namespace

CDlixEventListener::CDlixEventListener(DiagPacketQueue* asyncQueue, DiagPacketQueue* responseQueue, DiagEventQueue* eventQueue)
    : m_asyncQueue(asyncQueue), m_responseQueue(responseQueue), m_eventQueue(eventQueue)
{
}

CDlixEventListener::~CDlixEventListener() = default;

void CDlixEventListener::SetAsyncCallback(DlixAsyncPacketCallback callback, void* userValue)
{
    std::lock_guard<std::mutex> lock(m_callbackLock);
    m_callback = callback;
    m_callbackUser = userValue;
}

void CDlixEventListener::ClearSequenceFlags()
{
    m_sequenceCompleted = false;
    m_sequenceOverrun = false;
}

bool CDlixEventListener::GetSequenceResponse(uint32_t id, std::vector<uint8_t>& out)
{
    std::lock_guard<std::mutex> lock(m_lock);
    auto it = m_sequenceResponses.find(id);
    if (it == m_sequenceResponses.end())
        return false;
    out = it->second;
    return true;
}

void CDlixEventListener::ClearSequenceResponses()
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_sequenceResponses.clear();
}

void CDlixEventListener::OnEvent(uint32_t size, const uint8_t* data, uint32_t, uint32_t, uint32_t, uint32_t)
{
    if (size < 2 || size > DiagPacketRecord::kMaxData || data == nullptr)
        return;
    auto record = std::make_unique<DiagPacketRecord>();
    std::memset(record->data, 0, sizeof record->data);
    const bool wrapped = data[0] == kWrapper;
    if (wrapped) {
        const uint32_t n = size > 8 ? size - 8 : 0;
        record->length = static_cast<uint16_t>(n);
        if (n != 0)
            std::memcpy(record->data, data + 8, n);
    } else {
        record->length = static_cast<uint16_t>(size);
        std::memcpy(record->data, data, size);
    }

    DlixAsyncPacketCallback callback;
    void* user;
    {
        std::lock_guard<std::mutex> lock(m_callbackLock);
        callback = m_callback;
        user = m_callbackUser;
    }
    if (callback != nullptr)
        callback(size, data, user);

    bool validReport = false;
    switch (record->data[0]) {
    case kLog:
        if (record->length >= 8)
            ParseLog(*record);
        break;
    case kExtMessage:
        if (m_log != nullptr && m_log->IsCategoryEnabled(LOG_ASYNC)) {
            auto message = std::make_unique<ExtendedMessageRecord>();
            if (Diag_FTM::ParseExtendedMessage(record->data, record->length, *message, m_log))
                m_log->TextOut(LOG_ASYNC, "Debug Msg: %d.%d - %s-%d\t%s", message->ssid, static_cast<int>(message->mask),
                               message->fileName, message->line, message->text);
            else
                m_log->TextOut(LOG_ASYNC, "Debug Msg (cannot display expanded text): ParseExtendedMessage returns fail.");
        }
        break;
    case kEventReport: {
        const uint16_t streamLength = Le16(record->data + 1);
        validReport = streamLength != 0 && streamLength < 0x3400 && size > 3;
        if (validReport)
            ParseEventReport(*record);
        break;
    }
    default:
        break;
    }

    // Queueing by the first byte of the packet as received.
    switch (data[0]) {
    case kLog:
    case kWrapper:
        QueueAsync(*record, size, LOG_IO, true);
        break;
    case 0x1F:
    case kExtMessage:
    case 0x92:
    case 0x99:
    case 0x9C:
        QueueAsync(*record, size, LOG_IO_DEV, true);
        break;
    case kEventReport:
        if (validReport) {
            QueueAsync(*record, size, LOG_IO, false);
        } else {
            if (m_log != nullptr && m_log->IsCategoryEnabled(LOG_IO))
                m_log->TextOut(LOG_IO, "ASYNC REC--listener--(%d bytes): %s", static_cast<int>(size),
                               PacketHexText(record->data, record->length).c_str());
            m_responseQueue->Push(*record);
        }
        break;
    case kIgnored:
        break;
    default:
        if (m_log != nullptr && m_log->IsCategoryEnabled(LOG_IO))
            m_log->TextOut(LOG_IO, "SYNC REC--listener--(%d bytes): %s", static_cast<int>(size),
                           PacketHexText(record->data, record->length).c_str());
        m_responseQueue->Push(*record);
        break;
    }
}

void CDlixEventListener::QueueAsync(const DiagPacketRecord& record, uint32_t size, uint32_t lineCategory, bool dlf)
{
    if (!m_phoneLogging)
        return;
    m_asyncQueue->Push(record);
    if (m_log == nullptr)
        return;
    if (m_log->IsCategoryEnabled(lineCategory))
        m_log->TextOut(lineCategory, "ASYNC REC (%d bytes): %s", static_cast<int>(size),
                       PacketHexText(record.data, std::min<size_t>(size, DiagPacketRecord::kMaxData)).c_str());
    if (dlf)
        m_log->Dlf().WritePacket(record.data, record.length);
}

void CDlixEventListener::ParseLog(const DiagPacketRecord& record)
{
    const uint16_t logCode = Le16(record.data + 6);
    switch (logCode) {
    case 0x108A: ParseEvdoLog(0, record); return;
    case 0x1068: ParseEvdoLog(3, record); return;
    case 0x1084: ParseEvdoLog(4, record); return;
    case 0x1069: ParseEvdoLog(5, record); return;
    case 0x1192: ParseEvdoLog(6, record); return;
    case 0x1296: ParseEvdoLog(7, record); return;
    case 0x12A2: ParseEvdoLog(8, record); return;
    case 0x129C: ParseEvdoLog(9, record); return;
    case 0x119A:
    case 0x119C:
        if (m_log != nullptr)
            m_log->TextOut(LOG_ASYNC, "%s", "FTM_CDMA2000_NS_Log_FingerInfo");
        return;
    case 0x10C9: RaiseCdma2000Event(3); return;
    case 0x10D9: RaiseCdma2000Event(4); return;
    case 0x1558: ParseWcnssAudioLog(record); return;
    case 0x1802: ParseNfcLog(record); return;
    case kFtmLogCode: break;
    default: return;  // logs of other codes are only queued
    }
    const uint16_t ftmLogId = Le16(record.data + 16);
    switch (ftmLogId) {
    case 4: RaiseCdma2000Event(5); break;
    case 5: ParseEvdoLog(1, record); break;
    case 6: RaiseCdma2000Event(6); break;
    case 7: ParseEvdoLog(2, record); break;
    case 13: ParseAntLog(record); break;
    case 17: StoreSequencerLog(record, true); break;
    default: ParseRadioFtmLog(ftmLogId, record); break;
    }
}

namespace {

const char* const kEvdoLogNames[10] = {
    "FTM_EVDO_NS_Log_FingerInfo", "FTM_EVDO_NS_Log_AGC_C0", "FTM_EVDO_NS_Log_AGC_C1", "FTM_EVDO_NS_Log_PER",
    "FTM_EVDO_NS_Log_FWD_Stat_Summary", "FTM_EVDO_NS_Log_Power_Summary", "FTM_EVDO_NS_Log_RevA_SU_FWD_Stat_Summary",
    "FTM_EVDO_NS_Log_MC_Airlink_Summary", "FTM_EVDO_NS_Log_MC_SU_FWD_Stat_Summary", "FTM_EVDO_NS_Log_MC_Power_Summary",
};
const char* const kEvdoEventNames[14] = {
    "FTM_EVDO_NS_Event_Synchronization", "FTM_EVDO_NS_Event_Idle", "FTM_EVDO_NS_Event_Traffic",
    "FTM_EVDO_NS_Event_Deassign", "FTM_EVDO_NS_Event_PrimaryAGC", "FTM_EVDO_NS_Event_SecondaryAGC",
    "FTM_EVDO_NS_Event_PER_Update", "FTM_EVDO_NS_Event_C2I_Update", "FTM_EVDO_NS_Event_FWD_Stat_Summary_Update",
    "FTM_EVDO_NS_Event_Power_Update", "FTM_EVDO_NS_Event_RevA_SU_FWD_Stat_Summary_Update",
    "FTM_EVDO_NS_Event_MC_Airlink_Summary_Update", "FTM_EVDO_NS_Event_MC_SU_FWD_Stat_Summary_Update",
    "FTM_EVDO_NS_Event_MC_Power_Update",
};
const char* const kCdma2000EventNames[7] = {
    "FTM_CDMA2000_NS_Event_PilotAcq", "FTM_CDMA2000_NS_Event_RecSync", "FTM_CDMA2000_NS_Event_Traffic",
    "FTM_CDMA2000_NS_Event_RDA_Update", "FTM_CDMA2000_NS_Event_RDA2_Update", "FTM_CDMA2000_NS_Event_PrimaryAGC",
    "FTM_CDMA2000_NS_Event_SecondaryAGC",
};
// Event raised by EV-DO log types 1..9.
const int kEvdoTypeEvent[10] = {-1, 4, 5, 6, 8, 9, 10, 11, 12, 13};

const char* NciNotificationType(uint8_t b0, uint8_t b1)
{
    const uint8_t g = b0 & 0xEF;
    const uint8_t o = b1 & 0x3F;
    if (g == 0x60) {
        switch (o) {
        case 0: return "NCI Notification type = CORE_RESET_NTF";
        case 6: return "NCI Notification type = CORE_CONN_CREDITS_NTF";
        case 7: return "NCI Notification type = CORE_GENERIC_ERROR_NTF";
        case 8: return "NCI Notification type = CORE_INTERFACE_ERROR_NTF";
        default: break;
        }
    } else if (g == 0x61) {
        switch (o) {
        case 2: return "NCI Notification type = RF_GET_LISTEN_MODE_ROUTING_NTF";
        case 3: return "NCI Notification type = RF_DISCOVER_NTF";
        case 5: return "NCI Notification type = RF_INTF_ACTIVATED_NTF";
        case 6: return "NCI Notification type = RF_DEACTIVATE_NTF";
        case 7: return "NCI Notification type = RF_FIELD_INFO_NTF";
        case 8: return "NCI Notification type = RF_T3T_POLLING_NTF";
        case 9: return "NCI Notification type = RF_NFCEE_ACTION_NTF";
        case 10: return "NCI Notification type = RF_NFCEE_DISCOVERY_REQ_NTF";
        default: break;
        }
    } else if (g == 0x62 && o == 0) {
        return "NCI Notification type = NFCEE_DISCOVER_NTF";
    } else if (g == 0x6F) {
        return "NCI Notification type = PROPRIETARY_NTF";
    }
    return "NCI Notification type = UNKNOWN_NTF";
}

} // namespace

void CDlixEventListener::RaiseEvdoEvent(int index)
{
    const bool wasClear = !m_evdoMarkers[index];
    m_evdoMarkers[index] = true;
    if (index == 4 || index == 5 || m_log == nullptr)
        return;
    m_log->TextOut(LOG_ASYNC, "1XEVDO NS Event: %s", kEvdoEventNames[index]);
    if (wasClear)
        m_log->TextOut(LOG_RET, "1XEVDO NS Event: %s", kEvdoEventNames[index]);
}

void CDlixEventListener::RaiseCdma2000Event(int index)
{
    std::lock_guard<std::mutex> lock(m_lock);
    const bool wasClear = !m_cdma2000Markers[index];
    m_cdma2000Markers[index] = true;
    if (index == 5 || index == 6 || m_log == nullptr)
        return;
    m_log->TextOut(LOG_ASYNC, "CDMA2000 NS Event: %s", kCdma2000EventNames[index]);
    if (wasClear)
        m_log->TextOut(LOG_RET, "CDMA2000 NS Event: %s", kCdma2000EventNames[index]);
}

void CDlixEventListener::ParseEvdoLog(int type, const DiagPacketRecord& record)
{
    std::lock_guard<std::mutex> lock(m_lock);
    const uint8_t* p = record.data;
    if ((type == 0 || type == 3) && m_log != nullptr)
        m_log->TextOut(LOG_ASYNC, "%s", kEvdoLogNames[type]);
    if (type == 0) {
        const int state = p[16];
        if (m_log != nullptr)
            m_log->TextOut(LOG_ASYNC, "Searcher state = %d", state);
        switch (state) {
        case 2: RaiseEvdoEvent(0); break;
        case 3: RaiseEvdoEvent(1); break;
        case 4: RaiseEvdoEvent(2); break;
        case 0: RaiseEvdoEvent(3); break;
        default: break;
        }
        return;
    }
    if (type == 8) {
        const int carrier = p[22] & 0x0F;
        const uint16_t w = Le16(p + 23);
        if (carrier > 2 && m_log != nullptr)
            m_log->TextOut(LOG_ERR,
                           "MC Throughput log packet 0x12A2 received with invalid carrier id = %d, band class = %d, channel = %d.",
                           carrier, (w >> 11) & 0x1F, w & 0x7FF);
    }
    RaiseEvdoEvent(kEvdoTypeEvent[type]);
}

void CDlixEventListener::ParseAntLog(const DiagPacketRecord& record)
{
    std::lock_guard<std::mutex> lock(m_lock);
    const uint8_t* p = record.data;
    if (m_antFull) {
        if (m_log != nullptr)
            m_log->TextOut(LOG_ASYNC, "Received ANT FTM log.  Buffer is already full. Log is NOT copied internal Bluetooth FTM log buffer!");
        return;
    }
    if (p[19] == 0x40 && p[21] == 0x01)
        return;
    if (m_antLogs.empty())
        m_antLogs.resize(kAntEntries);
    ShortLogEntry& e = m_antLogs[m_antCount];
    e.timeStampLow = Le32(p + 8);
    e.timeStampHigh = Le32(p + 12);
    const int length = std::clamp(static_cast<int>(Le16(p + 2)) - 14, 0, 258);
    e.length = static_cast<uint16_t>(length);
    std::memcpy(e.data, p + 18, static_cast<size_t>(length));
    ++m_antCount;
    if (m_log != nullptr)
        m_log->TextOut(LOG_ASYNC, "Received ANT FTM Log 0x117C.  Log is copied to the internal ANT FTM log buffer.");
    if (m_antCount >= kAntEntries) {
        m_antFull = true;
        if (m_log != nullptr)
            m_log->TextOut(LOG_ASYNC, "Buffer is full!");
    }
}

void CDlixEventListener::ParseNfcLog(const DiagPacketRecord& record)
{
    std::lock_guard<std::mutex> lock(m_lock);
    const uint8_t* p = record.data;
    if (m_nfcFull) {
        if (m_log != nullptr)
            m_log->TextOut(LOG_ASYNC, "Received NFC FTM log.  Buffer is already full. Log is NOT copied internal NFC FTM log buffer!");
        return;
    }
    if (m_nfcLogs.empty())
        m_nfcLogs.resize(kNfcEntries);
    ShortLogEntry& e = m_nfcLogs[m_nfcCount];
    e.timeStampLow = Le32(p + 8);
    e.timeStampHigh = Le32(p + 12);
    const int length = std::clamp(static_cast<int>(Le16(p + 2)) - 12, 0, 258);
    e.length = static_cast<uint16_t>(length);
    std::memcpy(e.data, p + 16, static_cast<size_t>(length));
    ++m_nfcCount;
    if (m_log != nullptr) {
        m_log->TextOut(LOG_ASYNC, "Received NFC FTM Log 0x1802.  Log is copied to the internal NFC FTM log buffer.");
        char text[1024];
        std::snprintf(text, sizeof text, "NCI Notification( len = %d, payload = ", length);
        std::string line = text;
        for (int i = 0; i < length; ++i) {
            std::snprintf(text, sizeof text, " %02X", e.data[i]);
            line += text;
        }
        line += " )";
        m_log->TextOut(LOG_ASYNC, "%s", line.c_str());
        m_log->TextOut(LOG_ASYNC, "%s", NciNotificationType(e.data[0], e.data[1]));
    }
    if (m_nfcCount >= kNfcEntries) {
        m_nfcFull = true;
        if (m_log != nullptr)
            m_log->TextOut(LOG_ASYNC, "Buffer is full!");
    }
}

void CDlixEventListener::ParseWcnssAudioLog(const DiagPacketRecord& record)
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_wcnssFull)
        return;
    const uint8_t* p = record.data;
    if (m_wcnssLogs.empty())
        m_wcnssLogs.resize(kWcnssEntries);
    WcnssAudioEntry& e = m_wcnssLogs[m_wcnssIndex];
    for (int i = 0; i < 4; ++i)
        e.header[i] = Le32(p + 8 + 4 * i);
    const uint32_t source = e.header[3];
    if (source != m_wcnssDesiredSource) {
        if (m_log != nullptr)
            m_log->TextOut(LOG_ASYNC,
                           "Received WCNSS AUDIO Log (0x%X). Audio Source (0x%X) is NOT the desired Audio Source (0x%X). Log is NOT "
                           "copied to the internal WCNSS AUDIO log buffer",
                           0x1558, source, m_wcnssDesiredSource);
        std::memset(e.header, 0, sizeof e.header);
        return;
    }
    for (int i = 0; i < 5; ++i)
        e.info[i] = Le32(p + 24 + 4 * i);
    uint32_t size = e.info[4];
    if (size > 960) {
        if (m_log != nullptr)
            m_log->TextOut(LOG_ERR,
                           "Received WCNSS AUDIO Log (0x%X). Payload size %d exceeds buffer size (WCNSS_AUDIO_LOG_PAYLOAD_MAX_SIZE = "
                           "%d). Audio payload data has been truncated",
                           0x1558, static_cast<int>(size), 960);
        size = 960;
    }
    std::memcpy(e.payload, p + 44, size);
    if (m_log != nullptr)
        m_log->TextOut(LOG_ASYNC, "Received WCNSS AUDIO Log (0x%X).  Log is copied to the internal WCNSS AUDIO log buffer at index %d",
                       0x1558, static_cast<int>(m_wcnssIndex));
    m_wcnssTotalBytes += size;
    if (m_wcnssIndex++ == kWcnssEntries - 1) {
        m_wcnssFull = true;
        if (m_log != nullptr)
            m_log->TextOut(LOG_ASYNC, "WCNSS AUDIO Log Buffer is full!");
    }
}

bool CDlixEventListener::GetEvdoMarker(int index)
{
    std::lock_guard<std::mutex> lock(m_lock);
    return index >= 0 && index < kEvdoEvents && m_evdoMarkers[index];
}

bool CDlixEventListener::GetCdma2000Marker(int index)
{
    std::lock_guard<std::mutex> lock(m_lock);
    return index >= 0 && index < kCdma2000Events && m_cdma2000Markers[index];
}

uint16_t CDlixEventListener::GetAntCount()
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_antCount;
}

bool CDlixEventListener::IsAntBufferFull()
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_antFull;
}

bool CDlixEventListener::GetAntEntry(uint16_t index, ShortLogEntry& out)
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (index >= m_antCount)
        return false;
    out = m_antLogs[index];
    return true;
}

uint16_t CDlixEventListener::GetNfcCount()
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_nfcCount;
}

bool CDlixEventListener::IsNfcBufferFull()
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_nfcFull;
}

bool CDlixEventListener::GetNfcEntry(uint16_t index, ShortLogEntry& out)
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (index >= m_nfcCount)
        return false;
    out = m_nfcLogs[index];
    return true;
}

uint32_t CDlixEventListener::GetWcnssIndex()
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_wcnssIndex;
}

uint32_t CDlixEventListener::GetWcnssTotalBytes()
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_wcnssTotalBytes;
}

bool CDlixEventListener::IsWcnssBufferFull()
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_wcnssFull;
}

bool CDlixEventListener::GetWcnssEntry(uint32_t index, WcnssAudioEntry& out)
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_wcnssLogs.empty() || index >= kWcnssEntries)
        return false;
    out = m_wcnssLogs[index];
    return true;
}

void CDlixEventListener::ParseRadioFtmLog(uint16_t ftmLogId, const DiagPacketRecord& record)
{
    if (m_log == nullptr || !m_log->IsCategoryEnabled(LOG_ASYNC))
        return;
    const uint8_t* p = record.data;
    const uint8_t sub = p[18];
    const int b19 = p[19];
    const int b20 = p[20];
    DataLogFileHandler& log = *m_log;
    switch (ftmLogId) {
    case 0x1005:  // GSM
        if (sub < 8) {
            log.TextOut(LOG_ASYNC, "%s", kFtmGsmLogNames[sub]);
            if (sub == 1) {
                log.TextOut(LOG_ASYNC, "         LOG_FTM2_SELECT_SPECIFIC_BCCH_CNF.bSCCH_Found = %d", b19);
                log.TextOut(LOG_ASYNC, "            LOG_FTM2_SELECT_SPECIFIC_BCCH_CNF.iSchData = %d", b20);
            } else if (sub == 3) {
                log.TextOut(LOG_ASYNC, "         LOG_FTM2_CHANNEL_ASSIGN_CNF.iCHANNEL_ASSIGN_CNF_status = %d", b19);
            } else if (sub == 6) {
                log.TextOut(LOG_ASYNC, "      LOG_FTM2_PH_DATA_IND.iPH_ChannelType = %d", b19);
                log.TextOut(LOG_ASYNC, "         LOG_FTM2_PH_DATA_IND.iPH_CRC_Pass = %d", b20);
            } else if (sub == 7) {
                log.TextOut(LOG_ASYNC, "      LOG_FTM2_FTM_LOG_GSM_BER_DED_RPT.iDED_RPtRxLev_Full = %d", b19);
                log.TextOut(LOG_ASYNC, "     LOG_FTM2_FTM_LOG_GSM_BER_DED_RPT.iDED_RPtRxQual_Full = %d", b20);
            }
        } else if (sub == 64) {
            log.TextOut(LOG_ASYNC, "%s", "FTM_LOG_EGPRS_BER_TBF_IND");
            log.TextOut(LOG_ASYNC, "         FTM_LOG_EGPRS_BER_TBF_IND.type = %d", b19);
            log.TextOut(LOG_ASYNC, "        FTM_LOG_EGPRS_BER_TBF_IND.event = %d", b20);
        } else if (sub == 65) {
            log.TextOut(LOG_ASYNC, "%s", "FTM_LOG_EGPRS_BER_MAC_PH_DATA_IND");
        } else if (sub == 66) {
            log.TextOut(LOG_ASYNC, "%s", "FTM_LOG_EGPRS_BER_SERVING_MEAS_IND");
            log.TextOut(LOG_ASYNC, "         LOG_FTM2_CHANNEL_ASSIGN_CNF.RxLev_average = %d", b19);
        }
        break;
    case 0x1006:  // WCDMA
        if (sub < 8) {
            log.TextOut(LOG_ASYNC, "%s", kWcdmaNames[sub]);
            if (sub == 3) {
                log.TextOut(LOG_ASYNC, "        LOG_FTM2_WCDMA_ACQUIRE_CNF.status = %d", b19);
                log.TextOut(LOG_ASYNC, "     LOG_FTM2_WCDMA_ACQUIRE_CNF.frequency = %d", Le16(p + 20));
                log.TextOut(LOG_ASYNC, "      LOG_FTM2_WCDMA_ACQUIRE_CNF.scr_code = %d", Le16(p + 22));
            } else if (sub == 4) {
                log.TextOut(LOG_ASYNC, "         LOG_FTM2_WCDMA_CPHY_SETUP_CNF.status = %d", b19);
            } else if (sub == 5) {
                log.TextOut(LOG_ASYNC, "      LOG_FTM2_WCDMA_PHYCHAN_ESTABLISHED_IND.status = %d", b19);
            }
        } else if (sub >= 64 && sub <= 66) {
            static const char* const names[3] = {"FTM_LOG_HSDPA_HS_CHANNEL_START_IND", "FTM_LOG_HSDPA_HS_CHANNEL_STOP_IND",
                                                 "FTM_LOG_HSDPA_HS_CHANNEL_RECFG_IND"};
            static const char* const lines[3] = {"        FTM_LOG_HSDPA_HS_CHANNEL_START_IND.status = %d",
                                                 "        FTM_LOG_HSDPA_HS_CHANNEL_STOP_IND.status = %d",
                                                 "        FTM_LOG_HSDPA_HS_CHANNEL_RECFG_IND.ReconfigureStatus = %d"};
            log.TextOut(LOG_ASYNC, "%s", names[sub - 64]);
            log.TextOut(LOG_ASYNC, lines[sub - 64], b19);
        }
        break;
    case 0x1004:  // WCDMA AGC
        log.TextOut(LOG_ASYNC, "        LOG_FTM2_LOG_WCDMA_AGC detected");
        break;
    case 0x1122: {  // TD-SCDMA
        std::lock_guard<std::mutex> lock(m_lock);
        if (sub < 8) {
            log.TextOut(LOG_ASYNC, "%s", kTdscdmaNames[sub]);
            if (sub == 3) {
                log.TextOut(LOG_ASYNC, "        LOG_FTM2_TDSCDMA_ACQUIRE_CNF.status = %d", b19);
                log.TextOut(LOG_ASYNC, "     LOG_FTM2_TDSCDMA_ACQUIRE_CNF.frequency = %d", Le16(p + 20));
            } else if (sub == 4) {
                log.TextOut(LOG_ASYNC, "         LOG_FTM2_TDSCDMA_CPHY_SETUP_CNF.status = %d", b19);
            } else if (sub == 5) {
                log.TextOut(LOG_ASYNC, "      LOG_FTM2_TDSCDMA_PHYCHAN_ESTABLISHED_IND.status = %d", b19);
            }
        }
        break;
    }
    default:
        break;
    }
}

void CDlixEventListener::StoreSequencerLog(const DiagPacketRecord& message, bool log)
{
    const uint8_t* p = message.data;
    const uint16_t status = Le16(p + 18);
    const uint32_t id = Le32(p + 24);
    const uint32_t est = Le32(p + 28);
    const uint32_t ast = Le32(p + 32);
    const uint32_t overrun = Le32(p + 36);
    const uint32_t dur = Le32(p + 40);
    if (log && m_log != nullptr)
        m_log->TextOut(LOG_ASYNC, "FTM_LOG_SEQUENCER SEQ_STATUS=%d, ID=%d, EST=%d, AST=%d, DELTA_T=%d, DUR=%d, OVERRUN FLAG=%d",
                       status, static_cast<int>(id), static_cast<int>(est), static_cast<int>(ast),
                       static_cast<int>(ast - est), static_cast<int>(dur), static_cast<int>(overrun));
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_sequenceResponses[id].assign(p, p + 4096);
    }
    if (status == 1) {
        m_sequenceCompleted = true;
        if (m_log != nullptr)
            m_log->TextOut(LOG_ASYNC, "Sequence Completed ID=%d", static_cast<int>(id));
    }
    if (overrun == 1)
        m_sequenceOverrun = true;
}

void CDlixEventListener::ParseEventReport(const DiagPacketRecord& record)
{
    const uint8_t* p = record.data;
    const size_t limit = record.length;
    const size_t end = std::min<size_t>(3 + Le16(p + 1), limit);
    size_t pos = 3;
    while (pos < end) {
        // Nothing is read beyond the packet: an event cut short ends the parse.
        if (pos + 2 > limit)
            break;
        const uint16_t header = Le16(p + pos);
        DiagEventRecord ev;
        ev.eventId = header & 0x0FFF;
        ev.timeStampLength = (header & 0x8000) ? 2 : 8;
        const unsigned form = (header >> 13) & 0x3;
        size_t at = pos + 2;
        if (at + ev.timeStampLength > limit)
            break;
        std::memcpy(ev.timeStamp, p + at, ev.timeStampLength);
        at += ev.timeStampLength;
        size_t payloadLength = 0;
        if (form == 1 || form == 2) {
            payloadLength = form;
        } else if (form == 3) {
            if (at + 1 > limit)
                break;
            payloadLength = p[at++];
        }
        if (at + payloadLength > limit)
            break;
        ev.payloadLength = static_cast<uint8_t>(payloadLength);
        std::memcpy(ev.payload, p + at, payloadLength);
        at += payloadLength;
        m_eventQueue->Push(ev);
        if (m_log != nullptr) {
            char name[256];
            GetEventName(ev.eventId, name, sizeof name);
            m_log->TextOut(LOG_ASYNC, "Event ID: %d, %s", ev.eventId, name);
            m_log->TextOut(LOG_ASYNC, " Event payload data: %s", DataLogFileHandler::HexText(ev.payload, ev.payloadLength).c_str());
            m_log->Dlf().WriteEvent(p + pos, at - pos);
        }
        pos = at;
    }
}
