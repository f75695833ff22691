#include "logging/LogUtilities.h"

#include <cmath>
#include <chrono>
#include <ctime>
#include <limits>

#include "base/CApplicationException.h"
#include "keys/RepositoryEntryNames.h"
#include "platform/Process.h"
#include "repository/IGlobalRepository.h"

int32_t ScaleToSigned10Bit(double value, double offset, double range) {
    const double factor = 1023.0 / range;
    return static_cast<int32_t>((value - offset) * factor - 512.0);
}

int32_t ScaleTo10Bit(double value, double range) { return static_cast<int32_t>((1023.0 / range) * value); }

namespace detail_LogUtilities {
// Half away from zero, then truncated; saturates outside the 32-bit range.
int32_t RoundHalfAway(double v) {
    const double r = v > 0 ? v + 0.5 : v - 0.5;
    if (std::isnan(r)) return 0;
    if (r >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (r <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(r);
}
}  // namespace detail_LogUtilities

double RoundToDecimalPlaces(double value, int32_t places) {
    if (places < 0) places = 0;
    const double scale = std::pow(10.0, places);
    return detail_LogUtilities::RoundHalfAway(value * scale) / scale;
}

int32_t CountOccurrences(const std::string& text, const std::string& token) {
    int32_t count = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t found = text.find(token, pos);
        if (found == std::string::npos) break;
        ++count;
        pos = found + 1;
    }
    return count;
}

bool ReplaceFirst(std::string& text, const char* token, const char* value) {
    const std::string t(token);
    const size_t found = text.find(t);
    if (found == std::string::npos) return false;
    text.replace(found, t.size(), value);
    return true;
}

void FillByLinearInterpolation(const std::map<double, int32_t>& source, std::map<double, int32_t>& target,
                               int32_t minimum, int32_t maximum) {
    if (source.size() < 2 || target.empty()) return;
    const auto line = [](std::pair<double, double> a, std::pair<double, double> b, double x) {
        return a.second + (b.second - a.second) * (x - a.first) / (b.first - a.first);
    };
    auto first = source.begin();
    auto second = std::next(first);
    auto last = std::prev(source.end());
    auto beforeLast = std::prev(last);
    auto lo = first;
    for (auto& [k, v] : target) {
        double value;
        if (k < first->first) {
            value = line(*first, *second, k);
        } else if (k > last->first) {
            value = line(*beforeLast, *last, k);
        } else {
            while (std::next(lo) != source.end() && std::next(lo)->first < k) ++lo;
            auto hi = std::next(lo);
            if (k == lo->first || hi == source.end()) value = lo->second;
            else if (k == hi->first) value = hi->second;
            else value = line(*lo, *hi, k);
        }
        int32_t n = detail_LogUtilities::RoundHalfAway(value);
        if (n < minimum) n = minimum;
        if (n > maximum) n = maximum;
        v = n;
    }
}

bool RunProgram(const std::string& commandLine, int childInput, int, int childOutput) {
    return platform::StartDetached(commandLine, childInput, childOutput);
}

void RequireSerialCommunication(const bool* present) {
    if (!*present) throw CApplicationException("GENERAL_EXCEPTION", "Serial communication not present.", "", -1, "");
}

std::string RunTimestampNow() {
    const std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    struct tm parts {};
    localtime_r(&t, &parts);
    char text[64] = {};
    std::strftime(text, sizeof text, "%d%b%Y_%Hh%Mm%Ss", &parts);
    return text;
}

void MakeUutTimestampedFileName(std::string& fileName, std::string& fullPath, std::string baseName,
                                std::string extension) {
    IGlobalRepository& r = *GetGlobalRepository();
    std::string uut;
    try {
        uut = r.GetString("UUTID");
    } catch (CApplicationException&) {
        uut = "UUT_ID_Not_Available";
    }
    const std::string stamp = RunTimestampNow();
    fileName = baseName + SafeNameComponent(uut) + "_" + stamp + extension;
    fullPath = "C:\\Zentrova\\KIVRA\\Temp\\" + fileName;
    r.SetSharedString(RepositoryEntryNames::kUutidTimeStamp, uut + "_" + stamp);
}

std::string SafeNameComponent(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) out += (c == '\\' || c == '/' || c == ':') ? '_' : c;
    for (size_t p = out.find(".."); p != std::string::npos; p = out.find("..", p)) out.replace(p, 2, "__");
    return out;
}
