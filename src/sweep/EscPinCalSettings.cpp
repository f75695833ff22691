#include "sweep/EscPinCalSettings.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <utility>

#include "base/CApplicationException.h"
#include "phonelib/ftm/EscDataExchangeSection.h"
#include "sweep/BuilderMessage.h"
#include "sweep/ESCRecordSetters.h"

namespace detail_EscPinCalSettings {

constexpr const char* kSourceFile = "ESCHelperFunctions.cpp";
constexpr uint16_t kCaptureSubMode = 8;
constexpr uint16_t kProcessingSubMode = 9;
constexpr size_t kTxEntrySize = EscRec::kTxOverrideEntry;
constexpr unsigned kTxDevices = 8;

using Key = std::pair<int32_t, int32_t>;  // PA state, channel
using TxEntryBytes = std::array<uint8_t, kTxEntrySize>;

unsigned FirstDevice(const ESCSweepRecord& r, size_t index)
{
    const unsigned d = r.U8(EscField::RadioDevice(0));
    if (d >= kTxDevices)
        throw CApplicationException("GENERAL_EXCEPTION",
                                    BuilderMessage("Invalid radio device ", d, " in PinCal segment number ", index,
                                                   ". Tx settings exist for devices 0 to 7."));
    return d;
}

} // namespace detail_EscPinCalSettings

void ESC_CopyPinCaptureTxSettings(std::vector<ESCSweepRecord>& records)
{
    using namespace detail_EscPinCalSettings;
    std::map<Key, TxEntryBytes> captures;
    for (size_t i = 0; i < records.size(); ++i) {
        const ESCSweepRecord& r = records[i];
        if (r.U16(EscField::kSubMode) != kCaptureSubMode)
            continue;
        const size_t at = EscField::TxEntry(FirstDevice(r, i));
        const Key key{int32_t(r.U8(at + EscField::Tx::kPaState)), int32_t(r.U32(EscField::Channel(0)))};
        TxEntryBytes entry;
        std::copy_n(r.bytes.begin() + static_cast<long>(at), kTxEntrySize, entry.begin());
        captures[key] = entry;
    }
    for (size_t i = 0; i < records.size(); ++i) {
        ESCSweepRecord& r = records[i];
        if (r.U16(EscField::kSubMode) != kProcessingSubMode)
            continue;
        const Key key{int32_t(r.U8(EscRec::DataEx::kPinCalPaState)), int32_t(r.U32(EscRec::DataEx::kPinCalChannel))};
        const auto found = captures.find(key);
        if (found == captures.end())
            throw CApplicationException(
                "GENERAL_EXCEPTION",
                BuilderMessage("Incorrect Combination of PA State:", key.first, ", Channel:", key.second,
                               " in PinCal Proc segment for segment number ", i,
                               ". Make sure this combination exists in Pin Capture Sweep."));
        std::copy(found->second.begin(), found->second.end(),
                  r.bytes.begin() + static_cast<long>(EscField::TxEntry(FirstDevice(r, i))));
    }
}

std::vector<uint16_t> ESC_RescaleDetUnityVector(const std::vector<uint16_t>& values, double a, double b, double c,
                                                double d)
{
    using detail_EscPinCalSettings::kSourceFile;
    if (values.size() != 128)
        throw CApplicationException("GENERAL_EXCEPTION", "Invalid param: detUnityVec size != 128", kSourceFile, 2565);
    if (!(d != c) || !std::isfinite((a - b) / (d - c)))
        throw CApplicationException("GENERAL_EXCEPTION", "Invalid param: detUnityVec source range is empty",
                                    kSourceFile);
    const double scale = (a - b) / (d - c);
    const double offset = 32768.0 * (b - c) / (d - c);
    std::vector<uint16_t> out;
    out.reserve(values.size());
    for (const uint16_t v : values) {
        const double y = std::floor(v * scale + offset + 0.5);
        const double kept = std::isfinite(y) ? std::fmod(y, 65536.0) : 0.0;  // low 16 bits of the integer
        out.push_back(static_cast<uint16_t>(static_cast<int32_t>(kept)));
    }
    return out;
}
