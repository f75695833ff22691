#pragma once
// The frame shared by the FTM entry points: the call is logged first, then
// the handle resolved; an unresolved handle returns 0 and sends nothing.
#include "phonelib/diag/DataLogFileHandler.h"
#include "phonelib/diag/DlixApi.h"
#include "phonelib/ftm/DiagFtmCellular.h"

namespace dlix_ftm_frame {

// Runs op on the handle's FTM command object; 1 when it resolved and op succeeded.
template <typename Op>
unsigned char Forward(DLIX_HANDLE handle, Op op)
{
    DiagFtmCellular* cellular = Dlix_ResourceManager::GetDiagFtmCellular(handle);
    return cellular != nullptr && op(*cellular) ? 1 : 0;
}

} // namespace dlix_ftm_frame
