#include "phonelib/caldata/DlixRxIciApi.h"

#include "phonelib/caldata/DlixCalFrame.h"
#include "phonelib/caldata/RxIciRecord.h"
#include "phonelib/caldata/TRUX_CalDataManager.h"
#include "phonelib/caldata/TxLinRecords.h"

extern "C" {

unsigned char DLIX_DEVUD_Rx_ICI_Calibration_Algorithm(DLIX_HANDLE handle, uint8_t* pRecord)
{
    return dlix_cal_frame::Call(handle, "DLIX_DEVUD_Rx_ICI_Calibration_Algorithm", [&](TRUX_CalDataManager& m) {
        m.Rx_ICI_Calibration_Algorithm(pRecord);
        // NaN is not above the threshold either.
        return txlin_record::Get<double>(pRecord, rx_ici_record::kSnr) > 25.0;
    });
}

unsigned char DLIX_DEVUD_Rx_ICI_Calibration_Results(DLIX_HANDLE handle, uint16_t iNvModeId, const uint8_t* pRecord,
                                                    uint8_t* pNvResults, unsigned char bWriteNV)
{
    return dlix_cal_frame::Call(handle, "DLIX_DEVUD_Rx_ICI_Calibration_Results", [&](TRUX_CalDataManager& m) {
        m.Rx_ICI_Calibration_Results(iNvModeId, pRecord, pNvResults, bWriteNV != 0);
        return true;
    });
}

} // extern "C"
