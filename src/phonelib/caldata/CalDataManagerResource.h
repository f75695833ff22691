#pragma once
// The handle's calibration data manager, kept in its resource table.
#include "phonelib/diag/DlixTypes.h"

class TRUX_CalDataManager;

namespace Dlix_ResourceManager {

// The handle's data manager, created on first use; null when the handle has
// no FTM command object or the creation fails.
TRUX_CalDataManager* GetCalDataManager(DLIX_HANDLE handle);
// Removes and destroys the handle's data manager when it has one.
void ReleaseCalDataManager(DLIX_HANDLE handle);

} // namespace Dlix_ResourceManager
