// GSM single-step calibration results and the internal thermistor
// calibration turned into their NV items.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "phonelib/caldata/CalNvItemRecord.h"
#include "phonelib/caldata/TRUX_CalDataManager.h"
#include "phonelib/caldata/TxLinRecords.h"
#include "phonelib/diag/DataLogFileHandler.h"
#include "phonelib/ftm/TRUX_CalDataManager_Exception.h"

namespace detail_GsmSingleItemNV {

TRUX_NamedIntVector Values(std::vector<long long> v)
{
    return TRUX_NamedIntVector{"IntVector", std::move(v)};
}

long long RoundHalfAwayFromZero(double d)
{
    return static_cast<long long>(std::round(d));
}

// (10 log10(RSSI) - expected power) in 1/16 dB; an RSSI of 0 has no level.
long long RssiOffset(uint32_t rssi, double expected, const char* operation)
{
    if (rssi == 0)
        throw new TRUX_CalDataManager_Exception("%s: an RSSI of 0 has no level in dB", operation);
    return RoundHalfAwayFromZero((10.0 * std::log10(static_cast<double>(rssi)) - expected) * 16.0);
}

} // namespace detail_GsmSingleItemNV

void TRUX_CalDataManager::GSM_Tx_RSB_Cal_Results(int nvModeId, uint8_t a, uint8_t b, uint8_t* record, bool write)
{
    SetTableNVMode(nvModeId);
    SetElementIntVector(detail_GsmSingleItemNV::Values({a, b}), nvModeId, 128, 0, true, write, record);
}

void TRUX_CalDataManager::GSM_Tx_4xFMod_Cal_Results(int nvModeId, int value, uint8_t* record, bool write)
{
    SetTableNVMode(nvModeId);
    SetElementIntVector(detail_GsmSingleItemNV::Values({value & 255}), nvModeId, 147, 0, true, write, record);
}

void TRUX_CalDataManager::GSM_Tx_Delay_Cal_Results(int nvModeId, int delay, uint8_t* record, bool write)
{
    SetTableNVMode(nvModeId);
    SetElementIntVector(detail_GsmSingleItemNV::Values({static_cast<uint16_t>(delay)}), nvModeId, 130, 0, true, write,
                        record);
}

void TRUX_CalDataManager::GSM_Tx_Delay_Cal_Results_v2(int nvModeId, int delay, int selector, uint8_t* record,
                                                      bool write)
{
    SetTableNVMode(nvModeId);
    const int type = selector == 0 ? 196 : selector == 2 ? 197 : selector == 4 ? 198 : 0;
    if (type != 0)
        SetElementIntVector(detail_GsmSingleItemNV::Values({static_cast<uint16_t>(delay)}), nvModeId, type, 0, true,
                            write, record);
}

void TRUX_CalDataManager::GSM_Tx_Pout_Cal_Results(int nvModeId, uint8_t d, uint8_t* record, bool write)
{
    SetTableNVMode(nvModeId);
    const long long below = d < 21 ? 0 : d - 20;
    const long long above = d > 194 ? 255 : d + 60;
    SetElementIntVector(detail_GsmSingleItemNV::Values({below, d, above}), nvModeId, 146, 0, true, write, record);
}

void TRUX_CalDataManager::GSM_CAL_ARFCN(int nvModeId, const uint16_t* list, uint8_t count, uint8_t* record, bool write)
{
    SetTableNVMode(nvModeId);
    if (list == nullptr && count > 0)
        throw new TRUX_CalDataManager_Exception("TRUX_CalDataManager::GSM_CAL_ARFCN: channel list is missing");
    TRUX_NamedIntVector values = detail_GsmSingleItemNV::Values({});
    values.values.assign(list, list + count);
    SetElementIntVector(values, nvModeId, 121, 0, true, write, record);
}

void TRUX_CalDataManager::GSM_CARRIER_SUPRRESSION(int nvModeId, int16_t a, int16_t b, uint8_t* record, bool write)
{
    SetTableNVMode(nvModeId);
    SetElementIntVector(detail_GsmSingleItemNV::Values({a, b}), nvModeId, 148, 0, true, write, record);
}

void TRUX_CalDataManager::GSM_Rx_Gain_Range_Results(int nvModeId, const uint8_t* input, uint8_t* output, bool write)
{
    using txlin_record::Get;
    using txlin_record::Put;
    SetTableNVMode(nvModeId);
    if (input == nullptr || output == nullptr)
        throw new TRUX_CalDataManager_Exception("TRUX_CalDataManager::GSM_Rx_Gain_Range_Results: record is missing");
    const uint32_t ranges = Get<uint32_t>(input, 360);
    const uint32_t channels = Get<uint32_t>(input, 364);
    if (ranges > 5 || channels > 16)
        throw new TRUX_CalDataManager_Exception("TRUX_CalDataManager::GSM_Rx_Gain_Range_Results: %u ranges or %u channels "
                                            "are outside the record",
                                            ranges, channels);
    std::memset(output, 0, 20089);
    Put<uint32_t>(output, 0, ranges);
    std::vector<TRUX_NamedIntVector> rssi(5), nv(5);
    for (size_t r = 0; r < ranges; ++r) {
        const double expected = Get<double>(input, 320 + 8 * r);
        TRUX_NamedIntVector values = detail_GsmSingleItemNV::Values({});
        for (size_t c = 0; c < channels; ++c) {
            const uint32_t raw = Get<uint32_t>(input, 4 * (r * 16 + c));
            const long long v = detail_GsmSingleItemNV::RssiOffset(raw, expected,
                                                                   "TRUX_CalDataManager::GSM_Rx_Gain_Range_Results");
            Put<int16_t>(output, 4 + 32 * r + 2 * c, static_cast<int16_t>(v));
            values.values.push_back(static_cast<uint16_t>(static_cast<int16_t>(v)));
            rssi[r].values.push_back(raw);
            nv[r].values.push_back(v);
        }
        SetElementIntVector(values, nvModeId, 116, static_cast<int>(r + 1), true, write,
                            output + 164 + cal_nv_item_record::kSize * r);
    }
    TRUX_NamedIntVector index{"Ch_Index", {}};
    for (size_t c = 0; c < channels; ++c)
        index.values.push_back(static_cast<long long>(c));
    TRUX_CalDataTableLog& table = GetDataTable();
    table.Clear();
    table.AddColumn(&index);
    char name[32];
    for (size_t r = 0; r < 5; ++r) {
        std::snprintf(name, sizeof name, "Range_%d_RSSI", static_cast<int>(r + 1));
        rssi[r].name = name;
        std::snprintf(name, sizeof name, "Range_%d_NV", static_cast<int>(r + 1));
        nv[r].name = name;
        table.AddColumn(&rssi[r]);
        table.AddColumn(&nv[r]);
    }
    table.LogTable("GSM_Rx_Gain_Range_Calibration");
    table.Clear();
}

int TRUX_CalDataManager::GsmRxCalibrationNV(int nvModeId, const uint8_t* input, uint8_t* output, bool write,
                                            const int* types)
{
    using txlin_record::Get;
    using txlin_record::Put;
    SetTableNVMode(nvModeId);
    if (input == nullptr || output == nullptr)
        throw new TRUX_CalDataManager_Exception("TRUX_CalDataManager::GSM_RX_CALIBRATION_GENERATE_NV: record is missing");
    const int selector = input[1];
    const uint32_t channels = Get<uint32_t>(input, 2);
    const uint32_t ranges = Get<uint32_t>(input, 38);
    if (channels > 16 || ranges > 5)
        throw new TRUX_CalDataManager_Exception("TRUX_CalDataManager::GSM_RX_CALIBRATION_GENERATE_NV: %u channels or %u "
                                            "ranges are outside the record",
                                            channels, ranges);
    if (selector > 5)
        return selector;
    std::memset(output, 0, 193);
    output[0] = static_cast<uint8_t>(channels);
    for (size_t i = 0; i < channels; ++i) {
        Put<uint16_t>(output, 1 + 2 * i, Get<uint16_t>(input, 6 + 2 * i));
        for (size_t j = 0; j < ranges; ++j)
            Put<int16_t>(output, 33 + 32 * j + 2 * i,
                         static_cast<int16_t>(detail_GsmSingleItemNV::RssiOffset(
                             Get<uint32_t>(input, 82 + 4 * (j * 16 + i)), Get<double>(input, 42 + 8 * j),
                             "TRUX_CalDataManager::GSM_RX_CALIBRATION_GENERATE_NV")));
    }
    SetElementPayload(output, 193, nvModeId, types[selector], 0, true, write, output + 193);
    return selector;
}

int TRUX_CalDataManager::GSM_RX_CALIBRATION_GENERATE_NV(int nvModeId, const uint8_t* input, uint8_t* output,
                                                        bool write)
{
    static constexpr int kTypes[6] = {181, 184, 182, 185, 183, 186};
    return GsmRxCalibrationNV(nvModeId, input, output, write, kTypes);
}

int TRUX_CalDataManager::GSM_RX_CALIBRATION_GENERATE_NV_HI_LIN(int nvModeId, const uint8_t* input, uint8_t* output,
                                                               bool write)
{
    static constexpr int kTypes[6] = {187, 190, 188, 191, 189, 192};
    return GsmRxCalibrationNV(nvModeId, input, output, write, kTypes);
}

void TRUX_CalDataManager::GSM_RX_DC_CALIBRATION_GENERATE_NV(int nvModeId, const uint8_t* input, uint8_t* output,
                                                            bool write)
{
    using txlin_record::Get;
    using txlin_record::Put;
    SetTableNVMode(nvModeId);
    if (input == nullptr || output == nullptr)
        throw new TRUX_CalDataManager_Exception("TRUX_CalDataManager::GSM_RX_DC_CALIBRATION_GENERATE_NV: record is missing");
    const uint32_t count = Get<uint32_t>(input, 6);
    if (count > 5)
        throw new TRUX_CalDataManager_Exception("TRUX_CalDataManager::GSM_RX_DC_CALIBRATION_GENERATE_NV: %u words are "
                                            "outside the record",
                                            count);
    const uint16_t head = Get<uint16_t>(input, 2);
    Put<uint16_t>(output, 0, head);
    TRUX_NamedIntVector values = detail_GsmSingleItemNV::Values({head & 0xFF, head >> 8});
    for (size_t k = 0; k < count; ++k) {
        const uint32_t i = Get<uint32_t>(input, 50 + 4 * k);
        const uint32_t q = Get<uint32_t>(input, 70 + 4 * k);
        Put<uint32_t>(output, 2 + 4 * k, i);
        Put<uint32_t>(output, 22 + 4 * k, q);
        for (int b = 0; b < 4; ++b)
            values.values.push_back((i >> (8 * b)) & 0xFF);
        for (int b = 0; b < 4; ++b)
            values.values.push_back((q >> (8 * b)) & 0xFF);
    }
    if (input[1] == 0)
        SetElementIntVector(values, nvModeId, 249, 0, true, write, output + 42);
}

void TRUX_CalDataManager::Internal_Thermistor_Calibration_Results(const uint8_t* input, uint8_t* slots, bool write)
{
    using txlin_record::Get;
    if (input == nullptr || slots == nullptr)
        throw new TRUX_CalDataManager_Exception("TRUX_CalDataManager::Internal_Thermistor_Calibration_Results: record is "
                                            "missing");
    SetTableNVMode(255);
    const bool twelveBit = input[19] != 0;
    // The 8-bit reading is taken unsigned: its range is 0 to 255.
    const int adc = twelveBit ? Get<int32_t>(input, 3) : input[2];
    const int t = static_cast<int8_t>(input[1]);
    const int upper = static_cast<int8_t>(input[15]);
    const int lower = static_cast<int8_t>(input[16]);
    const bool twoSlopes = input[18] != 0;
    const double lowSlope = twoSlopes ? Get<double>(input, 28) : Get<double>(input, 7);
    const double highSlope = twoSlopes ? Get<double>(input, 20) : Get<double>(input, 7);
    long long low = static_cast<long long>(adc + lowSlope * (lower - t));
    long long high = static_cast<long long>(adc + highSlope * (upper - t));
    if (low < 0)
        low = 0;
    const long long limit = twelveBit ? 4095 : 255;
    if (high > limit)
        high = limit;
    std::memset(slots, 0, 4 * cal_nv_item_record::kSize);
    if (input[0] != 2) {
        SetElementIntVector(detail_GsmSingleItemNV::Values({low, high}), 255, twelveBit ? 150 : 149, 0, true, write,
                            slots);
        SetElementIntVector(detail_GsmSingleItemNV::Values({upper}), 255, 152, 0, true, write,
                            slots + cal_nv_item_record::kSize);
        SetElementIntVector(detail_GsmSingleItemNV::Values({lower}), 255, 151, 0, true, write,
                            slots + 2 * cal_nv_item_record::kSize);
    }
    TRUX_NamedIntVector bins = detail_GsmSingleItemNV::Values({});
    if (input[17] != 0) {
        bins.values.push_back(low);
        for (long long k = 1; k <= 6; ++k)
            bins.values.push_back(low + k * (high - low) / 7);
        bins.values.push_back(high);
    } else if (input[36] != 0) {
        for (size_t k = 0; k < 8; ++k)
            bins.values.push_back(static_cast<long long>(Get<int32_t>(input, 37 + 4 * k)) + adc);
    } else {
        return;
    }
    SetElementIntVector(bins, 255, 153, 0, true, write, slots + 3 * cal_nv_item_record::kSize);
}
