// The consolidated Rx NV of an ESC run: the Rx NV generation manager fed
// with the run's sweep records, made for this one request.
#include "phonelib/caldata/CRxNVGenManager.h"
#include "phonelib/caldata/TRUX_CalDataManager.h"
#include "phonelib/ftm/ESCSweepRecord.h"
#include "phonelib/ftm/TRUX_CalDataManager_Exception.h"

bool TRUX_CalDataManager::Generate_ESC_Consolidated_Rx_NV(int nvModeId, const ESCSweepRecord* records, int count,
                                                          RxNvContainer* container,
                                                          const RxNVGenParameter* parameters, bool)
{
    if (count < 0 || count > 0xFFFF || (count > 0 && records == nullptr))
        throw new TRUX_CalDataManager_Exception(
            "TRUX_CalDataManager::Generate_ESC_Consolidated_Rx_NV: %d sweep records are missing or too many", count);
    int band = GetRFNVBand(nvModeId);
    if (count > 0) {
        // WCDMA bands 9 and 19 have band codes of their own.
        const uint8_t technology = records[0].Get<uint8_t>(EscRec::kTechnology);
        const uint16_t bandNumber = records[0].Get<uint16_t>(EscRec::kBand);
        if (technology == 1 && bandNumber == 9)
            band = 108;
        else if (technology == 1 && bandNumber == 19)
            band = 118;
    }
    CRxNVGenManager manager(band, records, static_cast<uint16_t>(count), parameters);
    return manager.GenerateNV(nvModeId, container, this);
}
