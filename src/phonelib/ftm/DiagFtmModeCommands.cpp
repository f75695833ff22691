// Mode, path and single-value set commands: one FTM request each, most
// without response data.
#include <algorithm>
#include <initializer_list>
#include <vector>

#include "phonelib/diag/DataLogFileHandler.h"
#include "phonelib/diag/Diag_FTM.h"
#include "phonelib/ftm/DiagFtmCellular.h"
#include "platform/Clock.h"

namespace detail_DiagFtmModeCommands {

struct ModeGroup {
    std::initializer_list<int> rfModes;
    std::vector<int> kept;
    int replacement;
};

bool InRanges(int v, std::initializer_list<std::pair<int, int>> ranges)
{
    for (const auto& r : ranges)
        if (v >= r.first && v <= r.second)
            return true;
    return false;
}

bool Contains(const std::vector<int>& list, int v)
{
    return std::find(list.begin(), list.end(), v) != list.end();
}

} // namespace detail_DiagFtmModeCommands

bool DiagFtmCellular::ModeIdForRfMode(uint16_t rfMode, int32_t current, int32_t& modeId)
{
    using namespace detail_DiagFtmModeCommands;
    const int m = rfMode;
    std::vector<int> kept;
    int replacement = 0;
    if (m == 2) {
        kept = {0, 1, 2, 3, 19, 21, 29, 32, 35, 40, 42, 45, 49, 56, 57, 68, 69, 70, 71, 101, 118};
        replacement = 1;
    } else if (Contains({3, 5, 6, 8, 14, 17, 19, 26, 27, 32, 33}, m)) {
        kept = {0, 3, 32, 40, 45, 118};
        replacement = 0;
    } else if (Contains({9, 15, 16, 22, 23, 25, 28, 29, 31, 40, 75}, m)) {
        kept = {1, 21, 56, 57, 68, 69, 70, 71};
        replacement = 1;
    } else if (Contains({10, 11, 12, 18}, m)) {
        kept = {2, 49, 101};
        replacement = 2;
    } else if (m == 30) {
        kept = {};
        replacement = 19;
    } else if (InRanges(m, {{34, 39}, {41, 74}, {76, 80}, {82, 83}, {88, 89}, {94, 99}, {121, 125}, {156, 156}, {165, 165}})) {
        kept = {47, 48, 65, 66};
        replacement = 29;
    } else if (Contains({90, 91, 92}, m)) {
        kept = {42, 43, 99, 100};
        replacement = 42;
    } else {
        return false;
    }
    modeId = Contains(kept, current) ? current : replacement;
    return true;
}

void DiagFtmCellular::FormatLengthHeader(uint16_t modeId, uint16_t command, uint16_t requestLength, uint16_t responseLength)
{
    FormatExplicitHeader(modeId);
    m_packet.PushWord(command);
    m_packet.PushWord(requestLength);
    m_packet.PushWord(responseLength);
}

bool DiagFtmCellular::SetMode(uint16_t rfMode)
{
    m_packet.Clear();
    m_rfMode = rfMode;
    int32_t modeId = m_ftmModeId;
    if (!ModeIdForRfMode(rfMode, m_ftmModeId, modeId))
        return false;
    m_ftmModeId = modeId;
    FormatFTMHeader();
    m_packet.PushWord(7);
    m_packet.PushWord(rfMode);
    const bool ok = SendQueued(nullptr);
    if (ok && !m_diag->GetBatchMode() && (rfMode == 10 || rfMode == 11 || rfMode == 12 || rfMode == 18)) {
        const int32_t delay = m_diag->GetTimeOut(14);
        if (delay > 0) {
            Log().TextOut(LOG_RET, "DLIX_FTM_SET_MODE() -- GSM RF Mode set  delay is %dms.", delay);
            platform::SleepMs(delay);
        } else {
            Log().TextOut(LOG_RET, "DLIX_FTM_SET_MODE() -- GSM RF Mode set delay is zero.");
        }
    }
    return ok;
}

bool DiagFtmCellular::SetPdm(uint16_t type, uint16_t value)
{
    FormatFTMHeader();
    m_packet.PushWord(0);
    m_packet.PushWord(type);
    m_packet.PushWord(value);
    return SendQueued(nullptr);
}

bool DiagFtmCellular::SetBlockMask(uint8_t index, uint32_t mask)
{
    FormatFTMHeader();
    m_packet.PushWord(153);
    m_packet.PushByte(index);
    m_packet.PushDword(mask);
    return SendChecked();
}

bool DiagFtmCellular::SetTxOn()
{
    Log().TextOut(LOG_FN, "DLIX_FTM_SET_TX_ON()");
    FormatFTMHeader();
    m_packet.PushWord(2);
    return SendQueued(nullptr);
}

bool DiagFtmCellular::SetTxOff()
{
    Log().TextOut(LOG_FN, "DLIX_FTM_SET_TX_OFF()");
    FormatFTMHeader();
    m_packet.PushWord(3);
    return SendQueued(nullptr);
}

bool DiagFtmCellular::SetTxGainIndex(uint16_t gainIndex)
{
    FormatFTMHeader();
    m_packet.PushWord(402);
    m_packet.PushWord(gainIndex);
    return SendChecked();
}

bool DiagFtmCellular::LteSetTxBandwidth(uint8_t bandwidth)
{
    const bool keep = m_ftmModeId == 47 || m_ftmModeId == 48 || m_ftmModeId == 65 || m_ftmModeId == 66;
    FormatExplicitHeader(static_cast<uint16_t>(keep ? m_ftmModeId : 29));
    m_packet.PushWord(400);
    m_packet.PushByte(bandwidth);
    return SendQueued(nullptr);
}

bool DiagFtmCellular::LteSetRxBandwidth(uint8_t bandwidth)
{
    const bool keep = m_ftmModeId == 47 || m_ftmModeId == 48 || m_ftmModeId == 65 || m_ftmModeId == 66;
    FormatExplicitHeader(static_cast<uint16_t>(keep ? m_ftmModeId : 29));
    m_packet.PushWord(401);
    m_packet.PushByte(bandwidth);
    return SendQueued(nullptr);
}

bool DiagFtmCellular::LteSetTxWaveform(uint8_t waveform, uint8_t puschRbs, uint8_t pucchRbs, uint8_t puschStartRb)
{
    FormatFTMHeader();
    m_packet.PushWord(403);
    m_packet.PushByte(waveform);
    m_packet.PushByte(puschRbs);
    m_packet.PushByte(pucchRbs);
    m_packet.PushByte(puschStartRb);
    return SendQueued(nullptr);
}

bool DiagFtmCellular::LteStopTxWaveform()
{
    FormatFTMHeader();
    m_packet.PushWord(404);
    return SendQueued(nullptr);
}

bool DiagFtmCellular::LteSetTxCarrierIndex(uint8_t* errorCode)
{
    Log().TextOut(LOG_FN, "DLIX_FTM_LTE_SET_TX_CARRIER_INDEX()");
    FormatFTMHeader();
    m_packet.PushWord(425);
    if (!SendChecked())
        return false;
    uint8_t code = 0;
    if (!m_packet.PopByte(code))
        return false;
    if (errorCode != nullptr)
        *errorCode = code;
    Log().TextOut(LOG_RET, "DLIX_FTM_LTE_SET_TX_CARRIER_INDEX() : piFTMErrorCode : %d", code);
    return true;
}

bool DiagFtmCellular::GsmSetDeviceAndSigPath(uint8_t prxDevice, uint8_t drxDevice, uint8_t txDevice, uint8_t prxPath,
                                             uint8_t drxPath, uint8_t txPath)
{
    FormatLengthHeader(17, 346, 6, 0);
    for (uint8_t v : {prxDevice, drxDevice, txDevice, prxPath, drxPath, txPath})
        m_packet.PushByte(v);
    return SendChecked();
}

bool DiagFtmCellular::GsmSetAsdivPath(uint8_t path)
{
    FormatLengthHeader(17, 348, 1, 0);
    m_packet.PushByte(path);
    return SendChecked();
}

bool DiagFtmCellular::GsmSetRfmPath(uint8_t count, const uint8_t* entries)
{
    if (entries == nullptr && count != 0)
        return false;
    FormatLengthHeader(17, 75, static_cast<uint16_t>(12 * count), 0);
    m_packet.PushByte(count);
    m_packet.PushBytes(entries, 16u * count);  // uint8, three uint16, three uint8, three uint16: packed as given
    return SendChecked();
}

bool DiagFtmCellular::GsmSetRfmPathV2(uint8_t count, const uint8_t* entries)
{
    if (entries == nullptr && count != 0)
        return false;
    FormatLengthHeader(17, 76, static_cast<uint16_t>(12 * count), 0);
    m_packet.PushByte(count);
    m_packet.PushBytes(entries, 25u * count);  // uint8 and twelve uint16 each
    return SendChecked();
}

bool DiagFtmCellular::SetMultiChanMultiTune(const uint32_t* channels, uint8_t count, uint8_t device, uint32_t value)
{
    if (channels == nullptr && count != 0)
        return false;
    FormatLengthHeader(39, 0x7004, 0, 0);
    m_packet.PushByte(device);
    for (unsigned i = 0; i < count; ++i)
        m_packet.PushWord(static_cast<uint16_t>(channels[i]));
    m_packet.PushDword(value);
    return SendChecked();
}

bool DiagFtmCellular::GetMultiTuneLnaOffset(uint8_t device, uint8_t carrier, uint16_t* offset)
{
    FormatLengthHeader(39, 0x7003, 0, 0);
    m_packet.PushByte(device);
    if (!SendChecked())
        return false;
    uint16_t values[3] = {};
    if (!m_packet.PopWord(values[2]) || !m_packet.PopWord(values[1]) || !m_packet.PopWord(values[0]))
        return false;
    if (carrier <= 2 && offset != nullptr)
        *offset = values[carrier];
    return true;
}

bool DiagFtmCellular::SelectRxAntenna(uint8_t antenna)
{
    FormatExplicitHeader(3);
    m_packet.PushWord(141);
    m_packet.PushByte(antenna);
    return SendChecked();
}

bool DiagFtmCellular::UseFixedVector(uint8_t flag)
{
    FormatExplicitHeader(29);
    m_packet.PushWord(518);
    m_packet.PushByte(flag);
    return SendChecked();
}

bool DiagFtmCellular::HdrDiagDipSwitch(uint8_t action, uint8_t bit, uint32_t* mask)
{
    Log().TextOut(LOG_FN, "DLIX_DIAG_HDR_SIP_SWTICH( iAction = %d, iDipSwitchBit = %d)", action, bit);
    m_packet.Clear();
    m_packet.PushByte(75);
    m_packet.PushByte(5);
    m_packet.PushWord(9);
    m_packet.PushByte(action);
    m_packet.PushByte(bit);
    if (!SendRaw())
        return false;
    uint32_t value = 0;
    if (!m_packet.PopDword(value))
        return false;
    if (mask != nullptr)
        *mask = value;
    Log().TextOut(LOG_RET, "DLIX_DIAG_HDR_SIP_SWTICH ( iDipSwitchMask = 0x%X)", value);
    return true;
}

bool DiagFtmCellular::SetPathSelOverrideIndex(uint8_t a, uint8_t b, uint8_t c, uint8_t d, uint8_t e)
{
    Log().TextOut(LOG_FN, "FTM_SET_PATH_SEL_OVERRIDE_INDEX");
    FormatExplicitHeader(29);
    m_packet.PushWord(528);
    for (uint8_t v : {a, b, c, d, e})
        m_packet.PushByte(v);
    const bool ok = SendChecked();
    if (!ok)
        Log().TextOut(LOG_RET, "FTM_SET_PATH_SEL_OVERRIDE_INDEX() -- Error, invalid ID.");
    return ok;
}

bool DiagFtmCellular::SetMultiCarrierTx(uint16_t a, uint32_t b)
{
    Log().TextOut(LOG_FN, "FTM_SET_MULTI_CARRIER_TX");
    FormatExplicitHeader(static_cast<uint16_t>(m_ftmModeId));
    m_packet.PushWord(612);
    m_packet.PushWord(a);
    m_packet.PushDword(b);
    return SendChecked();
}

bool DiagFtmCellular::SetDcocVal(uint32_t value)
{
    Log().TextOut(LOG_FN, "DLIX_FTM_SET_DCOC_VAL()");
    FormatExplicitHeader(FTM_MODE_RF_COMMON);
    m_packet.PushWord(939);
    m_packet.PushDword(value);
    const bool ok = SendChecked();
    if (ok)
        Log().TextOut(LOG_RET, "FTM_SET_DCOC_VAL() -- Reg Value = %d", static_cast<int>(value));
    else
        Log().TextOut(LOG_ERR, "Failed to execute: FTM_SET_DCOC_VAL()");
    return ok;
}

bool DiagFtmCellular::WriteDcocVal(uint32_t value)
{
    Log().TextOut(LOG_FN, "DLIX_FTM_WRITE_DCOC_VAL()");
    FormatExplicitHeader(FTM_MODE_RF_COMMON);
    m_packet.PushWord(942);
    m_packet.PushDword(value);
    const bool ok = SendChecked();
    if (ok)
        Log().TextOut(LOG_RET, "FTM_WRITE_DCOC_VAL() -- Reg Value = %d", static_cast<int>(value));
    else
        Log().TextOut(LOG_ERR, "Failed to execute: FTM_WRITE_DCOC_VAL()");
    return ok;
}

bool DiagFtmCellular::SetTunableCap(uint16_t technology, uint8_t offset)
{
    Log().TextOut(LOG_FN, "DLIX_FTM_SET_TUNABLE_CAP(), Tech = %u, offset = %u", technology, offset);
    m_packet.Clear();
    m_packet.PushByte(75);
    m_packet.PushByte(11);
    m_packet.PushWord(technology);
    m_packet.PushWord(55);
    m_packet.PushByte(offset);
    const bool ok = SendRaw();
    Log().TextOut(LOG_RET, "DLIX_FTM_SET_TUNABLE_CAP() returned a status of %u", ok ? 1u : 0u);
    return ok;
}

bool DiagFtmCellular::SetTrmAntPortState(uint8_t state, uint8_t* second, uint8_t* first)
{
    FormatLengthHeader(FTM_MODE_RF_COMMON, 1019, 0, 0);
    m_packet.PushByte(static_cast<uint32_t>((state & 15) * 17));
    if (!SendChecked())
        return false;
    if (m_packet.responseLength < 12)
        return false;
    if (first != nullptr)
        *first = m_packet.response[10];
    if (second != nullptr)
        *second = m_packet.response[11];
    return true;
}

bool DiagFtmCellular::GsmSetSmpsPdm(uint16_t pdm)
{
    FormatLengthHeader(17, 305, 14, 0);
    m_packet.PushWord(pdm);
    for (int i = 0; i < 7; ++i)
        m_packet.PushWord(0);
    return SendRaw();
}

bool DiagFtmCellular::SetGsmLinearPaRange(uint16_t slot, uint16_t paRange)
{
    FormatExplicitHeader(static_cast<uint16_t>(m_ftmModeId));
    m_packet.PushWord(252);
    m_packet.PushWord(0);
    m_packet.PushWord(slot);
    m_packet.PushWord(paRange);
    return SendRaw();
}

bool DiagFtmCellular::GsmSetLinearRgi(uint16_t slot, uint16_t rgiIndex, uint8_t modulationType)
{
    FormatExplicitHeader(static_cast<uint16_t>(m_ftmModeId));
    m_packet.PushWord(247);
    m_packet.PushWord(0);
    m_packet.PushWord(slot);
    m_packet.PushWord(rgiIndex);
    m_packet.PushByte(modulationType);
    return SendRaw();
}

bool DiagFtmCellular::GsmV4DisablePredist(uint8_t chain)
{
    FormatExplicitHeader(chain == 0 ? 2 : chain == 2 ? 49 : 101);
    m_packet.PushWord(249);
    m_packet.PushByte(1);
    return SendChecked();
}
