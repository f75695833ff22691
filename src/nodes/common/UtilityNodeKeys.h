#pragma once
// Data-set keys and identities of the station-item and sleep nodes.

#include "base/CTestID.h"
#include "base/ParamKey.h"

namespace UtilityNodeKeys {

// Station configuration item.
extern const CTestID kSetConfigItemId;  // "SetConfigItem"
extern ParamKey kGetUserInput;          // "GetUserInput"
extern ParamKey kUseDefaultIfBlank;     // "UseDefaultIfBlank"
extern ParamKey kByReference;           // "ByReference"
extern ParamKey kUseIPCMap;             // "UseIPCMap"
extern ParamKey kConfigItemType;        // "ConfigItemType"
extern ParamKey kConfigItemValue;       // "ConfigItemValue"
extern ParamKey kConfigItemID;          // "ConfigItemID"
extern ParamKey kPass;                  // "Pass"

// Sleep (its identity is UtilityTestIdentities::kSleep).
extern ParamKey kSleepVal;  // "SleepVal", units "ms"

}  // namespace UtilityNodeKeys
