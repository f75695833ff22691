#include "sweep/alg/ESCAlgKeys.h"

namespace ESCAlgKeys {

const ParamKey kESC("ESC");
const ParamKey kESCParamsErrors("ESC_Params_Errors");
const ParamKey kSwitchpointData("Switchpoint Data");

const ParamKey kRFMode("RF Mode");
const ParamKey kDevice("Device");
const ParamKey kInstance("Instance");
const ParamKey kCalibrationMode("Calibration Mode");
const ParamKey kExceptions("Exceptions");
const ParamKey kSweepIndex("Sweep Index");
const ParamKey kSweepDuration("Sweep Duration (ms)");
const ParamKey kSegmentLength("Segment length (us)");
const ParamKey kTxLinTxSegLen("Tx Lin Tx Seg Len (ms)");
const ParamKey kTxRxSegLen("TxRx Seg Len (ms)");
const ParamKey kRFConfigSegLen("RF Config Seg Len (ms)");
const ParamKey kTuningSegLen("Tuning Seg Len (ms)");
const ParamKey kSweepType("Sweep Type");
const ParamKey kHandler("Handler");

} // namespace ESCAlgKeys
