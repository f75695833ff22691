#pragma once
// The RZC sweep parameter reader node: reads the general parameter file and
// the RF card's board file into the process-wide parameter store, from which
// the calibration nodes look their parameter sets up.
#include <cstdint>
#include <string>
#include <vector>

#include "core/nodebase/CCommonAlgorithmManager.h"
#include "sweep/ESCParamBlock.h"

class CReadRZCParams : public CCommonAlgorithmManager {
public:
    bool Init() override { return true; }
    // Reads the files; true when every file that was loaded parsed as XML.
    bool Run() override;
    bool Exit() override { return true; }

    bool ParseParamsFile(const std::string& path, bool isBoardFile);
    // The stored set for the look-up values; a miss appends
    // "No Params found for <key>. Check Params File!!" to `errors`.
    virtual void GetSweepParams(int32_t techCode, int32_t sweepType, int32_t band, int32_t subBand, int32_t instance,
                                ESCParamBlock& block, std::vector<std::string>& errors);

    std::string boardIdList;
    std::string paramsDirectory;
    std::string paramsFile;
};

class DEVud_ReadRZCParams final : public CReadRZCParams {
public:
    VOVIRE_CTestClassInfo* GetClassInfo() override;
};
