// Rx ICI calibration of the data manager: runs the signal processing on the
// caller's capture and stages the packed compensation filter as NV.
#include <cstring>
#include <vector>

#include "phonelib/caldata/CalNvItemRecord.h"
#include "phonelib/caldata/RxIciRecord.h"
#include "phonelib/caldata/RxIciSignal.h"
#include "phonelib/caldata/TRUX_CalDataManager.h"
#include "phonelib/caldata/TxLinRecords.h"
#include "phonelib/ftm/TRUX_CalDataManager_Exception.h"

namespace detail_RxIciCalibration {

// The tap count of the record; the record holds at most 16 taps.
size_t TapCount(const uint8_t* record, const char* operation)
{
    if (record == nullptr)
        throw new TRUX_CalDataManager_Exception("%s -- Rx ICI record is missing", operation);
    const int32_t n = txlin_record::Get<int32_t>(record, rx_ici_record::kTapCount);
    if (n < 1 || n > static_cast<int32_t>(rx_ici_record::kMaxTaps))
        throw new TRUX_CalDataManager_Exception("%s -- tap count %d is outside 1 to 16", operation, n);
    return static_cast<size_t>(n);
}

uint8_t* Slot(uint8_t* slots, size_t index)
{
    return slots == nullptr ? nullptr : slots + index * cal_nv_item_record::kSize;
}

} // namespace detail_RxIciCalibration

void TRUX_CalDataManager::Rx_ICI_Calibration_Algorithm(uint8_t* record)
{
    using txlin_record::Put;
    const size_t n =
        detail_RxIciCalibration::TapCount(record, "TRUX_CalDataManager::Rx_ICI_Calibration_Algorithm");
    std::vector<IciComplex> x(kIciCaptureLength);
    std::vector<IciComplex> reference(kIciReferenceLength);
    std::vector<int32_t> integerTaps(2 * (n + 1), 0);
    for (size_t k = 0; k < kIciCaptureLength; ++k) {
        const auto i = static_cast<int8_t>(record[rx_ici_record::kCapture + 2 * k]);
        const auto q = static_cast<int8_t>(record[rx_ici_record::kCapture + 2 * k + 1]);
        x[k] = IciComplex(i + 0.5, q + 0.5);
    }
    IciReferenceFrame(reference.data());

    std::vector<IciComplex> matched(kIciReferenceLength);
    IciMatchedFilter(reference.data(), matched.data(), kIciReferenceLength);
    std::vector<IciComplex> correlation(kIciBlock + kIciReferenceLength - 1);
    IciConvolve(x.data(), matched.data(), kIciBlock, kIciReferenceLength, correlation.data());
    const long lag = IciFindCorrelationPeak(correlation.data(), kIciBlock, kIciReferenceLength);

    std::vector<IciComplex> aligned(kIciReferenceLength);
    IciAlignAndCorrectFrequency(lag, x.data(), kIciCaptureLength, reference.data(), aligned.data(),
                                kIciCaptureLength / kIciBlock);
    std::vector<IciComplex> desired(kIciCaptureLength);
    IciRaisedCosineFilter(aligned.data(), desired.data());
    IciRemoveDc(x.data(), kIciCaptureLength);
    IciRemoveDc(desired.data(), kIciCaptureLength);

    std::vector<IciComplex> taps(n);
    const double snr = IciRlsEqualizer(x.data(), desired.data(), taps.data(), n, kIciCaptureLength, 0.999999);
    Put<double>(record, rx_ici_record::kSnr, snr);
    IciQuantizeTaps(taps.data(), x.data(), integerTaps.data(), n);
    for (size_t j = 0; j < rx_ici_record::kMaxTaps; ++j) {
        Put<int32_t>(record, rx_ici_record::kTaps + 8 * j, j < n ? integerTaps[2 * j] : 0);
        Put<int32_t>(record, rx_ici_record::kTaps + 8 * j + 4, j < n ? integerTaps[2 * j + 1] : 0);
    }
    Put<int32_t>(record, rx_ici_record::kExponent, integerTaps[2 * n]);
}

void TRUX_CalDataManager::Rx_ICI_Calibration_Results(uint16_t nvModeId, const uint8_t* record, uint8_t* slots,
                                                     bool write)
{
    Rx_ICI_Calibration_ComputeAndStoreNV(nvModeId, record, slots, write);
}

void TRUX_CalDataManager::Rx_ICI_Calibration_ComputeAndStoreNV(uint16_t nvModeId, const uint8_t* record,
                                                               uint8_t* slots, bool write)
{
    using detail_RxIciCalibration::Slot;
    using txlin_record::Get;
    const char* const operation = "TRUX_CalDatamanager::Rx_ICI_Calibration_ComputeAndStoreNV";
    const size_t n = detail_RxIciCalibration::TapCount(record, operation);
    std::vector<int32_t> taps(2 * n);
    for (size_t j = 0; j < n; ++j) {
        taps[2 * j] = Get<int32_t>(record, rx_ici_record::kTaps + 8 * j);
        taps[2 * j + 1] = Get<int32_t>(record, rx_ici_record::kTaps + 8 * j + 4);
    }
    int32_t words[17];
    IciPackRegisters(taps.data(), words, Get<int32_t>(record, rx_ici_record::kExponent), n);
    const uint16_t carrier = Get<uint16_t>(record, rx_ici_record::kCarrier);
    if (carrier > 1)
        return;
    const bool arrayNv = Get<int32_t>(record, rx_ici_record::kArrayNv) != 0;
    const bool keepExisting = Get<int32_t>(record, rx_ici_record::kKeepExisting) != 0;
    TRUX_NamedIntVector values;
    values.name = "IntVector";
    if (!arrayNv) {
        for (int w = 0; w < 17; ++w) {
            values.values = {words[w]};
            const int type = w < 16 ? (carrier == 0 ? 54 : 70) + w : (carrier == 0 ? 86 : 87);
            SetElementIntVector(values, nvModeId, type, 0, true, write, Slot(slots, static_cast<size_t>(w)));
        }
        return;
    }
    const int existingType = carrier == 0 ? 202 : 209;
    if (!keepExisting) {
        values.values.assign(words, words + 17);
        SetElementIntVector(values, nvModeId, existingType, 0, true, write, Slot(slots, 17));
        return;
    }
    if (!HasElementSpec(nvModeId, 202, 0))
        throw new TRUX_CalDataManager_Exception("%s -- Failed to retrieve element from NV Manager", operation);
    std::vector<int32_t> existing = GetElementSpecByMeasurementType(nvModeId, 202, 0).Values();
    existing.resize(17, 0);
    const long long truncation = static_cast<long long>(words[16]) * 32 + (existing[16] & 31);
    TRUX_NamedIntVector fresh;
    fresh.name = "IntVector";
    fresh.values.assign(words, words + 16);
    fresh.values.push_back(truncation);
    values.values.assign(existing.begin(), existing.begin() + 16);
    values.values.push_back(truncation);
    SetElementIntVector(fresh, nvModeId, carrier == 0 ? 203 : 210, 0, true, write, Slot(slots, 18));
    SetElementIntVector(values, nvModeId, existingType, 0, true, write, Slot(slots, 17));
}
