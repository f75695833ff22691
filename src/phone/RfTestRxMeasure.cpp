#include "phone/RfTestRxMeasure.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "base/CApplicationException.h"
#include "logging/LogUtilities.h"
#include "logging/streams/CUIManagerV1_0.h"
#include "phone/CFtmRfTestContext.h"
#include "phone/SUITE_PhoneHandleManager.h"
#include "phonelib/ftm/FtmPropertyList.h"
#include "platform/PathMap.h"
#include "repository/IGlobalRepository.h"

namespace detail_RfTestRxMeasure {

RfTestRxMeasureBlobCommand g_command = nullptr;

constexpr uint32_t kGsm = 2, kLte = 3;

// Letters, digits, '.', '-' and '_' stay; anything else (and "..") becomes '_'.
std::string SafeFileName(const std::string& name)
{
    std::string out;
    for (char c : name) {
        const bool safe = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
                          c == '-' || c == '_';
        out += safe ? c : '_';
    }
    for (size_t p = out.find(".."); p != std::string::npos; p = out.find("..", p))
        out.replace(p, 2, "__");
    return out;
}

template <class T>
std::string Num(T value)
{
    std::ostringstream s;
    s << value;
    return s.str();
}

}  // namespace detail_RfTestRxMeasure

void SetRfTestRxMeasureBlobCommand(RfTestRxMeasureBlobCommand command)
{
    detail_RfTestRxMeasure::g_command = command;
}

bool BuildRxMeasureRequest(const std::vector<RfTestRxMeasureSetting>& settings, FtmPropertyList& request)
{
    using detail_RfTestRxMeasure::kGsm;
    using detail_RfTestRxMeasure::kLte;
    request.count = 0;
    const bool pll = GetGlobalRepository()->HasKey("PLL_ID_info");
    bool fits = true;
    auto add = [&](uint32_t id, uint64_t value) { fits = RfTestAddProperty(request, id, value) && fits; };
    auto ask = [&](uint8_t flag, uint32_t id) {
        if (flag != 0)
            add(id, 0);
    };
    for (const RfTestRxMeasureSetting& s : settings) {
        add(1, s.carrier);
        add(2, s.device);
        add(3, static_cast<uint64_t>(static_cast<int64_t>(s.expectedLevel) * 10));
        if (s.technology == kLte && s.lteOption != 0)
            add(48, 1);
        if (pll)
            add(26, s.property26);
        if (s.property17 != 0xFFFF)
            add(17, s.property17);
        if (s.technology == kGsm) {
            add(8, s.gsmValueA);
            add(9, s.gsmValueB);
        }
        ask(s.rxPower, 4);
        ask(s.lnaState, 5);
        ask(s.estimatedSensitivity, 10);
        ask(s.peakFrequency, 12);
        ask(s.cToN, 11);
        ask(s.iqCapture, 13);
        ask(s.selfTestSensitivity, 19);
        if (s.frequencyError != 0) {
            add(40, 0);
            add(41, static_cast<uint64_t>(static_cast<int64_t>(s.frequencyErrorParameter)));
        }
        ask(s.statistics, 43);
        if (s.multiToneSensitivity != 0 || s.multiTonePeakFrequency != 0 || s.multiToneCToN != 0)
            add(53, s.numberOfTones);
        ask(s.multiToneCToN, 56);
        ask(s.multiToneSensitivity, 54);
        ask(s.multiTonePeakFrequency, 55);
    }
    if (!settings.empty() && settings.front().extraQuery != 0)
        add(24, 0);
    return fits;
}

bool SendRxMeasure(DLIX_HANDLE handle, const std::vector<RfTestRxMeasureSetting>& settings, FtmPropertyList& response,
                   RfTestBlobList& blobs, uint32_t& ftmErrorCode)
{
    auto request = std::make_unique<FtmPropertyList>();
    if (!BuildRxMeasureRequest(settings, *request)) {
        GetUIManager()->WriteError("The Rx measure request does not fit the property list of " +
                                       std::to_string(kRfTestMaxProperties) + " entries",
                                   true);
        return false;
    }
    if (detail_RfTestRxMeasure::g_command == nullptr) {
        GetUIManager()->WriteError("DLIX_FTM_RF_TEST_CMD_RX_MEASURE_BLOB is not available in this build yet", true);
        return false;
    }
    const uint32_t first = settings.empty() ? 0 : settings.front().commandWord;
    const uint32_t second = settings.empty() ? 0 : settings.front().technology;
    uint32_t secondStatus = 0;
    return detail_RfTestRxMeasure::g_command(handle, first, second, request.get(), &response, &blobs, &secondStatus,
                                             &ftmErrorCode) != 0;
}

bool WriteIqCaptureFile(const uint8_t* data, uint32_t size, const std::string& path)
{
    const std::filesystem::path file = platform::MapPath(path);
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (out && size != 0)
        out.write(reinterpret_cast<const char*>(data), size);
    out.close();
    if (!out) {
        GetUIManager()->WriteError("Could not write the IQ capture file " + path, true);
        return false;
    }
    return true;
}

uint32_t CFtmRfTestContext::FTM_RF_TEST_RxMeasure(RfTestRxMeasureRequest request)
{
    using detail_RfTestRxMeasure::Num;
    DLIX_HANDLE handle = SUITE_PhoneHandleManager::GetPhoneHandle(0xFFFF, 30000, -1);
    const RfTestRxMeasureSetting first =
        request.settings.empty() ? RfTestRxMeasureSetting() : request.settings.front();
    const bool verbose = request.verbose == 1;
    if (verbose)
        Debug("\nSending Rx measure for Carrier: " + Num(first.carrier) + " Device: " + Num(first.device) +
              " with expected AGC " + Num(static_cast<int>(first.expectedLevel)));
    uint32_t code = static_cast<uint32_t>(-999);
    auto response = std::make_unique<FtmPropertyList>();
    auto blobs = std::make_unique<RfTestBlobList>();
    SendRxMeasure(handle, request.settings, *response, *blobs, code);
    // Whatever happens next, the library's blob arrays are released.
    struct BlobRelease {
        RfTestBlobList& list;
        ~BlobRelease()
        {
            for (uint32_t i = 0; i < RfTestBlobList::kCapacity; ++i) {
                delete[] list.entries[i].data;
                list.entries[i].data = nullptr;
            }
        }
    } release{*blobs};
    if (verbose)
        Debug("Rx Measure response was received with error code " + RfTestErrorCodeText(code) + "\n");
    if (first.iqCapture != 0 && (code & (7u << 27)) != 0)
        throw CApplicationException("GENERAL_EXCEPTION", "Unable to fetch IQ data", "", -1, "");

    RfTestRxMeasureResult scratch;
    RfTestRxMeasureResult& r = request.result != nullptr ? *request.result : scratch;
    r.statisticsPresent = 0;
    std::string text;
    uint8_t offsets = 0, levels = 0;
    const uint32_t n = std::min(response->count, kRfTestMaxProperties);
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t id = response->entries[i].type;
        const int64_t v = static_cast<int64_t>(response->entries[i].value);
        const double x = static_cast<double>(v);
        switch (id) {
        case 4:
            r.rxPower = static_cast<int16_t>(v);
            text += "Measured Rx Power: " + Num(r.rxPower) + " dBm10" + " Error: " +
                    Num(r.rxPower / 10.0 - first.expectedLevel) + " dB\n";
            break;
        case 5:
            r.lnaState = static_cast<uint16_t>(v);
            text += " Measured LNA state: " + Num(r.lnaState) + "\n";
            break;
        case 10:
            r.estimatedSensitivity = x;
            text += " Estimated Sensitivity " + Num(x / 100) + "dBm\n";
            break;
        case 11:
            r.cToN = x;
            text += " CToN " + Num(x / 100) + "dB\n";
            break;
        case 12:
            r.peakFrequency = x;
            text += " Peak Frequency " + Num(x / 1000) + "kHz\n";
            break;
        case 14: r.property14 = static_cast<int32_t>(v); break;
        case 15: r.property15 = static_cast<int32_t>(v); break;
        case 16: r.sampleRate = x; break;
        case 19:
            r.selfTestSensitivity = x;
            text += " Rx Self test - Estimated Sensitivity " + Num(x / 100) + "dBm\n";
            break;
        case 20:
            r.spursReported = static_cast<uint32_t>(v);
            text += " Rx Self Test - Num of spurs reported " + Num(r.spursReported) + "\n";
            break;
        case 21: r.spurOffsets[offsets++] = x; break;  // an 8-bit slot: the 257th overwrites the first
        case 22: r.spurLevels[levels++] = x; break;
        case 42:
            r.rxFrequencyError = x;
            text += "Measure Rx frequency error: " + Num(x / 1000) + " KHz\n";
            break;
        case 53:
            r.numberOfTones = static_cast<uint32_t>(v);
            text += " Number Tones " + Num(r.numberOfTones) + "\n";
            break;
        default:
            if (id >= 27 && id <= 38) {
                const double stat = id <= 29 ? static_cast<double>(static_cast<int16_t>(v)) : x;
                r.statistics[id - 27] = stat;
                r.statisticsPresent = 1;
                static const char* const kLines[12] = {
                    "Measured Min Rx Power: ", "Measured Max Rx Power: ", "Measured Rx Power StdDev: ",
                    "Measured Min CToN ", "Measured Max CToN: ", "Measured CToN StdDev: ",
                    "Min Estimated Sensitivity: ", "Max Estimated Sensitivity: ", "Estimated Sensitivity StdDev: ",
                    "Rx Self test - Min Estimated Sensitivity ", nullptr, "Rx Self test - Estimated Sensitivity StdDev: "};
                static const char* const kEnds[12] = {" dBm10\n", " dBm10\n", "\n", "dB\n", "dB\n", " \n",
                                                      "dBm\n", "dBm\n", "\n", "dBm\n", nullptr, "\n"};
                const size_t k = id - 27;
                if (kLines[k] != nullptr) {
                    const std::string value = id <= 29 ? Num(static_cast<int>(stat)) : Num(stat / 100);
                    text += kLines[k] + value + kEnds[k];
                }
            }
            break;
        }
    }

    const uint32_t blobCount = std::min(blobs->count, RfTestBlobList::kCapacity);
    const uint32_t tones = std::min<uint32_t>(first.numberOfTones, 16);
    for (uint32_t b = 0; b < blobCount; ++b) {
        const RfTestBlob& blob = blobs->entries[b];
        if (blob.data == nullptr)
            continue;
        if (blob.id == 54 || blob.id == 55 || blob.id == 56) {
            double* target = blob.id == 54 ? r.toneSensitivities : blob.id == 55 ? r.tonePeakFrequencies : r.toneCToN;
            // Only the tones the blob really holds are read.
            const uint32_t held = std::min(tones, blob.size / 4);
            for (uint32_t i = 0; i < held; ++i) {
                int32_t value = 0;
                std::memcpy(&value, blob.data + 4 * i, 4);
                target[i] = value;
                if (blob.id == 54)
                    text += " Multi-Tones Estimated Sensitivity tone #" + Num(i) + " " + Num(value / 100.0) + "dBm\n";
                else if (blob.id == 55)
                    text += " Multi-Tones Peak Frequency tone #" + Num(i) + " " + Num(value / 1000.0) + "kHz\n";
                else
                    text += " Multi-Tones CToN tone #" + Num(i) + " " + Num(value / 100.0) + "dB\n";
            }
        } else if (blob.id == 13 && first.iqCapture != 0 && !request.iqFileBaseName.empty()) {
            std::string name = detail_RfTestRxMeasure::SafeFileName(request.iqFileBaseName);
            if (verbose)
                name += "_FS" + Num(static_cast<long long>(r.sampleRate)) + "_DF" + Num(r.property15) + "_";
            std::string fileName, path;
            MakeUutTimestampedFileName(fileName, path, name, ".bin");
            WriteIqCaptureFile(blob.data, blob.size, path);
        }
    }
    if (verbose)
        Debug(text);
    if (verbose && (offsets != static_cast<uint8_t>(r.spursReported) || levels != static_cast<uint8_t>(r.spursReported)))
        Debug("Rx Self Test Sensitivity - Number of spur frequency offset and/or spur level doesn't match with "
              "reported number of spurs. ");
    return code;
}
