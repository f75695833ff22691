#include "phonelib/caldata/DlixNotAvailableApi.h"

#include "phonelib/diag/DlixApi.h"

namespace detail_DlixNotAvailableApi {

unsigned char NotAvailable(DLIX_HANDLE handle, const char* name)
{
    Dlix_LogHighLevelCall(handle, LOG_C_HIGH_LEVEL_START, name, 0);
    Dlix_LogHighLevelResult(handle, "%s: not available in this build yet", name);
    return 0;
}

} // namespace detail_DlixNotAvailableApi

extern "C" {

unsigned char DLIX_DEVUD_GSM_Tx_Polar_Cal_Results(DLIX_HANDLE handle, ...)
{
    return detail_DlixNotAvailableApi::NotAvailable(handle, "DLIX_DEVUD_GSM_Tx_Polar_Cal_Results");
}

} // extern "C"
