#pragma once
// The handle's NV tool, kept in its resource table.
#include "phonelib/diag/DlixTypes.h"

class NVTool_Manager;

namespace Dlix_ResourceManager {

// The handle's NV tool, created on first use over the handle's FTM command
// object; null when the handle has no context or no FTM command object.
NVTool_Manager* GetNVToolManager(DLIX_HANDLE handle);

} // namespace Dlix_ResourceManager
