// The CDMA Tx/Rx frequency calibration sweep: one request listing the
// channels and steps, the results arriving as FTM log 11.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "phonelib/diag/DataLogFileHandler.h"
#include "phonelib/diag/Diag_FTM.h"
#include "phonelib/ftm/DiagFtmCellular.h"
#include "phonelib/ftm/FreqCalSweep.h"
#include "platform/Clock.h"

namespace detail_DiagFtmFreqCalSweep {

// Reads the log payload (after its uint16 log code) into the record; false
// when the payload is short or its counts exceed the record.
bool ParseLog(const uint8_t* p, size_t n, FtmTxRxFreqCalSweep& r, DataLogFileHandler& log)
{
    size_t at = 2;
    auto need = [&](size_t k) { return at + k <= n; };
    if (!need(4))
        return false;
    uint16_t chain;
    std::memcpy(&chain, p + at, 2);
    const uint8_t f = p[at + 2];
    const uint8_t s = p[at + 3];
    at += 4;
    log.TextOut(LOG_RET, "Rx Chain: %d", chain);
    log.TextOut(LOG_RET, "Num Freqs: %d", f);
    log.TextOut(LOG_RET, "Num Steps: %d", s);
    if (f > FtmTxRxFreqCalSweep::kMaxFreqs || s > FtmTxRxFreqCalSweep::kMaxSteps)
        return false;
    const size_t size = 2u * f + 4u * s + 2u * f * s + 2u * s + 2u * f * s + 2u * s;
    if (!need(size))
        return false;
    auto words = [&](uint16_t* out, size_t count) {
        std::memcpy(out, p + at, 2 * count);
        at += 2 * count;
    };
    auto bytes = [&](uint8_t* out, size_t count) {
        std::memcpy(out, p + at, count);
        at += count;
    };
    r.rxChain = chain;
    r.numFreqs = f;
    r.numSteps = s;
    words(r.channels, f);
    words(r.txAgcPdm, s);
    words(r.primaryAgc, s);
    for (unsigned i = 0; i < f; ++i)
        words(r.primaryRxResults[i], s);
    bytes(r.paRange, s);
    bytes(r.readHdet, s);
    for (unsigned i = 0; i < f; ++i)
        words(r.hdetResults[i], s);
    bytes(r.rxAction, s);
    bytes(r.rxPowerMode, s);
    r.resultsValid = 1;
    return true;
}

void LogResults(const char* title, const uint16_t (*rows)[FtmTxRxFreqCalSweep::kMaxSteps], unsigned f, unsigned s,
                DataLogFileHandler& log)
{
    log.TextOut(LOG_RET, "%s", title);
    for (unsigned i = 0; i < f; ++i) {
        std::string line = std::to_string(i);
        for (unsigned k = 0; k < s; ++k)
            line += " \t" + std::to_string(rows[i][k]);
        log.TextOut(LOG_RET, "%s", line.c_str());
    }
    log.TextOut(LOG_RET, "%s", std::string(22, '-').c_str());
}

} // namespace detail_DiagFtmFreqCalSweep

bool DiagFtmCellular::FTM_TX_RX_FREQ_CAL_SWEEP(FtmTxRxFreqCalSweep* r)
{
    using namespace detail_DiagFtmFreqCalSweep;
    DataLogFileHandler& log = Log();
    if (r == nullptr)
        return false;
    const unsigned f = r->numFreqs;
    const unsigned s = r->numSteps;
    log.TextOut(LOG_FN, "DLIX_FTM_TX_RX_FREQ_CAL_SWEEP(  iNumFreq = %d, iNumSteps = %d)", f, s);
    if (f > FtmTxRxFreqCalSweep::kMaxFreqs) {
        log.TextOut(LOG_RET, "DLIX_FTM_TX_RX_FREQ_CAL_SWEEP() -- Invalid number of frequencies");
        return false;
    }
    if (s > FtmTxRxFreqCalSweep::kMaxSteps) {
        log.TextOut(LOG_RET, "DLIX_FTM_TX_RX_FREQ_CAL_SWEEP() -- Invalid number of segments ");
        return false;
    }
    const int64_t started = platform::NowMs();
    m_diag->FTM_LOG_StartFTM_Log(11, 60000);
    FormatRfCommonHeader(130, static_cast<uint16_t>((f + 2) * 2 + 11 * s), 12);
    m_packet.PushWord(r->rxChain);
    m_packet.PushByte(f);
    m_packet.PushByte(s);
    m_packet.PushWord(r->stepLength);
    m_packet.PushBytes(r->channels, 2 * f);
    m_packet.PushBytes(r->txAgcPdm, 2 * s);
    m_packet.PushBytes(r->primaryAgc, 2 * s);
    m_packet.PushBytes(r->paRange, s);
    m_packet.PushBytes(r->readHdet, s);
    m_packet.PushBytes(r->rxAction, s);
    m_packet.PushBytes(r->rxPowerMode, s);
    if (log.IsLoggingOn()) {
        log.TextOut(LOG_RET, "   Rx Chain: %d", r->rxChain);
        log.TextOut(LOG_RET, "Step Length: %d", r->stepLength);
        log.TextOut(LOG_RET, "Index \tChannel");
        log.TextOut(LOG_RET, "----- \t-------");
        for (unsigned i = 0; i < f; ++i)
            log.TextOut(LOG_RET, "%d \t%d", i, r->channels[i]);
        log.TextOut(LOG_RET, "Segment\tTx AGC PDM\tPri AGC\tPA Range\tRead HDET\tRX Action\tRX Chain\tRX PM  ");
        log.TextOut(LOG_RET, "-------\t----------\t-------\t--------\t---------\t---------\t--------\t------");
        for (unsigned k = 0; k < s; ++k)
            log.TextOut(LOG_RET, "%d      \t%d       \t%d      \t%d       \t%d        \t%d        \t%d        \t%d", k, r->txAgcPdm[k],
                        r->primaryAgc[k], r->paRange[k], r->readHdet[k], r->rxAction[k], r->rxChain, r->rxPowerMode[k]);
    }
    log.TextOut(LOG_RET, "Sending CDMA Tx Rx Frequency Sweep command...");
    bool result = false;
    uint16_t status = 0xFFFF;
    if (SendRaw() && m_packet.PopWord(status) && status == 0) {
        const uint32_t budget = static_cast<uint32_t>(std::max(0, m_diag->GetTimeOut(6)));
        const uint32_t timer = m_diag->CreateTimer();
        std::vector<uint8_t> payload(DiagPacketBuffer::kSize);
        while (!result && m_diag->GetTimerElapsed(timer) < budget) {
            uint16_t size = static_cast<uint16_t>(payload.size());
            if (!m_diag->FTM_LOG_WaitForNextLog(11, payload.data(), &size, budget))
                continue;
            result = ParseLog(payload.data(), size, *r, log);
        }
        if (result && log.IsLoggingOn()) {
            LogResults("Primary Rx Results:", r->primaryRxResults, r->numFreqs, r->numSteps, log);
            LogResults("HDET Results:", r->hdetResults, r->numFreqs, r->numSteps, log);
        }
    }
    m_diag->FTM_LOG_StopFTM_Log(11);
    log.TextOut(LOG_RET, "FTM_TX_RX_FREQ_CAL_SWEEP total execution time: %d", static_cast<int>(platform::NowMs() - started));
    log.TextOut(LOG_RET, "DLIX_FTM_TX_RX_FREQ_CAL_SWEEP( ) - completed");
    return result;
}
