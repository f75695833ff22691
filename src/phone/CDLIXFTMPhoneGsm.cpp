// GSM transmit and receive commands of the FTM phone object: each selects
// the GSM FTM mode id 2 first.
#include "phone/CDLIXFTMPhone.h"

#include "phone/FtmPhoneTimestamp.h"
#include "phonelib/ftm/DlixFtmApi.h"
#include "phonelib/ftm/DlixFtmControlApi.h"
#include "phonelib/ftm/DlixFtmGsmApi.h"
#include "phonelib/ftm/DlixFtmModeApi.h"

namespace detail_CDLIXFTMPhoneGsm {

// Times one GSM method and selects the GSM mode id; `modeOk` tells whether
// that selection succeeded (the "both" rows need it).
class GsmCall {
public:
    GsmCall(const char* name, DLIX_HANDLE handle) : stamp_(name)
    {
        modeOk = DLIX_FTM_SET_MODE_ID(handle, 2) != 0;
    }
    bool Both(unsigned char commandResult) const { return modeOk && commandResult != 0; }
    bool modeOk;

private:
    FtmPhoneTimestamp stamp_;
};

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
    return DLIX_FTM_DO_GSM_AUTOCAL(handle_, static_cast<uint16_t>(static_cast<int32_t>(power * 100)),
                                   static_cast<uint16_t>(paDacValue),
                                   static_cast<uint32_t>(static_cast<int32_t>(maximumPower * 100)),
                                   static_cast<uint32_t>(static_cast<int32_t>(minimumPower * 100)),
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
    const uint16_t level = static_cast<uint16_t>(static_cast<int32_t>(powerLevel) * 100);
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
