#include "nodes/common/UtilityNodeKeys.h"

namespace UtilityNodeKeys {

const CTestID kSetConfigItemId("SetConfigItem");
ParamKey kGetUserInput("GetUserInput");
ParamKey kUseDefaultIfBlank("UseDefaultIfBlank");
ParamKey kByReference("ByReference");
ParamKey kUseIPCMap("UseIPCMap");
ParamKey kConfigItemType("ConfigItemType");
ParamKey kConfigItemValue("ConfigItemValue");
ParamKey kConfigItemID("ConfigItemID");
ParamKey kPass("Pass");

ParamKey kSleepVal("SleepVal", "SleepVal", "ms");

}  // namespace UtilityNodeKeys
