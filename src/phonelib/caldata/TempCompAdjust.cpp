// One temperature-compensation value for a thermistor reading: linear
// interpolation in a table spread evenly over the calibrated thermistor range.
#include <string>

#include "phonelib/caldata/TRUX_CalDataManager.h"
#include "phonelib/diag/DataLogFileHandler.h"

bool TRUX_CalDataManager::CalcTempCompAdjustForMeasuredThermalValue(const int16_t* table, uint16_t count,
                                                                    uint16_t currentAdc, uint16_t minAdc,
                                                                    uint16_t maxAdc, uint16_t* value,
                                                                    int32_t* errorCode)
{
    bool failed = false;
    auto fail = [&](int32_t code, const char* text) {
        failed = true;
        if (errorCode != nullptr)
            *errorCode = code;
        LogLine(LOG_FN, text);
    };
    const bool tableOk = count >= 2 && table != nullptr;
    if (!tableOk)
        fail(11, "\nError: TempComp Table Size Error");
    const int span = static_cast<int>(maxAdc) - static_cast<int>(minAdc);
    if (static_cast<double>(span) < 0.001)
        fail(12, "\nError: Delta of maxThermal_ADC and minThermal_ADC is too small that may cause divid by 0");
    if (!tableOk)
        return false;
    const int bin = 256 / (count - 1);

    std::string inputs = "TRUX_CalDataManager::CalcTempCompAdjustForMeasuredThermalValue\n==============Inputs=============\n";
    inputs += "\naTempCompTable = ";
    for (uint16_t i = 0; i < count; ++i)
        inputs += std::to_string(table[i]) + " : ";
    inputs += "\n iCurrentThermal_ADC = " + std::to_string(currentAdc) + ",     iMinThermal_ADC = " +
              std::to_string(minAdc) + ",     iMaxThermal_ADC = " + std::to_string(maxAdc);
    LogLine(LOG_FN, inputs);

    if (currentAdc < minAdc)
        fail(10, "\nError: iCurrentThermal_ADC < iMinThermal_ADC");
    if (currentAdc > maxAdc)
        fail(9, "\nError: iCurrentThermal_ADC > iMaxThermal_ADC");
    if (failed)
        return false;

    const int scaled = static_cast<int>(static_cast<double>(currentAdc - minAdc) / static_cast<double>(span) * 255.0);
    const int index = scaled / bin;
    const int remainder = scaled - index * bin;
    const int v1 = table[index];
    const int v2 = index < count - 1 ? table[index + 1] : 0;
    const int result = v1 + ((v2 - v1) * remainder + bin / 2) / bin;
    const auto out = static_cast<uint16_t>(result & 0xFFFF);
    if (value != nullptr)
        *value = out;
    LogLine(LOG_FN, "\n\n===========\nOutputs\n===========\n        _iThermScaled = " + std::to_string(scaled) +
                        ", _iThermIndex = " + std::to_string(index) + ", _iThermRemainder = " +
                        std::to_string(remainder) + ", _iTempCompValue_bin1 = " + std::to_string(v1) +
                        ", _iTempCompValue_bin2 = " + std::to_string(v2) + ", _iTempCompValue = " +
                        std::to_string(result) + ", *piTempCompValue_int = " + std::to_string(out));
    return true;
}
