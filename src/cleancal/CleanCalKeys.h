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
