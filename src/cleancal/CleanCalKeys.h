#pragma once
// Key objects of the clean-cal nodes and algorithms, and the GSM RFNV
// identifier tables with their look-ups.
#include <cstdint>
#include <string>

#include "base/CTestID.h"
#include "base/ParamKey.h"

namespace CleanCalKeys {

// Test identifier of both tester initialisation nodes; the node base appends
// "DataSet" to its name to find the initialisation data set.
extern const CTestID kDEVudInit;
// The initialisation parameter record in the algorithm's input data set.
extern const ParamKey kDEVudInitParams;
extern const ParamKey kFTMCmdPrefix;
extern const ParamKey kEnterDEVudState;
extern const ParamKey kCPAppName;
extern const ParamKey kCPAppRev;
// Keys written by the node base into the algorithm's input data set.
extern const ParamKey kBlockIndex;
extern const ParamKey kBlockMask;
extern const ParamKey kRxSelAntenna;

// Keys of the self-calibration sweep node, the ESC calibration, the
// characterization controller, the pulse-technology crystal-oscillator
// calibration and the internal device calibration.
extern const CTestID kRZC;
extern const CTestID kESC;
extern const ParamKey kESCParams;  // shared by the sweep node and the ESC calibration
extern const CTestID kHVK;
extern const ParamKey kHVKParams;
extern const ParamKey kHVKParamErrors;
extern const CTestID kXOCalPulseV2;
extern const ParamKey kXOCalPulseParamsV2;
extern const CTestID kInternalDeviceCal;
inline constexpr const char* kPostFinXOTrim = "PostFinXOTrim";  // defined, not used
inline constexpr const char* kDeviceCalTest = "DeviceCal_TEST";
inline constexpr const char* kDeviceCalTestParams = "DeviceCal_TEST_PARAMS";
inline constexpr const char* kCalType = "CAL_TYPE";
inline constexpr const char* kStatus = "Status";
inline constexpr const char* kCalStatus = "CAL_STATUS";  // defined, not used

// Repository switch read by the link-manager constructor.
inline constexpr const char* kEnableCallboxDisplay = "DEVud_EnableCallboxDisplay";
// Suffix of the initialisation data set's repository key.
inline constexpr const char* kDataSetSuffix = "DataSet";

}  // namespace CleanCalKeys

// GSM RFNV identifier tables: one single-chain table (4 rows) and one chain
// table (12 rows) per NV item kind.
enum class GsmRfnvKind { ExtendedPaSwpt, PowerLevels, EnhTempComp };

struct GsmRfnvRecord {
    int32_t rfMode;
    int32_t id;
    const char* name;
};
struct GsmRfnvChainRecord {
    int32_t rfMode;
    int32_t id;
    const char* name;
    int32_t chain;
};

// Linear scans in table order; no match gives 0, 0 or "".
int32_t GsmRfnvRfModeOfId(GsmRfnvKind kind, int32_t id);
int32_t GsmRfnvIdOfRfMode(GsmRfnvKind kind, int32_t rfMode);
std::string GsmRfnvNameOfRfMode(GsmRfnvKind kind, int32_t rfMode);
int32_t GsmRfnvIdOfRfModeAndChain(GsmRfnvKind kind, int32_t rfMode, int32_t chain);
std::string GsmRfnvNameOfRfModeAndChain(GsmRfnvKind kind, int32_t rfMode, int32_t chain);
