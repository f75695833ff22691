// GSM and Rx gain-range calibration commands: burst and frame-matrix set-up,
// PA profile and DAC controls, Rx gain-range calibration, autocalibration,
// Kv calibration, the DA segment list, the GSM V4 sweep payload and the GSM
// chain commands.
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <cstring>
#include <vector>

#include "phonelib/diag/DataLogFileHandler.h"
#include "phonelib/diag/Diag_FTM.h"
#include "phonelib/ftm/DiagFtmCellular.h"

namespace detail_DiagFtmGsmCommands {

constexpr uint16_t kV4Chunk = 3400;

uint16_t ChainModeId(uint8_t chain)
{
    return chain == 0 ? 2 : chain == 2 ? 49 : 101;
}

// Switches the object's FTM mode id for one chain command and puts the
// earlier one back on every path.
class ChainMode {
public:
    ChainMode(int32_t& modeId, uint8_t chain) : m_modeId(modeId), m_saved(modeId) { m_modeId = ChainModeId(chain); }
    ~ChainMode() { m_modeId = m_saved; }
    ChainMode(const ChainMode&) = delete;
    ChainMode& operator=(const ChainMode&) = delete;

private:
    int32_t& m_modeId;
    int32_t m_saved;
};

std::string EightValues(const int32_t* v)
{
    char text[200];
    std::snprintf(text, sizeof text, "{%d, %d, %d,  %d,  %d,  %d,  %d,  %d }", v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
    return text;
}

} // namespace detail_DiagFtmGsmCommands

namespace detail_DiagFtmGsmCommands {

// std header, the command id and the word 0 every GSM request carries.
void GsmHeader(DiagFtmCellular& ftm, uint16_t command)
{
    ftm.FormatFTMHeader();
    ftm.Packet().PushWord(command);
    ftm.Packet().PushWord(0);
}

} // namespace detail_DiagFtmGsmCommands

using detail_DiagFtmGsmCommands::GsmHeader;

bool DiagFtmCellular::SetPaProfile(const uint16_t table1[64], const uint16_t table2[64], uint8_t rampSize, uint8_t lookupSize)
{
    if (table1 == nullptr || table2 == nullptr)
        return false;
    GsmHeader(*this, 212);
    for (int i = 0; i < 64; ++i)
        m_packet.PushWord(table1[i]);
    for (int i = 0; i < 64; ++i)
        m_packet.PushWord(table2[i]);
    m_packet.PushByte(rampSize);
    m_packet.PushByte(lookupSize);
    return SendRaw();
}

bool DiagFtmCellular::SetTransmitCont(uint8_t slot, uint16_t dataSource, uint8_t tscIndex, uint32_t bursts, uint8_t infinite)
{
    GsmHeader(*this, 216);
    m_packet.PushByte(slot);
    m_packet.PushWord(dataSource);
    m_packet.PushByte(tscIndex);
    m_packet.PushDword(bursts);
    m_packet.PushByte(infinite);
    return SendRaw();
}

bool DiagFtmCellular::SetTransmitBurst(uint8_t slot, uint16_t dataSource, uint8_t tscIndex, uint32_t bursts, uint8_t infinite)
{
    GsmHeader(*this, 217);
    m_packet.PushByte(slot);
    m_packet.PushWord(dataSource);
    m_packet.PushByte(tscIndex);
    m_packet.PushDword(bursts);
    m_packet.PushByte(infinite);
    return SendQueued(nullptr);
}

bool DiagFtmCellular::SetRxBurst(uint8_t slot, uint16_t rxFunction)
{
    GsmHeader(*this, 225);
    m_packet.PushByte(slot);
    m_packet.PushWord(rxFunction);
    return SendQueued(nullptr);
}

bool DiagFtmCellular::SetRxContinuous(uint8_t slot, uint16_t rxFunction)
{
    GsmHeader(*this, 234);
    m_packet.PushByte(slot);
    m_packet.PushWord(rxFunction);
    return SendQueued(nullptr);
}

bool DiagFtmCellular::SetTxPowerLevel(uint8_t powerLevelId)
{
    GsmHeader(*this, 227);
    m_packet.PushWord(powerLevelId);
    return SendRaw();
}

bool DiagFtmCellular::GetRssi(uint32_t* rssi)
{
    GsmHeader(*this, 230);
    m_packet.PushDword(0);
    uint32_t v = 0;
    if (!SendRaw() || !m_packet.PopDword(v))
        return false;
    if (rssi != nullptr)
        *rssi = v;
    return true;
}

bool DiagFtmCellular::SetPaDacInput(uint16_t dacInput)
{
    GsmHeader(*this, 233);
    m_packet.PushWord(dacInput);
    return SendRaw();
}

bool DiagFtmCellular::SetAmamTableDc(uint8_t dcOffset)
{
    GsmHeader(*this, 239);
    m_packet.PushByte(dcOffset);
    return SendRaw();
}

bool DiagFtmCellular::SetTxFrameMatrix(uint8_t slot, uint8_t turnSlotOn, uint16_t powerLevel, uint8_t modScheme)
{
    Log().TextOut(LOG_FN, "DLIX_FTM_SET_TX_FRAME_MATRIX( iSlotNum=%d, iTurnSlotOn=%d, iPwrLevel=%d, iModScheme=%d)", slot, turnSlotOn,
                  powerLevel, modScheme);
    GsmHeader(*this, 240);
    m_packet.PushByte(slot);
    m_packet.PushByte(turnSlotOn);
    m_packet.PushWord(powerLevel);
    m_packet.PushByte(modScheme);
    return SendQueued(nullptr);
}

bool DiagFtmCellular::RxGainRangeCal(uint8_t rangeMask, uint8_t averages, uint8_t toggleRx, int32_t rssi[8])
{
    if (rssi == nullptr)
        return false;
    GsmHeader(*this, 246);
    m_packet.PushByte(rangeMask);
    m_packet.PushByte(averages);
    m_packet.PushByte(toggleRx);
    for (int i = 0; i < 32; ++i)
        m_packet.PushByte(0);
    const bool ok = SendQueuedFields({{11, 32, rssi}});
    m_diag->LogCommandResult(ok, "DLIX_FTM_RX_GAIN_RANGE_CAL", "RSSI[0...7]=%s", detail_DiagFtmGsmCommands::EightValues(rssi).c_str());
    return ok;
}

bool DiagFtmCellular::RxGainRangeCalV2(uint8_t rangeMask, uint8_t averages, uint8_t toggleRx, bool dcCal, int32_t rssi[8],
                                       int32_t dcI[8], int32_t dcQ[8])
{
    if (rssi == nullptr || dcI == nullptr || dcQ == nullptr)
        return false;
    std::fill(rssi, rssi + 8, 0);
    std::fill(dcI, dcI + 8, 0);
    std::fill(dcQ, dcQ + 8, 0);
    GsmHeader(*this, 1053);
    m_packet.PushByte(rangeMask);
    m_packet.PushByte(averages);
    m_packet.PushByte(toggleRx);
    for (int i = 0; i < 96; ++i)
        m_packet.PushByte(0);
    const bool ok = dcCal ? SendQueuedFields({{11, 32, rssi}, {43, 32, dcI}, {75, 32, dcQ}}) : SendQueuedFields({{11, 32, rssi}});
    using detail_DiagFtmGsmCommands::EightValues;
    m_diag->LogCommandResult(ok, "DLIX_FTM_RX_GAIN_RANGE_CAL", "RSSI[0...7]=%s", EightValues(rssi).c_str());
    if (dcCal) {
        m_diag->LogCommandResult(ok, "DLIX_FTM_RX_DC_Offset_CAL_I_Component", "DCVal[0...7]=%s", EightValues(dcI).c_str());
        m_diag->LogCommandResult(ok, "DLIX_FTM_RX_DC_Offset_CAL_Q_Component", "DCVal[0...7]=%s", EightValues(dcQ).c_str());
    }
    return ok;
}

bool DiagFtmCellular::RxGainRangeCalPrxDrx(uint8_t rangeMask, uint8_t averages, uint8_t toggleRx, int32_t prx[8], int32_t drx[8])
{
    if (prx == nullptr || drx == nullptr)
        return false;
    GsmHeader(*this, 269);
    m_packet.PushByte(rangeMask);
    m_packet.PushByte(averages);
    m_packet.PushByte(toggleRx);
    for (int i = 0; i < 64; ++i)
        m_packet.PushByte(0);
    const bool ok = SendQueuedFields({{11, 32, prx}, {43, 32, drx}});
    using detail_DiagFtmGsmCommands::EightValues;
    m_diag->LogCommandResult(ok, "DLIX_FTM_RX_GAIN_RANGE_CAL_PRX_DRX", "PRx - RSSI[0...7]=%s", EightValues(prx).c_str());
    m_diag->LogCommandResult(ok, "DLIX_FTM_RX_GAIN_RANGE_CAL_PRX_DRX", "DRx - RSSI[0...7]=%s", EightValues(drx).c_str());
    return ok;
}

bool DiagFtmCellular::RxSetLinearity(uint8_t linearity, uint16_t channel)
{
    uint8_t band = 0;
    switch (m_rfMode) {
    case 10: band = 1; break;
    case 11: band = 2; break;
    case 12: band = 3; break;
    case 18: band = 0; break;
    default:
        Log().TextOut(LOG_FN, "rfMode = %d not supported in FTM_RX_SET_LINEARITY.", m_rfMode);
        return false;
    }
    GsmHeader(*this, 25);
    m_packet.PushByte(linearity);
    m_packet.PushByte(band);
    m_packet.PushWord(channel);
    return SendChecked();
}

bool DiagFtmCellular::DoGsmAutocal(uint16_t power, uint16_t paDac, uint32_t maxPower, uint32_t minPower, uint8_t writeNv,
                                   const uint16_t rsb[4])
{
    if (rsb == nullptr)
        return false;
    Log().TextOut(LOG_FN,
                  "DLIX_FTM_DO_GSM_AUTOCAL( iPower=%d, iPA_DAC_Value=%d, iMax_Power=%d, iMin_Power=%d,iWriteNVFlag=%d, iRSB_Cor_A_R0=%d, "
                  "iRSB_Cor_A_R1=%d,iRSB_Cor_B_R0=%d,iRSB_Cor_B_R1=%d)",
                  power, paDac, static_cast<int>(maxPower), static_cast<int>(minPower), writeNv, rsb[0], rsb[1], rsb[2], rsb[3]);
    bool ok = false;
    if (!m_diag->FTM_LOG_StartFTM_Log(10, 20)) {
        Log().TextOut(LOG_RET, "DLIX_FTM_DO_GSM_AUTOCAL() -- Error: failed to start FTM log");
    } else {
        GsmHeader(*this, 236);
        m_packet.PushWord(power);
        m_packet.PushWord(paDac);
        m_packet.PushDword(maxPower);
        m_packet.PushDword(minPower);
        m_packet.PushByte(writeNv);
        for (int i = 0; i < 4; ++i)
            m_packet.PushWord(rsb[i]);
        ok = SendChecked();
    }
    Log().TextOut(LOG_RET, "DLIX_FTM_DO_GSM_AUTOCAL() - completed");
    return ok;
}

bool DiagFtmCellular::SetPathDelay(int16_t* delay)
{
    if (delay == nullptr)
        return false;
    Log().TextOut(LOG_FN, "DLIX_FTM_SET_PATH_DELAY-start( *ipDelay=%d)", *delay);
    GsmHeader(*this, 237);
    m_packet.PushDword(static_cast<uint32_t>(static_cast<int32_t>(*delay)));
    uint32_t v = 0;
    if (!SendChecked() || !m_packet.PopDword(v))
        return false;
    *delay = static_cast<int16_t>(v);
    Log().TextOut(LOG_FN, "DLIX_FTM_SET_PATH_DELAY-finish( *piDelay=%d)", *delay);
    return true;
}

bool DiagFtmCellular::EnablePolarRefCal(uint8_t enable)
{
    Log().TextOut(LOG_FN, "DLIX_FTM_ENABLE_POLAR_REF_CAL( iEnable=%d)", enable);
    GsmHeader(*this, 241);
    m_packet.PushByte(enable);
    return SendChecked();
}

bool DiagFtmCellular::SetTwoToneFreqOffset(uint16_t offset)
{
    Log().TextOut(LOG_FN, "DLIX_FTM_SET_TWOTONE_FREQ_OFFSET( iFreqOffsetSecTone=%d)", offset);
    GsmHeader(*this, 242);
    m_packet.PushWord(offset);
    return SendChecked();
}

bool DiagFtmCellular::DoCalpathRsb(uint8_t subCommand, uint8_t doneRsg, uint16_t* a, uint16_t* b)
{
    GsmHeader(*this, 243);
    m_packet.PushByte(subCommand);
    m_packet.PushByte(doneRsg);
    m_packet.PushWord(a != nullptr ? *a : 0);
    m_packet.PushWord(b != nullptr ? *b : 0);
    uint16_t va = 0, vb = 0;
    if (!SendChecked() || !m_packet.PopWord(vb) || !m_packet.PopWord(va))
        return false;
    if (a != nullptr)
        *a = va;
    if (b != nullptr)
        *b = vb;
    return true;
}

bool DiagFtmCellular::SetOpllBw(uint8_t bandwidth)
{
    GsmHeader(*this, 245);
    m_packet.PushByte(bandwidth);
    return SendChecked();
}

bool DiagFtmCellular::BasebandBwCal(uint8_t bandwidth)
{
    GsmHeader(*this, 250);
    m_packet.PushByte(bandwidth);
    return SendChecked();
}

bool DiagFtmCellular::GsmDoTxKvCal(uint16_t loChan, uint16_t hiChan, uint16_t* kvLo, uint16_t* kvHi)
{
    GsmHeader(*this, 251);
    m_packet.PushWord(loChan);
    m_packet.PushWord(hiChan);
    uint16_t lo = 0, hi = 0;
    if (!SendChecked() || !m_packet.PopWord(hi) || !m_packet.PopWord(lo))
        return false;
    if (kvLo != nullptr)
        *kvLo = lo;
    if (kvHi != nullptr)
        *kvHi = hi;
    return true;
}

bool DiagFtmCellular::GsmDoTxKvCalV2(uint16_t bands, uint16_t txCycles, uint16_t measurements, const uint16_t* channels,
                                     uint16_t* pairs)
{
    if (bands > 4 || (bands != 0 && (channels == nullptr || pairs == nullptr)))
        return false;
    GsmHeader(*this, 254);
    m_packet.PushWord(bands);
    m_packet.PushWord(txCycles);
    m_packet.PushWord(measurements);
    for (uint16_t b = 0; b < 4; ++b)
        m_packet.PushWord(b < bands ? channels[b] : 0);
    for (uint16_t b = 0; b < 4; ++b) {
        m_packet.PushWord(b < bands ? pairs[2 * b] : 0);
        m_packet.PushWord(b < bands ? pairs[2 * b + 1] : 0);
    }
    uint16_t r[8] = {};
    bool ok = SendChecked() && m_packet.responseLength >= 16;
    if (ok)
        std::memcpy(r, m_packet.response + m_packet.responseLength - 16, 16);
    else
        Log().TextOut(LOG_RET, "DLIX_FTM_GSM_DO_TX_KV_CAL() -- Command Failed");
    for (uint16_t i = 0; i < 2 * bands; ++i)
        pairs[i] = r[i];
    return ok;
}

bool DiagFtmCellular::DaCal(uint16_t count, const uint16_t* segLength, const uint8_t* rgi, const uint8_t* gsmMode,
                            const uint8_t* paRange)
{
    if (count != 0 && (segLength == nullptr || rgi == nullptr || gsmMode == nullptr || paRange == nullptr))
        return false;
    FormatFTMHeader();
    m_packet.PushWord(310);
    m_packet.PushWord(static_cast<uint16_t>(5 * count));
    m_packet.PushWord(0);
    for (uint16_t i = 0; i < count; ++i) {
        if (Log().IsCategoryEnabled(LOG_INF_DEV))
            Log().TextOut(LOG_INF_DEV, "PA:%02d,RGI:%02d,Mode:%02d,SegLen:%04d", paRange[i], rgi[i], gsmMode[i], segLength[i]);
        m_packet.PushWord(segLength[i]);
        m_packet.PushByte(rgi[i]);
        m_packet.PushByte(gsmMode[i]);
        m_packet.PushByte(paRange[i]);
    }
    return SendQueued(nullptr);
}

bool DiagFtmCellular::GsmV4Cal(const uint8_t* payload, uint16_t size)
{
    if (payload == nullptr && size != 0)
        return false;
    bool result = false;
    for (uint32_t at = 0; at < size; at += detail_DiagFtmGsmCommands::kV4Chunk) {
        const uint16_t n = static_cast<uint16_t>(std::min<uint32_t>(detail_DiagFtmGsmCommands::kV4Chunk, size - at));
        FormatFTMHeader();
        m_packet.PushWord(864);
        m_packet.PushWord(n);
        m_packet.PushWord(0);
        m_packet.PushBytes(payload + at, n);
        result = SendChecked();
        m_packet.Clear();
        // Later chunks would continue a payload the phone did not take whole.
        if (!result)
            break;
    }
    Log().TextOut(LOG_RET, "FTM_GSM_V4_CAL()");
    return result;
}

bool DiagFtmCellular::GsmV4CalCompressed(const uint8_t* payload, uint16_t size)
{
    if (payload == nullptr || size == 0)
        return false;
    // The block must compress into one request's staging area.
    std::vector<uint8_t> staging(compressBound(size), 0);
    unsigned long n = staging.size();
    if (TRUX_Compress(staging.data(), &n, payload, size) != 0 || n > detail_DiagFtmGsmCommands::kV4Chunk) {
        Log().TextOut(LOG_ERR, "FTM_GSM_V4_CAL_COMPRESSED(): payload does not compress into %d bytes", detail_DiagFtmGsmCommands::kV4Chunk);
        return false;
    }
    FormatFTMHeader();
    m_packet.PushWord(864);
    m_packet.PushWord(static_cast<uint16_t>(n));
    m_packet.PushWord(0);
    m_packet.PushBytes(staging.data(), static_cast<uint32_t>(n));
    const bool ok = SendChecked();
    m_packet.Clear();
    Log().TextOut(LOG_RET, "FTM_GSM_V4_CAL_COMPRESSED()");
    return ok;
}

bool DiagFtmCellular::GsmSetPaBiasNv(const uint8_t* data, uint16_t size, uint32_t* status)
{
    if ((data == nullptr && size != 0) || size > detail_DiagFtmGsmCommands::kV4Chunk)
        return false;
    GsmHeader(*this, 930);
    m_packet.PushWord(size);
    m_packet.PushByte(0);
    m_packet.PushBytes(data, size);
    const bool ok = SendQueuedFields({{10, 1, status}});
    Log().TextOut(LOG_RET, "FTM_GSM_SET_PA_BIAS_NV()");
    return ok;
}

bool DiagFtmCellular::GsmGetNvContainer(uint8_t* destination, uint16_t capacity, uint8_t band, uint8_t value, uint8_t chain,
                                        uint16_t* output)
{
    if (destination == nullptr)
        return false;
    detail_DiagFtmGsmCommands::ChainMode mode(m_ftmModeId, chain);
    GsmHeader(*this, 336);
    m_packet.PushByte(band);
    m_packet.PushByte(value);
    m_packet.PushByte(0);
    if (!SendChecked())
        return false;
    if (output != nullptr)
        *output = 0;
    if (m_packet.responseLength < 11) {
        Log().TextOut(LOG_ERR, "FTM_GSM_GET_NV_CONTAINER only returned %d bytes. Expected %d bytes", m_packet.responseLength, 11);
        return false;
    }
    const uint32_t n = m_packet.responseLength - 10u;
    if (n > capacity) {
        Log().TextOut(LOG_ERR, "FTM_GSM_GET_NV_CONTAINER returned %d bytes, the buffer holds %d", static_cast<int>(n), capacity);
        return false;
    }
    std::memcpy(destination, m_packet.response + 10, n);
    return true;
}

bool DiagFtmCellular::GsmSetAltPath(uint8_t chain, uint8_t enable, uint8_t value)
{
    detail_DiagFtmGsmCommands::ChainMode mode(m_ftmModeId, chain);
    GsmHeader(*this, 335);
    m_packet.PushByte(enable);
    m_packet.PushByte(value);
    return SendChecked();
}

bool DiagFtmCellular::GsmFbrxCal(uint8_t chain, uint8_t second, uint8_t third, uint16_t fourth, uint8_t fifth, uint8_t sixth,
                                 uint8_t* out1, uint8_t* out2, uint8_t* out3, uint16_t* out4, uint8_t* out5, uint32_t* out6)
{
    detail_DiagFtmGsmCommands::ChainMode mode(m_ftmModeId, chain);
    GsmHeader(*this, 981);
    m_packet.PushByte(sixth);
    m_packet.PushByte(second);
    m_packet.PushByte(third);
    m_packet.PushWord(fourth);
    m_packet.PushByte(fifth);
    return SendQueuedFields({{7, 1, out1}, {15, 1, out2}, {16, 1, out3}, {17, 2, out4}, {19, 1, out5}, {20, 4, out6}});
}
