#pragma once
// The frame shared by the calibration entry points: log the entry, resolve
// the handle's data manager and run one of its operations.
#include "phonelib/caldata/CalDataManagerResource.h"
#include "phonelib/diag/DataLogFileHandler.h"
#include "phonelib/diag/DlixApi.h"

class TRUX_CalDataManager;

namespace dlix_cal_frame {

// Logs the entry, then runs op on the handle's data manager; false without one.
template <typename Op>
unsigned char Call(DLIX_HANDLE handle, const char* name, Op op)
{
    Dlix_LogHighLevelCall(handle, LOG_C_HIGH_LEVEL_START, name, 0);
    TRUX_CalDataManager* manager = Dlix_ResourceManager::GetCalDataManager(handle);
    return manager != nullptr && op(*manager) ? 1 : 0;
}

// As Call, and the name logged again as the entry's stop line.
template <typename Op>
unsigned char CallWithStop(DLIX_HANDLE handle, const char* name, Op op)
{
    const unsigned char result = Call(handle, name, op);
    Dlix_LogHighLevelCall(handle, LOG_C_HIGH_LEVEL_STOP, name, 0);
    return result;
}

} // namespace dlix_cal_frame
