// GSM transmit and receive commands of the FTM phone object: each selects
// the GSM FTM mode id 2 first (17 for the polar sweep); then the GSM and
// OPLL commands that keep the current mode id.
#include "phone/CDLIXFTMPhone.h"

#include <new>

#include "phone/FtmPhoneTimestamp.h"
#include "phone/TruncateToInt.h"
#include "phonelib/ftm/DlixFtmApi.h"
#include "phonelib/ftm/DlixFtmCalApi.h"
#include "phonelib/ftm/DlixFtmControlApi.h"
#include "phonelib/ftm/DlixFtmGsmApi.h"
#include "phonelib/ftm/DlixFtmModeApi.h"

namespace detail_CDLIXFTMPhoneGsm {

// Times one GSM method and selects the GSM mode id; `modeOk` tells whether
// that selection succeeded (the "both" rows need it).
class GsmCall {
public:
    GsmCall(const char* name, DLIX_HANDLE handle, uint16_t modeId = 2) : stamp_(name)
    {
        modeOk = DLIX_FTM_SET_MODE_ID(handle, modeId) != 0;
    }
    bool Both(unsigned char commandResult) const { return modeOk && commandResult != 0; }
    bool modeOk;

private:
    FtmPhoneTimestamp stamp_;
};

// The library takes a one-byte list size.
constexpr size_t kMaxTxSweepEntries = 255;

}  // namespace detail_CDLIXFTMPhoneGsm

bool CDLIXFTMPhone::GSM_SetPAPowerProfile(const uint16_t first[64], const uint16_t second[64], int tableSize,
                                          int rampSize)
{
    detail_CDLIXFTMPhoneGsm::GsmCall call("GSM_SetPAPowerProfile", handle_);
    return call.Both(DLIX_FTM_SET_PA_PROFILE(handle_, first, second, static_cast<uint8_t>(rampSize),
                                             static_cast<uint8_t>(tableSize)));
}

bool CDLIXFTMPhone::GSM_TXContinuous(int dataSource, int bursts, bool infinite)
{
    detail_CDLIXFTMPhoneGsm::GsmCall call("GSM_TXContinuous", handle_);
    return call.Both(DLIX_FTM_SET_TRANSMIT_CONT(handle_, 0, static_cast<uint8_t>(dataSource), 0,
                                                static_cast<uint32_t>(bursts), infinite ? 1 : 0));
}

bool CDLIXFTMPhone::GSM_TXBurst(int dataSource, int tscIndex, int slot, int bursts, bool infinite)
{
    detail_CDLIXFTMPhoneGsm::GsmCall call("GSM_TXBurst", handle_);
    return call.Both(DLIX_FTM_SET_TRANSMIT_BURST(handle_, static_cast<uint8_t>(slot), static_cast<uint8_t>(dataSource),
                                                 static_cast<uint8_t>(tscIndex), static_cast<uint32_t>(bursts),
                                                 infinite ? 1 : 0));
}

bool CDLIXFTMPhone::GSM_RXBurst(int slot, int rxFunction)
{
    detail_CDLIXFTMPhoneGsm::GsmCall call("GSM_RXBurst", handle_);
    return call.Both(DLIX_FTM_SET_RX_BURST(handle_, static_cast<uint8_t>(slot), static_cast<uint16_t>(rxFunction)));
}

bool CDLIXFTMPhone::GSM_SetTXPowerLevel(int powerLevelId)
{
    detail_CDLIXFTMPhoneGsm::GsmCall call("GSM_SetTXPowerLevel", handle_);
    return call.Both(DLIX_FTM_SET_TX_POWER_LEVEL(handle_, static_cast<uint8_t>(powerLevelId)));
}

bool CDLIXFTMPhone::GSM_GetRSSI(uint32_t& rssi)
{
    detail_CDLIXFTMPhoneGsm::GsmCall call("GSM_GetRSSI", handle_);
    return call.Both(DLIX_FTM_GET_RSSI(handle_, &rssi));
}

bool CDLIXFTMPhone::GSM_SetPADacInput(int dacInput)
{
    detail_CDLIXFTMPhoneGsm::GsmCall call("GSM_SetPADacInput", handle_);
    return call.Both(DLIX_FTM_SET_PA_DAC_INPUT(handle_, static_cast<uint16_t>(dacInput)));
}

bool CDLIXFTMPhone::GSM_SetTxOn()
{
    detail_CDLIXFTMPhoneGsm::GsmCall call("GSM_SetTxOn", handle_);
    return DLIX_FTM_SET_TX_ON(handle_) != 0;
}

bool CDLIXFTMPhone::GSM_SetTxOff()
{
    detail_CDLIXFTMPhoneGsm::GsmCall call("GSM_SetTxOff", handle_);
    return DLIX_FTM_SET_TX_OFF(handle_) != 0;
}

bool CDLIXFTMPhone::GSM_SetChannel(int channel)
{
    detail_CDLIXFTMPhoneGsm::GsmCall call("GSM_SetChannel", handle_);
    return DLIX_FTM_SET_CHAN(handle_, static_cast<uint16_t>(channel)) != 0;
}

bool CDLIXFTMPhone::GSM_SetLNARange(int lnaRange)
{
    detail_CDLIXFTMPhoneGsm::GsmCall call("GSM_SetLNARange", handle_);
    return DLIX_FTM_SET_LNA_RANGE(handle_, static_cast<uint8_t>(lnaRange)) != 0;
}

bool CDLIXFTMPhone::GSM_SetMode(int mode)
{
    detail_CDLIXFTMPhoneGsm::GsmCall call("GSM_SetMode", handle_);
    gsmMode_ = mode;
    return DLIX_FTM_SET_MODE(handle_, static_cast<uint16_t>(mode)) != 0;
}

bool CDLIXFTMPhone::GSM_AutoCal(double power, int paDacValue, double maximumPower, double minimumPower, int writeNv,
                                int rsbAR0, int rsbAR1, int rsbBR0, int rsbBR1)
{
    detail_CDLIXFTMPhoneGsm::GsmCall call("GSM_AutoCal", handle_);
    const uint16_t rsb[4] = {static_cast<uint16_t>(rsbAR0), static_cast<uint16_t>(rsbAR1),
                             static_cast<uint16_t>(rsbBR0), static_cast<uint16_t>(rsbBR1)};
    return DLIX_FTM_DO_GSM_AUTOCAL(handle_, static_cast<uint16_t>(TruncateToInt32(power * 100)),
                                   static_cast<uint16_t>(paDacValue),
                                   static_cast<uint32_t>(TruncateToInt32(maximumPower * 100)),
                                   static_cast<uint32_t>(TruncateToInt32(minimumPower * 100)),
                                   static_cast<uint8_t>(writeNv), rsb) != 0;
}

bool CDLIXFTMPhone::GSM_EnablePolarRefCal(bool enable)
{
    detail_CDLIXFTMPhoneGsm::GsmCall call("GSM_EnablePolarRefCal", handle_);
    return DLIX_FTM_ENABLE_POLAR_REF_CAL(handle_, enable ? 1 : 0) != 0;
}

bool CDLIXFTMPhone::GSM_SetPathDelay(int delay, int16_t& sentDelay)
{
    detail_CDLIXFTMPhoneGsm::GsmCall call("GSM_SetPathDelay", handle_);
    sentDelay = static_cast<int16_t>(delay);
    return DLIX_FTM_SET_PATH_DELAY(handle_, &sentDelay) != 0;
}

bool CDLIXFTMPhone::GSM_SetTxFrameMatrix(int slot, bool slotOn, double powerLevel, int modulationScheme)
{
    detail_CDLIXFTMPhoneGsm::GsmCall call("GSM_SetTxFrameMatrix", handle_);
    DLIX_FTM_SET_TRANSMIT_BURST(handle_, static_cast<uint8_t>(slot), 0, 0, 0, 1);
    // Whole dB times 100: 12.7 becomes 1200.
    const uint16_t level = static_cast<uint16_t>(static_cast<int64_t>(TruncateToInt32(powerLevel)) * 100);
    return DLIX_FTM_SET_TX_FRAME_MATRIX(handle_, static_cast<uint8_t>(slot), slotOn ? 1 : 0, level,
                                        static_cast<uint8_t>(modulationScheme)) != 0;
}

bool CDLIXFTMPhone::GSM_SetBasebandBW_Adjustment(int bandwidthNumber)
{
    detail_CDLIXFTMPhoneGsm::GsmCall call("GSM_SetBasebandBW_Adjustment", handle_);
    return DLIX_FTM_BASEBAND_BW_CAL(handle_, static_cast<uint8_t>(bandwidthNumber)) != 0;
}

bool CDLIXFTMPhone::GSM_Set_VCTCXO_PDM(int pdmValue)
{
    detail_CDLIXFTMPhoneGsm::GsmCall call("GSM_Set_VCTCXO_PDM", handle_);
    return call.Both(DLIX_FTM_SET_PDM(handle_, 0, static_cast<uint16_t>(pdmValue)));
}

bool CDLIXFTMPhone::GSM_PolarTxSweep(const std::vector<PolarTxSweepRecord>& steps)
{
    detail_CDLIXFTMPhoneGsm::GsmCall call("GSM_PolarTxSweep", handle_, 17);
    if (steps.size() > 0xFFFF)
        return false;  // the library counts steps in 16 bits
    std::vector<uint32_t> dac, duration;
    try {
        dac.resize(steps.size());
        duration.resize(steps.size());
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (size_t i = 0; i < steps.size(); ++i) {
        dac[i] = static_cast<uint32_t>(steps[i].dacValue);
        duration[i] = static_cast<uint32_t>(steps[i].duration);
    }
    return DLIX_FTM_GSM_POLAR_TX_SWEEP_CAL(handle_, static_cast<uint16_t>(steps.size()), dac.data(), duration.data()) !=
           0;
}

bool CDLIXFTMPhone::GSM_GetAllRSSI(std::map<int, int>& rssiByLnaRange, bool toggleRx)
{
    FtmPhoneTimestamp timed("GSM_GetAllRSSI");
    uint8_t mask = 0;
    for (const auto& entry : rssiByLnaRange) {
        if (entry.first < 0 || entry.first > 7)
            return false;  // LNA ranges are 0 to 7
        mask = static_cast<uint8_t>(mask + (1u << entry.first));
    }
    int32_t results[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    const bool ok = DLIX_FTM_RX_GAIN_RANGE_CAL(handle_, mask, 5, toggleRx ? 1 : 0, results) != 0;
    for (auto& entry : rssiByLnaRange)
        entry.second = results[entry.first];
    return ok;
}

bool CDLIXFTMPhone::GSM_AutoCal_GetResult(uint16_t& count, uint16_t& dac, float& amam, float& ampm)
{
    FtmPhoneTimestamp timed("GSM_AutoCal_GetResult");
    return DLIX_FTM_DO_GSM_AUTOCAL_GetResults(handle_, &count, &dac, &amam, &ampm, 1) != 0;
}

bool CDLIXFTMPhone::GSM_SetSMPSPDM(int pdm)
{
    FtmPhoneTimestamp timed("GSM_SetSMPSPDM");
    return DLIX_FTM_GSM_SET_SMPS_PDM(handle_, static_cast<uint16_t>(pdm)) != 0;
}

bool CDLIXFTMPhone::GSM_RSB_Calibration(int skip, int subcommandId, int doneRsg, uint16_t& rsbA, uint16_t& rsbB)
{
    FtmPhoneTimestamp timed("GSM_RSB_Calibration");
    if (static_cast<uint8_t>(skip) != 0)
        return true;
    return DLIX_FTM_DO_CALPATH_RSB(handle_, static_cast<uint8_t>(subcommandId), static_cast<uint8_t>(doneRsg), &rsbA,
                                   &rsbB) != 0;
}

bool CDLIXFTMPhone::GSM_Sweep_TxRSB_AlphaBeta(const std::vector<TxSweepPair>& alphaBeta, int segmentLength)
{
    FtmPhoneTimestamp timed("GSM_Sweep_TxRSB_AlphaBeta");
    const size_t n = alphaBeta.size();
    if (n > detail_CDLIXFTMPhoneGsm::kMaxTxSweepEntries)
        return false;
    std::vector<uint16_t> alpha(n), beta(n), segments(n, static_cast<uint16_t>(segmentLength));
    std::vector<uint8_t> iDc(n, 0), qDc(n, 0);
    for (size_t i = 0; i < n; ++i) {
        alpha[i] = static_cast<uint16_t>(alphaBeta[i].first);
        beta[i] = static_cast<uint16_t>(alphaBeta[i].second);
    }
    uint16_t status = 1;
    const bool ok = DLIX_FTM_TX_RSB_DC_SWEEP(handle_, static_cast<uint8_t>(n), alpha.data(), beta.data(), iDc.data(),
                                             qDc.data(), segments.data(), &status) != 0;
    return ok && status == 0;
}

bool CDLIXFTMPhone::GSM_Sweep_TxDC_IDcQDc(const std::vector<TxSweepPair>& iqDc, int segmentLength)
{
    FtmPhoneTimestamp timed("GSM_Sweep_TxDC_IDcQDc");
    const size_t n = iqDc.size();
    if (n > detail_CDLIXFTMPhoneGsm::kMaxTxSweepEntries)
        return false;
    std::vector<uint16_t> iDc(n), qDc(n), segments(n, static_cast<uint16_t>(segmentLength));
    for (size_t i = 0; i < n; ++i) {
        iDc[i] = static_cast<uint16_t>(iqDc[i].first);
        qDc[i] = static_cast<uint16_t>(iqDc[i].second);
    }
    uint16_t status = 1;
    const bool ok = DLIX_FTM_TX_CS_SWEEP(handle_, static_cast<uint8_t>(n), iDc.data(), qDc.data(), segments.data(),
                                         &status) != 0;
    return ok && status == 0;
}

bool CDLIXFTMPhone::GSM_Sweep_Tx_4xFMod(int segmentLength, int dacLevel, int secondToneOffset)
{
    FtmPhoneTimestamp timed("GSM_Sweep_Tx_4xFMod");
    const bool offsetOk = DLIX_FTM_SET_TWOTONE_FREQ_OFFSET(handle_, static_cast<uint16_t>(secondToneOffset)) != 0;
    const bool sweepOk = DLIX_FTM_GSM_TX_4X_FMOD_SWEEP(handle_, static_cast<uint16_t>(segmentLength),
                                                       static_cast<uint16_t>(dacLevel)) != 0;
    return offsetOk && sweepOk;
}

bool CDLIXFTMPhone::Set_OPLL_TwoToneFreqOffset(int secondToneOffset)
{
    FtmPhoneTimestamp timed("Set_OPLL_TwoToneFreqOffset");
    return DLIX_FTM_SET_TWOTONE_FREQ_OFFSET(handle_, static_cast<uint16_t>(secondToneOffset)) != 0;
}

bool CDLIXFTMPhone::Set_OPLL_BW_Value(int bandwidthNumber)
{
    FtmPhoneTimestamp timed("Set_OPLL_BW_Value");
    return DLIX_FTM_SET_OPLL_BW(handle_, static_cast<uint8_t>(bandwidthNumber)) != 0;
}

bool CDLIXFTMPhone::GSM_Do_Tx_Detector_Cal(int detectorValue, int tolerance, int storeResults, uint8_t& vga,
                                           uint8_t& detector, uint16_t& status)
{
    FtmPhoneTimestamp timed("GSM_Do_Tx_Detector_Cal", 0x40);
    // A call that got no answer leaves the status as the caller had it: it
    // is not taken for a pass.
    const bool ok = DLIX_FTM_GSM_DO_TX_DETECTOR_CAL(handle_, static_cast<uint8_t>(detectorValue),
                                                    static_cast<uint8_t>(tolerance), static_cast<uint8_t>(storeResults),
                                                    &vga, &detector, &status) != 0;
    return ok && status == 0;
}
