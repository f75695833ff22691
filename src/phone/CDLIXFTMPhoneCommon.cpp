// One-call FTM commands of the FTM phone object: NV write batches, offsets,
// IM2, Tx sweep calibration, secondary chains and internal calibrations.
#include "phone/CDLIXFTMPhone.h"

#include "phone/FtmPhoneTimestamp.h"
#include "phonelib/diag/DlixApi.h"
#include "phonelib/ftm/DlixFtmApi.h"
#include "phonelib/ftm/DlixFtmCalApi.h"
#include "phonelib/ftm/DlixFtmCommonApi.h"
#include "phonelib/ftm/DlixFtmControlApi.h"
#include "phonelib/ftm/DlixFtmModeApi.h"


bool CDLIXFTMPhone::WriteNV_SetBatchMode(bool startBatchMode)
{
    FtmPhoneTimestamp timed("WriteNV_SetBatchMode");
    return DLIX_DIAG_NV_WRITE_SetBatchMode(handle_, startBatchMode ? 1 : 0) != 0;
}

bool CDLIXFTMPhone::WriteNV_FlushBatchQueue(uint16_t& lastErrorNvId, uint16_t& lastTotalStatus, uint8_t& lastItemStatus)
{
    FtmPhoneTimestamp timed("WriteNV_FlushBatchQueue");
    return DLIX_DIAG_NV_WRITE_FlushBatchQueue(handle_, &lastErrorNvId, &lastTotalStatus, &lastItemStatus) != 0;
}

bool CDLIXFTMPhone::SetLNAOffset(int lnaIndex, int lnaOffset, int)
{
    FtmPhoneTimestamp timed("SetLNAOffset");
    return DLIX_FTM_SET_LNA_OFFSET(handle_, static_cast<uint16_t>(lnaIndex), static_cast<uint16_t>(lnaOffset)) != 0;
}

bool CDLIXFTMPhone::SetDVGAOffset(int dvgaOffset, int)
{
    FtmPhoneTimestamp timed("SetDVGAOffset");
    return DLIX_FTM_SET_DVGA_OFFSET(handle_, static_cast<uint16_t>(dvgaOffset)) != 0;
}

bool CDLIXFTMPhone::GetCDMAIM2(uint8_t& i, uint8_t& q, uint8_t& transconductance, int)
{
    FtmPhoneTimestamp timed("GetCDMAIM2");
    return DLIX_FTM_GET_CDMA_IM2(handle_, &i, &q, &transconductance) != 0;
}

bool CDLIXFTMPhone::SetFrequencySenseGain(int modulationIndex)
{
    FtmPhoneTimestamp timed("SetFrequencySenseGain");
    DLIX_FTM_SET_FREQ_SENSE_GAIN(handle_, static_cast<uint8_t>(modulationIndex));
    return false;  // callers have always been told it failed
}

bool CDLIXFTMPhone::ConfigTxSweepCal(int timeInterval, int hdetReadingsPerStep)
{
    FtmPhoneTimestamp timed("ConfigTxSweepCal");
    return DLIX_FTM_CONFIGURE_TX_SWEEP_CAL(handle_, static_cast<uint16_t>(timeInterval),
                                           static_cast<uint16_t>(hdetReadingsPerStep)) != 0;
}

bool CDLIXFTMPhone::Set_Tx_SweepStepSize(int stepSize)
{
    FtmPhoneTimestamp timed("Set_Tx_SweepStepSize");
    return DLIX_FTM_SET_TX_SWEEP_STEP_SIZE(handle_, static_cast<uint8_t>(stepSize)) != 0;
}

bool CDLIXFTMPhone::SetTxCal(bool on)
{
    FtmPhoneTimestamp timed("SetTxCal");
    return DLIX_FTM_TX_SWEEP_CAL(handle_, on ? 1 : 0) != 0;
}

bool CDLIXFTMPhone::GetDVGAOffset(int& expectedAgcThenOffset, int)
{
    FtmPhoneTimestamp timed("GetDVGAOffset");
    uint16_t offset = 0;
    const bool ok = DLIX_FTM_GET_DVGA_OFFSET(handle_, static_cast<uint16_t>(expectedAgcThenOffset), &offset) != 0;
    expectedAgcThenOffset = static_cast<int16_t>(offset);
    return ok;
}

bool CDLIXFTMPhone::GetLNAOffset(int lnaIndex, int& expectedAgcThenOffset, int)
{
    FtmPhoneTimestamp timed("GetLNAOffset");
    uint16_t offset = 0;
    const bool ok = DLIX_FTM_GET_LNA_OFFSET(handle_, static_cast<uint16_t>(lnaIndex),
                                           static_cast<uint16_t>(expectedAgcThenOffset), &offset) != 0;
    expectedAgcThenOffset = static_cast<int16_t>(offset);
    return ok;
}

bool CDLIXFTMPhone::GetHDET(int index, uint16_t& hdet)
{
    FtmPhoneTimestamp timed("GetHDET");
    return DLIX_FTM_GET_HDET_FROM_TX_SWEEP_CAL(handle_, static_cast<uint8_t>(index), &hdet) != 0;
}

bool CDLIXFTMPhone::GetFMIQ(uint32_t& fmIq)
{
    FtmPhoneTimestamp timed("GetFMIQ");
    return DLIX_FTM_GET_FM_IQ(handle_, &fmIq) != 0;
}

bool CDLIXFTMPhone::LTENSReconfigureBSMaxTxPowerLimit(int crnti, int networkSignalling, int bsMaxPowerLimit,
                                                      int dlLcid, int ulLcid)
{
    FtmPhoneTimestamp timed("LTENSReconfigureBSMaxTxPowerLimit");
    int32_t status = 0;
    DLIX_FTM_LTE_NS_START_DP(handle_, static_cast<uint16_t>(crnti), static_cast<uint8_t>(networkSignalling),
                             static_cast<uint8_t>(bsMaxPowerLimit), static_cast<uint8_t>(dlLcid),
                             static_cast<uint8_t>(ulLcid), &status);
    return true;
}

bool CDLIXFTMPhone::SetSecondaryChain(int mode)
{
    FtmPhoneTimestamp timed("SetSecondaryChain");
    return DLIX_FTM_SET_SECONDARY_CHAIN(handle_, static_cast<uint16_t>(mode)) != 0;
}

bool CDLIXFTMPhone::SetWCDMASecondaryChain(int mode)
{
    FtmPhoneTimestamp timed("SetWCDMASecondaryChain");
    return DLIX_FTM_SET_SECONDARY_CHAIN(handle_, static_cast<uint16_t>(mode)) != 0;
}

void CDLIXFTMPhone::CDMA_SecondChainTestCallMode(int mode)
{
    FtmPhoneTimestamp timed("CDMA_SecondChainTestCallMode");
    DLIX_FTM_SECOND_CHAIN_TEST_CALL(handle_, static_cast<uint8_t>(mode));
}

void CDLIXFTMPhone::DoDCAutoCal()
{
    FtmPhoneTimestamp timed("DoDCAutoCal");
    DLIX_FTM_DO_DC_CAL(handle_);
}

void CDLIXFTMPhone::DoInternalDeviceAutoCal()
{
    FtmPhoneTimestamp timed("DoInternalDeviceAutoCal");
    uint16_t status = 0;
    DLIX_FTM_DO_INTERNAL_DEVICE_CAL(handle_, &status);
}

void CDLIXFTMPhone::Set_calibration_State(int state)
{
    FtmPhoneTimestamp timed("Set_calibration_State");
    DLIX_FTM_SET_CALIBRATION_STATE(handle_, static_cast<uint8_t>(state));
}
