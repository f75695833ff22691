#pragma once
// Shared pieces of the ESC sweep-data logs: the Tx frequency-compensation
// measurement table, the process-wide UUT id and XPT
// sweep-1 file path the linearizer log sets, and the small helpers the logs
// share (scoped profiler context, checked list access).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/CApplicationException.h"
#include "logging/CTimeProfiler.h"
#include "sweep/alg/ESCNvResults.h"

// One measured segment of a Tx frequency-compensation sweep.
struct TxFcompMeasurement {
    int32_t channel = 0;
    int32_t paState = 0;
    int32_t rgi = 0;
    int32_t bias = 0;
    int32_t icq = 0;
    double power = 0.0;           // dBm
    double referencePower = 0.0;  // dBm
    int32_t hdet = 0;
    int32_t fbValue = 0;  // FB gain or FB AGC
    int32_t uBias = 0;
    int32_t rxScale = 0;
    int32_t fbState = 0;
};

// The measurements sorted by (channel, PA state, RGI, bias, Icq), stably.
// Look-ups take the first measurement whose key is not below the searched
// key; a searched field of -1 matches any value. No match: -999.9 for powers,
// -999 for integers.
class TxFcompMeasurementTable {
public:
    struct Key {
        int32_t channel, paState, rgi, bias, icq;
    };
    void Build(const std::vector<TxFcompMeasurement>& measurements);
    double GetPower(const Key& k) const;
    double GetReferencePower(const Key& k) const;
    int32_t GetHdet(const Key& k) const;
    int32_t GetFbValue(const Key& k) const;
    int32_t GetUBias(const Key& k) const;
    int32_t GetRxScale(const Key& k) const;
    int32_t GetFbState(const Key& k) const;
    size_t Size() const { return rows_.size(); }

private:
    const TxFcompMeasurement* Find(const Key& k) const;
    std::vector<TxFcompMeasurement> rows_;
};

// The UUT id the last linearizer log read ("UUTID") and the XPT sweep-1
// characterization file it named after it; later loggers read both.
std::string& ESC_CurrentUutId();
std::string& ESC_XptSwp1FilePath();
// Refuses a UUT id that cannot be part of a file name (path separators,
// "..", control characters) with CApplicationException; else the Windows-form
// path of the XPT sweep-1 file of the id.
std::string ESC_XptSwp1FilePathFor(const std::string& uutId);

namespace esc_log {

// A profiler context (category 4) open for the life of the object.
class Profile {
public:
    explicit Profile(const std::string& name);
    ~Profile();
    Profile(const Profile&) = delete;
    Profile& operator=(const Profile&) = delete;

private:
    CTimeProfiler::CTimestamp stamp_;
};

// Element i of a sweep setting list; a list too short for the sweep raises
// CApplicationException naming the setting.
template <class T>
const T& At(const std::vector<T>& list, size_t i, const char* setting)
{
    if (i >= list.size())
        throw CApplicationException("GENERAL_EXCEPTION",
                                    std::string("ESC sweep setting ") + setting + " has " +
                                        std::to_string(list.size()) + " entries; entry " + std::to_string(i) +
                                        " is needed",
                                    "", -1, "");
    return list[i];
}

} // namespace esc_log
