#include "phonelib/diag/CDlixEventListener.h"

#include <cstring>
#include <memory>

#include "phonelib/diag/DataLogFileHandler.h"
#include "phonelib/diag/DiagEventNames.h"
#include "phonelib/diag/DiagPacketQueue.h"

namespace {

uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

uint32_t Le32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

constexpr uint8_t kLog = 0x10;
constexpr uint8_t kEventReport = 0x60;
constexpr uint8_t kExtMessage = 0x79;
constexpr uint8_t kWrapper = 0x98;
constexpr uint8_t kIgnored = 0x9D;
constexpr uint16_t kFtmLogCode = 0x117C;

const char* const kGsmNames[8] = {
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
        // Expanded message text is produced by the message parser of the
        // diag command family; without it the line says so.
        if (m_log != nullptr && m_log->IsCategoryEnabled(LOG_ASYNC))
            m_log->TextOut(LOG_ASYNC, "Debug Msg (cannot display expanded text): ParseExtendedMessage returns fail.");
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
                               DataLogFileHandler::HexText(record->data, record->length).c_str());
            m_responseQueue->Push(*record);
        }
        break;
    case kIgnored:
        break;
    default:
        if (m_log != nullptr && m_log->IsCategoryEnabled(LOG_IO))
            m_log->TextOut(LOG_IO, "SYNC REC--listener--(%d bytes): %s", static_cast<int>(size),
                           DataLogFileHandler::HexText(record->data, record->length).c_str());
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
                       DataLogFileHandler::HexText(record.data, std::min<long>(size, DiagPacketRecord::kMaxData)).c_str());
    if (dlf)
        m_log->Dlf().WritePacket(record.data, record.length);
}

void CDlixEventListener::ParseLog(const DiagPacketRecord& record)
{
    const uint16_t logCode = Le16(record.data + 6);
    if (logCode != kFtmLogCode)
        return;  // logs of other codes are only queued
    const uint16_t ftmLogId = Le16(record.data + 16);
    if (ftmLogId == 17)
        StoreSequencerLog(record, true);
    else
        ParseRadioFtmLog(ftmLogId, record);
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
            log.TextOut(LOG_ASYNC, "%s", kGsmNames[sub]);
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
