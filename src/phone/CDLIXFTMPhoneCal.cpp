// Calibration and sweep methods of the FTM phone object: the Tx sweep HDET
// read-back, the CDMA receiver calibrations, the combined Tx/Rx frequency
// sweep and the crystal-oscillator calibrations.
#include "phone/CDLIXFTMPhone.h"

#include <algorithm>
#include <cstring>

#include "phone/FtmPhoneTimestamp.h"
#include "phone/TruncateToInt.h"
#include "phonelib/ftm/DlixFtmApi.h"
#include "phonelib/ftm/DlixFtmCalApi.h"
#include "phonelib/ftm/DlixFtmCommonApi.h"
#include "phonelib/ftm/DlixFtmControlApi.h"
#include "phonelib/ftm/XoCalParams.h"

namespace detail_CDLIXFTMPhoneCal {

constexpr uint8_t kCalListRoom = 20;
constexpr uint8_t kStrovikRoom = 128;
constexpr size_t kXoRequestSize = 26;

// The phone's XO calibration parameter record, filled from the caller's values.
void FillXoRequest(uint8_t request[kXoRequestSize], double offset, double temperatureSpan, int minFtSamples,
                   int maxFtSamples, double substageTime, int pdmValue, int paRange, double timeout, int writeNv)
{
    XO_Cal_Params params;
    params.Offset = TruncateToInt32(offset * 1000);
    params.Temp_Span = static_cast<uint32_t>(TruncateToInt32(temperatureSpan));
    params.Min_FT_Samples = static_cast<uint16_t>(minFtSamples);
    params.Max_FT_Samples = static_cast<uint16_t>(maxFtSamples);
    params.Substage_Time = static_cast<uint16_t>(TruncateToInt32(substageTime));
    params.PDM_Value = static_cast<uint16_t>(pdmValue);
    params.PA_Range = static_cast<uint8_t>(paRange);
    params.TimeOut = static_cast<uint16_t>(TruncateToInt32(timeout));
    params.Write_NV = writeNv;
    static_assert(sizeof(params) == kXoRequestSize);
    std::memcpy(request, &params, kXoRequestSize);
}

// Copies a caller's list into a record list from its first entry; entries
// beyond the list keep what the record held.
template <typename T>
void CopyList(T* into, const std::vector<int>& from)
{
    for (size_t i = 0; i < from.size(); ++i)
        into[i] = static_cast<T>(from[i]);
}

} // namespace detail_CDLIXFTMPhoneCal

uint8_t CDLIXFTMPhone::RFModeIDToCDMABandClass(int rfMode)
{
    switch (rfMode) {
    case 5:
        return 0;
    case 6:
        return 1;
    case 8:
        return 4;
    case 14:
        return 3;
    case 17:
        return 5;
    case 19:
        return 6;
    case 26:
        return 14;
    case 32:
        return 15;
    default:
        return 255;
    }
}

bool CDLIXFTMPhone::GetAllHDETFromTxSweepCal(std::vector<int>& hdet)
{
    FtmPhoneTimestamp timed("GetAllHDETFromTxSweepCal");
    hdet.clear();
    uint8_t buffer[32] = {};
    const bool ok = DLIX_FTM_GET_ALL_HDET_FROM_TX_SWEEP_CAL(handle_, buffer) != 0;
    if (ok)
        hdet.assign(buffer, buffer + 32);
    return ok;
}

int CDLIXFTMPhone::CommitDEVudDataToNV(int rfMode)
{
    FtmPhoneTimestamp timed("CommitDEVudDataToNV");
    return DLIX_FTM_CDMA_API2_COMMIT_RF_TO_NV(handle_, RFModeIDToCDMABandClass(rfMode)) != 0 ? 0 : 1;
}

bool CDLIXFTMPhone::CalibrateDVGA(int path, int inputPower, std::vector<int>& values)
{
    FtmPhoneTimestamp timed("CalibrateDVGA");
    uint8_t count = detail_CDLIXFTMPhoneCal::kCalListRoom;
    int16_t buffer[detail_CDLIXFTMPhoneCal::kCalListRoom] = {};
    const bool ok = DLIX_FTM_CDMA_API2_CALIBRATE_DVGA(handle_, static_cast<uint8_t>(path),
                                                      static_cast<int16_t>(inputPower), &count, buffer) != 0;
    values.clear();
    for (uint8_t i = 0; i < std::min(count, detail_CDLIXFTMPhoneCal::kCalListRoom); ++i)
        values.push_back(buffer[i]);
    return ok;
}

bool CDLIXFTMPhone::CalibrateLNA(int path, int lnaStep, int inputPower, std::vector<int>& values)
{
    FtmPhoneTimestamp timed("CalibrateLNA");
    uint8_t count = detail_CDLIXFTMPhoneCal::kCalListRoom;
    int16_t buffer[detail_CDLIXFTMPhoneCal::kCalListRoom] = {};
    const bool ok = DLIX_FTM_CDMA_API2_CALIBRATE_LNA(handle_, static_cast<uint8_t>(path),
                                                     static_cast<int16_t>(inputPower), static_cast<uint8_t>(lnaStep),
                                                     &count, buffer) != 0;
    values.clear();
    for (uint8_t i = 0; i < std::min(count, detail_CDLIXFTMPhoneCal::kCalListRoom); ++i)
        values.push_back(static_cast<uint16_t>(buffer[i]));
    return ok;
}

bool CDLIXFTMPhone::CalibrateIM2(int path, std::vector<IM2CalRecord>& records, std::vector<int>& values)
{
    FtmPhoneTimestamp timed("CalibrateIM2");
    uint16_t suppression = 0;
    uint8_t count = detail_CDLIXFTMPhoneCal::kCalListRoom;
    uint8_t buffer[3 * detail_CDLIXFTMPhoneCal::kCalListRoom] = {};
    const bool ok =
        DLIX_FTM_CDMA_API2_CALIBRATE_IM2(handle_, static_cast<uint8_t>(path), &suppression, &count, buffer) != 0;
    values.clear();
    values.push_back(suppression);
    records.clear();
    for (uint8_t i = 0; i < std::min(count, detail_CDLIXFTMPhoneCal::kCalListRoom); ++i)
        records.push_back(IM2CalRecord{buffer[3 * i], buffer[3 * i + 1], buffer[3 * i + 2]});
    return ok;
}

bool CDLIXFTMPhone::CalibrateStrovik(int path, int inputPower, std::vector<StrovikCalRecord>& records)
{
    FtmPhoneTimestamp timed("CalibrateStrovik");
    uint8_t size = detail_CDLIXFTMPhoneCal::kStrovikRoom;
    uint8_t blob[detail_CDLIXFTMPhoneCal::kStrovikRoom] = {};
    const bool ok = DLIX_FTM_CDMA_API2_CALIBRATE_STROVIK(handle_, static_cast<uint8_t>(path),
                                                         static_cast<int16_t>(inputPower), &size, blob) != 0;
    if (!ok)
        return false;
    uint16_t w[7];
    for (int i = 0; i < 7; ++i)
        w[i] = static_cast<uint16_t>(blob[2 * i] | (blob[2 * i + 1] << 8));
    records.clear();
    records.push_back(StrovikCalRecord{w[0], w[1], w[2]});
    records.push_back(StrovikCalRecord{w[0], w[3], w[4]});
    records.push_back(StrovikCalRecord{w[0], w[5], w[6]});
    return true;
}

bool CDLIXFTMPhone::TX_RX_FREQ_CAL_SWEEP(std::string& errorText, double stepLength, const std::vector<int>& channels,
                                         const std::vector<int>& txPdm, const std::vector<int>& expectedRxAgc,
                                         const std::vector<int>& paRange, const std::vector<int>& readHdet,
                                         const std::vector<int>& rxAction, int rxChain, std::vector<int> rxPowerModes)
{
    FtmPhoneTimestamp timed("TX_RX_FREQ_CAL_SWEEP");
    constexpr size_t kSteps = FtmTxRxFreqCalSweep::kMaxSteps;
    if (channels.size() > FtmTxRxFreqCalSweep::kMaxFreqs || txPdm.size() > kSteps || expectedRxAgc.size() > kSteps ||
        paRange.size() > kSteps || readHdet.size() > kSteps || rxAction.size() > kSteps ||
        rxPowerModes.size() > kSteps) {
        errorText = "CDLIXFTMPhone::TX_RX_FREQ_CAL_SWEEP - at most 16 channels and 20 steps per list are allowed.";
        return false;
    }
    sweep_.rxChain = static_cast<uint8_t>(rxChain);
    sweep_.numFreqs = static_cast<uint8_t>(channels.size());
    sweep_.numSteps = static_cast<uint8_t>(txPdm.size());
    sweep_.stepLength = static_cast<uint16_t>(TruncateToInt32(stepLength * 32.75));
    detail_CDLIXFTMPhoneCal::CopyList(sweep_.channels, channels);
    detail_CDLIXFTMPhoneCal::CopyList(sweep_.txAgcPdm, txPdm);
    detail_CDLIXFTMPhoneCal::CopyList(sweep_.primaryAgc, expectedRxAgc);
    detail_CDLIXFTMPhoneCal::CopyList(sweep_.paRange, paRange);
    detail_CDLIXFTMPhoneCal::CopyList(sweep_.readHdet, readHdet);
    detail_CDLIXFTMPhoneCal::CopyList(sweep_.rxAction, rxAction);
    for (int& mode : rxPowerModes)
        mode = std::max(mode, 0);
    detail_CDLIXFTMPhoneCal::CopyList(sweep_.rxPowerMode, rxPowerModes);
    const bool ok = DLIX_FTM_TX_RX_FREQ_CAL_SWEEP(handle_, &sweep_) != 0;
    if (!ok)
        errorText = "API indicates a failed response.";
    return ok;
}

bool CDLIXFTMPhone::GET_RXTX_FREQ_CAL_SWEEP(const std::vector<int>& channels, const std::vector<int>& steps,
                                            const std::vector<int>& readHdet, const std::vector<int>& rxAction,
                                            std::vector<int>& rxAction100, std::vector<int>& rxAction0,
                                            std::vector<int>& rxAction1, std::vector<int>& rxAction2,
                                            std::vector<int>& rxAction3, std::vector<int>& rxAction4,
                                            int firstHdetStep, std::vector<int>& hdet)
{
    FtmPhoneTimestamp timed("GET_RXTX_FREQ_CAL_SWEEP");
    std::vector<int>* byAction[5] = {&rxAction0, &rxAction1, &rxAction2, &rxAction3, &rxAction4};
    // Only what the record holds is read; a step beyond the caller's lists
    // reads no HDET and takes no Rx action.
    const size_t channelCount = std::min<size_t>(channels.size(), FtmTxRxFreqCalSweep::kMaxFreqs);
    const size_t stepCount = std::min<size_t>(steps.size(), FtmTxRxFreqCalSweep::kMaxSteps);
    for (size_t c = 0; c < channelCount; ++c) {
        for (size_t s = 0; s + 1 < stepCount; ++s) {
            const int read = s < readHdet.size() ? readHdet[s] : 0;
            if (read != 0 && static_cast<int64_t>(s) >= firstHdetStep)
                hdet.push_back(sweep_.hdetResults[c][s]);
            const int action = s < rxAction.size() ? rxAction[s] : 255;
            if (action == 255)
                continue;
            const int rx = static_cast<int16_t>(sweep_.primaryRxResults[c][s]);
            if (action == 100)
                rxAction100.push_back(rx);
            else if (action >= 0 && action <= 4)
                byAction[action]->push_back(rx);
        }
    }
    return true;
}

void CDLIXFTMPhone::FTM_DO_XO_DC_CAL(int, double offset, double temperatureSpan, int minFtSamples, int maxFtSamples,
                                     double substageTime, int pdmValue, int paRange, double timeout, int writeNv,
                                     uint8_t result[kXoCalResultSize])
{
    FtmPhoneTimestamp timed("FTM_DO_XO_DC_CAL");
    uint8_t request[detail_CDLIXFTMPhoneCal::kXoRequestSize];
    detail_CDLIXFTMPhoneCal::FillXoRequest(request, offset, temperatureSpan, minFtSamples, maxFtSamples, substageTime,
                                           pdmValue, paRange, timeout, writeNv);
    DLIX_FTM_DO_XO_DC_CAL(handle_, request, result);
}

void CDLIXFTMPhone::FTM_DO_XO_FT_CURVE_CAL(int, double offset, double temperatureSpan, int minFtSamples,
                                           int maxFtSamples, double substageTime, int pdmValue, int paRange,
                                           double timeout, int writeNv, uint8_t result[kXoCalResultSize])
{
    FtmPhoneTimestamp timed("FTM_DO_XO_FT_CURVE_CAL");
    uint8_t request[detail_CDLIXFTMPhoneCal::kXoRequestSize];
    detail_CDLIXFTMPhoneCal::FillXoRequest(request, offset, temperatureSpan, minFtSamples, maxFtSamples, substageTime,
                                           pdmValue, paRange, timeout, writeNv);
    DLIX_FTM_DO_XO_FT_CURVE_CAL(handle_, request, result);
}
