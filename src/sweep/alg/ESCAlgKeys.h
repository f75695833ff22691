#pragma once
// Data-set keys of the ESC calibration: the node's input items and the
// columns of the run-level tables (label = name, no units).
#include "base/ParamKey.h"

namespace ESCAlgKeys {

extern const ParamKey kESC;              // "ESC": banners and failure texts
extern const ParamKey kESCParamsErrors;  // "ESC_Params_Errors": list of texts
extern const ParamKey kSwitchpointData;  // "Switchpoint Data": Cstaticinfo

extern const ParamKey kRFMode;           // "RF Mode"
extern const ParamKey kDevice;           // "Device"
extern const ParamKey kInstance;         // "Instance"
extern const ParamKey kCalibrationMode;  // "Calibration Mode"
extern const ParamKey kExceptions;       // "Exceptions"
extern const ParamKey kSweepIndex;       // "Sweep Index"
extern const ParamKey kSweepDuration;    // "Sweep Duration (ms)"
extern const ParamKey kSegmentLength;    // "Segment length (us)"
extern const ParamKey kTxLinTxSegLen;    // "Tx Lin Tx Seg Len (ms)"
extern const ParamKey kTxRxSegLen;       // "TxRx Seg Len (ms)"
extern const ParamKey kRFConfigSegLen;   // "RF Config Seg Len (ms)"
extern const ParamKey kTuningSegLen;     // "Tuning Seg Len (ms)"
extern const ParamKey kSweepType;        // "Sweep Type"
extern const ParamKey kHandler;          // "Handler"

} // namespace ESCAlgKeys
