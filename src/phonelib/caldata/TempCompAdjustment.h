#pragma once
// Loading of the reference backup of the temperature-compensation
// adjustment. Backup (ZBK) files come with a later part of this build; until
// then the NV tool's loader answers "not available in this build yet" and a
// replacement can be installed (tests fill the NV tool this way).
#include <cstdint>
#include <functional>
#include <string>

#include "phonelib/diag/DlixTypes.h"

class NVTool_Manager;

using TempCompZbkLoader = std::function<void(NVTool_Manager& tool, const std::string& path, int32_t& loaded,
                                             int32_t& result)>;
// An empty loader restores the NV tool's own.
void SetTempCompZbkLoader(TempCompZbkLoader loader);

extern "C" {

// Reference NVs from a backup (ZBK) file; measure type 1 selects the
// measurement type 229 (GSM modes always use 232).
unsigned char DLIX_TempCompAdjustForMeasuredThermalValue(DLIX_HANDLE handle, const char* sZbkFile, int32_t iNvMode,
                                                         int32_t iMeasureType, uint16_t iCurrentThermalAdc,
                                                         const int32_t* pIndexList, uint32_t iIndexCount,
                                                         int32_t* pAdjustments, int32_t* piErrorCode);
// Reference NVs from an NV source file and its NV definition file.
unsigned char DLIX_TempCompAdjustForMeasuredThermalValue_UsingSrcXML_NVFile(
    DLIX_HANDLE handle, const char* sNvSourceFile, const char* sNvDefinitionFile, int32_t iNvMode, int32_t iMeasureType,
    uint16_t iCurrentThermalAdc, const int32_t* pIndexList, uint32_t iIndexCount, int32_t* pAdjustments,
    int32_t* piErrorCode);

} // extern "C"
