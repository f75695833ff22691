// Temperature-compensation adjustment for the measured thermistor reading:
// reference NVs from a backup or an NV source file, one adjustment per table.
#include "phonelib/caldata/TempCompAdjustment.h"

#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "phonelib/caldata/CalDataManagerResource.h"
#include "phonelib/caldata/DlixCalApi.h"
#include "phonelib/caldata/TRUX_CalDataManager.h"
#include "phonelib/diag/DlixApi.h"
#include "phonelib/diag/DataLogFileHandler.h"
#include "phonelib/nvtool/NVTool_Manager.h"

namespace detail_TempCompAdjustment {

TempCompZbkLoader& ZbkLoader()
{
    static TempCompZbkLoader loader;
    return loader;
}

enum class Tech { None, Cdma, Wcdma, Lte, Tdscdma, Gsm };

Tech Classify(int32_t mode)
{
    const auto in = [mode](int lo, int hi) { return mode >= lo && mode <= hi; };
    if (mode == 5 || mode == 6 || in(100, 111) || mode == 114 || mode == 115 || mode == 150 || mode == 151)
        return Tech::Cdma;
    if (mode == 9 || mode == 15 || mode == 16 || mode == 22 || mode == 23 || mode == 25 || mode == 28 || mode == 29 ||
        mode == 40)
        return Tech::Wcdma;
    if (in(34, 39) || in(44, 77) || in(80, 82) || in(163, 169) || in(171, 174) || in(176, 179))
        return Tech::Lte;
    if (in(90, 93))
        return Tech::Tdscdma;
    if (in(10, 12) || mode == 18)
        return Tech::Gsm;
    return Tech::None;
}

// The NV tool's value bytes of an id; false when the tool has none.
bool ToolValue(NVTool_Manager& tool, int32_t nvId, std::vector<uint8_t>& bytes)
{
    if (nvId < 0 || nvId > 0xFFFF || !tool.HasNVItem(static_cast<uint16_t>(nvId)))
        return false;
    std::vector<uint8_t> buffer(TRUX_CalNVManager::kWorkBufferSize, 0);
    uint32_t size = static_cast<uint32_t>(buffer.size());
    int32_t result = 0;
    tool.GetNVValueByteStreamByNVID(static_cast<uint16_t>(nvId), buffer.data(), size, result);
    if (result != 0)
        return false;
    bytes.assign(buffer.begin(), buffer.begin() + std::min<size_t>(size, buffer.size()));
    return true;
}

} // namespace detail_TempCompAdjustment

void SetTempCompZbkLoader(TempCompZbkLoader loader)
{
    detail_TempCompAdjustment::ZbkLoader() = std::move(loader);
}

bool TRUX_CalDataManager::CalcTempCompAdjustForMeasuredThermalValue(const int8_t* table, uint16_t count,
                                                                    uint16_t currentAdc, const uint16_t* bins,
                                                                    int8_t* adjustment, int32_t* errorCode)
{
    if (table == nullptr || bins == nullptr || count < 2)
        return false;
    std::string text = "TRUX_CalDataManager::CalcTempCompAdjustForMeasuredThermalValue\n\naTempCompTable = {";
    for (uint16_t i = 0; i < count; ++i)
        text += std::to_string(table[i]) + " : ";
    LogLine(LOG_FN, text);
    LogLine(LOG_FN, "\n iCurrentThermal_ADC = " + std::to_string(currentAdc) + ", iMinThermal_ADC = " +
                        std::to_string(bins[0]) + ", iMaxThermal_ADC = " + std::to_string(bins[count - 1]));
    bool failed = false;
    if (currentAdc < bins[0]) {
        LogLine(LOG_FN, "\nError: iCurrentThermal_ADC < iMinThermal_ADC");
        if (errorCode != nullptr)
            *errorCode = 10;
        failed = true;
    }
    if (currentAdc > bins[count - 1]) {
        LogLine(LOG_FN, "\nError: iCurrentThermal_ADC > iMaxThermal_ADC");
        if (errorCode != nullptr)
            *errorCode = 9;
        failed = true;
    }
    if (failed)
        return false;
    std::vector<double> slopes(count - 1u, 0.0);
    for (size_t i = 0; i + 1 < count; ++i)
        if (bins[i + 1] != bins[i])
            slopes[i] = static_cast<double>(table[i + 1] - table[i]) / static_cast<double>(bins[i + 1] - bins[i]);
    size_t k = 0;
    while (k + 2 < count && currentAdc > bins[k + 1])
        ++k;
    const double value =
        table[k] - (static_cast<double>(bins[k]) - static_cast<double>(currentAdc)) * slopes[k];
    if (adjustment != nullptr)
        *adjustment = static_cast<int8_t>(static_cast<int32_t>(value));
    return true;
}

bool TRUX_CalDataManager::TempCompAdjustForMeasuredThermalValue(NVTool_Manager* tool, const char* zbkPath,
                                                                const char* nvSourcePath,
                                                                const char* nvDefinitionPath, int32_t nvMode,
                                                                int32_t* measurementType, uint16_t currentAdc,
                                                                const int32_t* indexList, uint32_t indexCount,
                                                                int32_t* adjustments, int32_t* errorCode)
{
    using namespace detail_TempCompAdjustment;
    int32_t localError = 0;
    int32_t& error = errorCode != nullptr ? *errorCode : localError;
    error = 0;
    const auto fail = [&](int32_t code, const std::string& message) {
        error = code;
        LogLine(LOG_FN, message + ", Error Code " + std::to_string(code) + "\n");
        return false;
    };
    const auto failWith = [&](int32_t code, const std::string& message) {
        error = code;
        LogLine(LOG_FN, message + "\n");
        return false;
    };
    if (tool == nullptr)
        return fail(1, "NULL NVToolManager");
    const Tech tech = Classify(nvMode);
    if (tech == Tech::None)
        return fail(7, "Requested rfMode is not a supported technology for tempCompAdj funtion, rf_mode" +
                           std::to_string(nvMode));
    int32_t localType = 0;
    int32_t& type = measurementType != nullptr ? *measurementType : localType;
    if (tech == Tech::Gsm)
        type = 232;
    else if (type == 0)
        return fail(4, "MeasureType for TempComp Adjust is incorrect");

    // Reference file, loaded only when it differs from the last one.
    const bool useZbk = zbkPath != nullptr;
    if (!useZbk && (nvSourcePath == nullptr || nvDefinitionPath == nullptr))
        return fail(2, "ZBK or SrcXML or NVDefinition file not found");
    const std::string zbk = useZbk ? zbkPath : "";
    const std::string source = nvSourcePath != nullptr ? nvSourcePath : "";
    const std::string definition = nvDefinitionPath != nullptr ? nvDefinitionPath : "";
    const bool loaded = useZbk ? zbk == m_lastZbkFile
                               : source == m_lastNvSourceFile && definition == m_lastNvDefinitionFile;
    if (!loaded) {
        const size_t pathLength = useZbk ? zbk.size() : source.size();
        int32_t count = 0;
        int32_t status = 0;
        if (pathLength > 259) {
            status = 2;
        } else if (useZbk) {
            if (ZbkLoader())
                ZbkLoader()(*tool, zbk, count, status);
            else {
                LogLine(LOG_FN, "TRUX_CalDataManager::TempCompAdjustForMeasuredThermalValue: reading backup (ZBK) "
                                "files is not available in this build yet\n");
                tool->LoadNVsFromZBK(zbk, count, status);
            }
            if (status == 0)
                m_lastZbkFile = zbk;
        } else {
            if (tool->GetNVItemCount() == 0) {
                tool->ClearNVDefinition();
                tool->LoadNVDataTypeDictionary(definition, count, status);
                tool->LoadNVDefinitionFile(definition, count, status);
            }
            if (status == 0)
                tool->LoadNVsFromSource(source, count, status);
            if (status == 0) {
                m_lastNvSourceFile = source;
                m_lastNvDefinitionFile = definition;
            }
        }
        if (status != 0) {
            LogLine(LOG_FN, "Load ZBK or NVSrcXML/NVDef error in tempCompAdj Funtion, Error Code " +
                                std::to_string(status) + "\n");
            error = 2;
            return false;
        }
    }

    if (tech == Tech::Cdma) {
        const int32_t binsId = GetNvIdByMeasurementType(255, 153, 0);
        if (binsId < 0)
            return fail(5, "TRUX_MISC_THERM_BINS Not defined in CalNVManager, MeasureType: 153");
        std::vector<uint8_t> binBytes;
        if (!ToolValue(*tool, binsId, binBytes))
            return fail(3, "Unable to find THERM_BINS NV from specified ZBK file, NVid: " + std::to_string(binsId));
        TRUX_CalSpecElement& binsElement = GetElementSpecByMeasurementType(255, 153, 0);
        const int32_t dataType = binsElement.DataType();
        if (TRUX_CalSpecElement::WidthOf(dataType) == 0 && dataType != 6 && dataType != 7)
            return fail(6, "Unsupported NV dataType. Should be word8, word16, word32, or word64: ");
        // The bins are eight unsigned 16-bit ADC values.
        uint16_t bins[8] = {};
        std::memcpy(bins, binBytes.data(), std::min<size_t>(sizeof(bins), binBytes.size()));

        const int32_t itemId = GetNvIdByMeasurementType(nvMode, type, 0);
        if (itemId < 0)
            return fail(6, "Not able to get the tempCOmp NV from CalNVManger, NV_Mode: " + std::to_string(nvMode) +
                               ", MeasureType: " + std::to_string(type));
        std::vector<uint8_t> item;
        if (!ToolValue(*tool, itemId, item))
            return fail(3, "Requested CDMA TempComp NV item Not Found in ZBK File failure, NVid:" +
                               std::to_string(itemId));
        item.resize(128, 0);
        std::vector<uint8_t> adjusted(128, 0);
        std::memcpy(adjusted.data() + 1, item.data() + 1, 97);
        std::set<int32_t> done;
        const uint32_t count = indexCount & 0xFF;
        for (uint32_t i = 0; i < count && indexList != nullptr; ++i) {
            const int32_t g = indexList[i];
            if (g < 0 || g > 3) {
                LogLine(LOG_FN, "CDMA TempComp table index " + std::to_string(g) + " is outside 0 to 3; skipped\n");
                continue;
            }
            if (!done.insert(g).second)
                continue;
            uint8_t* group = adjusted.data() + 1 + 24 * g;
            int8_t table[8];
            std::memcpy(table, group, 8);
            int8_t adjustment = 0;
            int32_t calcError = 0;
            if (!CalcTempCompAdjustForMeasuredThermalValue(table, 8, currentAdc, bins, &adjustment, &calcError))
                return failWith(calcError, " CalcTempCompAdjustForCDMAMeasuredThermalValue failure, Error Code " +
                                               std::to_string(calcError));
            for (int v = 0; v < 8; ++v)
                group[v] = static_cast<uint8_t>(group[v] - static_cast<uint8_t>(adjustment));
            if (adjustments != nullptr)
                adjustments[g] = adjustment;
        }
        return SetElementBinaryData(itemId, adjusted.data(), false);
    }

    const int32_t rangeId = GetNvIdByMeasurementType(255, 150, 0);
    if (rangeId < 0)
        return fail(5, "Not able to get ENH_THERM_TEMP NVid from CalNVManager, MeasureType: 150");
    std::vector<uint8_t> range;
    if (!ToolValue(*tool, rangeId, range))
        return fail(3, "Unable to find ENH_THERM_TEMP NV from specified ZBK file, NVid: " + std::to_string(rangeId));
    if (GetElementByEnumeration(rangeId) == nullptr)
        return fail(6, "Requested NV Not Found in CalNVManagere, NVid:" + std::to_string(rangeId));
    range.resize(4, 0);
    const auto minAdc = static_cast<uint16_t>(range[0] | range[1] << 8);
    const auto maxAdc = static_cast<uint16_t>(range[2] | range[3] << 8);

    int items = 4, tables = 1, values = 8;
    if (tech == Tech::Lte || tech == Tech::Tdscdma) {
        items = 1;
        tables = 4;
    } else if (tech == Tech::Gsm) {
        items = 2;
        tables = 16;
        values = 16;
    }
    const size_t itemSize = tech == Tech::Gsm ? 512 : 128;
    bool result = false;
    for (int s = 0; s < items; ++s) {
        const int32_t itemId = GetNvIdByMeasurementType(nvMode, type, s);
        if (itemId < 0)
            return fail(6, "Not able to get the tempComp NV of the required MeasurementType: " +
                               std::to_string(type) + ", NV_Mode:" + std::to_string(nvMode));
        std::vector<uint8_t> item;
        if (!ToolValue(*tool, itemId, item))
            return fail(3, "Requested TempComp NV item Not Found in ZBK File failure, NVid:" +
                               std::to_string(itemId));
        item.resize(itemSize, 0);
        for (int t = 0; t < tables; ++t) {
            std::vector<int16_t> table(static_cast<size_t>(values));
            for (int v = 0; v < values; ++v) {
                if (tech == Tech::Gsm) {
                    const size_t at = 2 * (16 * static_cast<size_t>(v) + static_cast<size_t>(t));
                    table[static_cast<size_t>(v)] = static_cast<int16_t>(item[at] | item[at + 1] << 8);
                } else {
                    table[static_cast<size_t>(v)] = static_cast<int8_t>(item[static_cast<size_t>(t * values + v)]);
                }
            }
            uint16_t adjustment = 0;
            int32_t calcError = 0;
            if (!CalcTempCompAdjustForMeasuredThermalValue(table.data(), static_cast<uint16_t>(values), currentAdc,
                                                           minAdc, maxAdc, &adjustment, &calcError))
                return failWith(calcError, " CalcTempCompAdjustFormeasuredThermalValue failure, Error Code " +
                                               std::to_string(calcError));
            for (int v = 0; v < values; ++v) {
                if (tech == Tech::Gsm) {
                    const size_t at = 2 * (16 * static_cast<size_t>(v) + static_cast<size_t>(t));
                    const auto w = static_cast<uint16_t>(table[static_cast<size_t>(v)] - adjustment);
                    item[at] = static_cast<uint8_t>(w & 0xFF);
                    item[at + 1] = static_cast<uint8_t>(w >> 8);
                } else {
                    uint8_t& b = item[static_cast<size_t>(t * values + v)];
                    b = static_cast<uint8_t>(b - static_cast<uint8_t>(adjustment));
                }
            }
            if (adjustments != nullptr) {
                const int slot = tech == Tech::Gsm ? 16 * s + t : (tech == Tech::Wcdma ? s : t);
                adjustments[slot] = tech == Tech::Gsm ? static_cast<int16_t>(adjustment)
                                                      : static_cast<int8_t>(static_cast<uint8_t>(adjustment));
            }
        }
        if (tech == Tech::Gsm) {
            TRUX_CalSpecElement* element = GetElementByEnumeration(itemId);
            const int state = element != nullptr ? element->State() : s;
            result = SetElementBlob(item.data(), 512, nvMode, type, state, true, true, nullptr);
        } else {
            result = SetElementBinaryData(itemId, item.data(), false);
        }
    }
    return result;
}

namespace detail_TempCompAdjustment {

unsigned char RunTempComp(DLIX_HANDLE handle, const char* name, const char* zbkPath, const char* nvSourcePath,
                          const char* nvDefinitionPath, int32_t nvMode, int32_t measureKind, uint16_t currentAdc,
                          const int32_t* indexList, uint32_t indexCount, int32_t* adjustments, int32_t* errorCode)
{
    Dlix_LogHighLevelCall(handle, LOG_C_HIGH_LEVEL_START, name, 0);
    NVTool_Manager* tool = dlix_cal_frame::FindNvTool(handle);
    TRUX_CalDataManager* manager = Dlix_ResourceManager::GetCalDataManager(handle);
    if (tool == nullptr || manager == nullptr) {
        if (errorCode != nullptr)
            *errorCode = 1;
        return 0;
    }
    int32_t type = measureKind == 1 ? 229 : 0;
    return manager->TempCompAdjustForMeasuredThermalValue(tool, zbkPath, nvSourcePath, nvDefinitionPath, nvMode, &type,
                                                          currentAdc, indexList, indexCount, adjustments, errorCode)
               ? 1
               : 0;
}

} // namespace detail_TempCompAdjustment

extern "C" {

unsigned char DLIX_TempCompAdjustForMeasuredThermalValue(DLIX_HANDLE handle, const char* sZbkFile, int32_t iNvMode,
                                                         int32_t iMeasureType, uint16_t iCurrentThermalAdc,
                                                         const int32_t* pIndexList, uint32_t iIndexCount,
                                                         int32_t* pAdjustments, int32_t* piErrorCode)
{
    return detail_TempCompAdjustment::RunTempComp(handle, "DLIX_TempCompAdjustForMeasuredThermalValue", sZbkFile,
                                                  nullptr, nullptr, iNvMode, iMeasureType, iCurrentThermalAdc,
                                                  pIndexList, iIndexCount, pAdjustments, piErrorCode);
}

unsigned char DLIX_TempCompAdjustForMeasuredThermalValue_UsingSrcXML_NVFile(
    DLIX_HANDLE handle, const char* sNvSourceFile, const char* sNvDefinitionFile, int32_t iNvMode, int32_t iMeasureType,
    uint16_t iCurrentThermalAdc, const int32_t* pIndexList, uint32_t iIndexCount, int32_t* pAdjustments,
    int32_t* piErrorCode)
{
    return detail_TempCompAdjustment::RunTempComp(handle, "DLIX_TempCompAdjustForMeasuredThermalValue_UsingSrcXML_NVFile",
                                                  nullptr, sNvSourceFile, sNvDefinitionFile, iNvMode, iMeasureType,
                                                  iCurrentThermalAdc, pIndexList, iIndexCount, pAdjustments,
                                                  piErrorCode);
}

} // extern "C"
