#pragma once
// Per-purpose phone reset counts with the log of who asked for each reset,
// and the data sets with limits that a report makes of them.
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "base/RefPtr.h"

class CDataSetCollection;
class IDataSet;

// Reset purposes: the bits of the mask every reset carries.
enum PhoneResetPurpose : uint32_t {
    kResetPurposeGeneral = 0x1,
    kResetPurposeLostDiag = 0x2,
    kResetPurposeRefreshNV = 0x4,
    kResetPurposeForceRegistration = 0x8,
    kResetPurposeCallFailure = 0x10,
    kResetPurposeMeasurementFailure = 0x20,
    kResetPurposeRegistrationFailure = 0x40,
    kResetPurposeUnknown = 0x40000000,
};

struct PhoneResetRecord {
    std::string dllNodeName;
    std::string treeNodeName;
    std::string timestamp;
};

class CPhoneResetCountStruct {
public:
    CPhoneResetCountStruct();
    virtual ~CPhoneResetCountStruct() = default;

    // The display name of a purpose bit ("NoMatch" for other values).
    static std::string PurposeName(uint32_t purpose);
    // The configured maximum, from a freshly loaded configuration (999 for
    // values without a key).
    static long GetMaxLimit(uint32_t purpose);

    // Counts the reset under every known bit of the mask (under "Unknown"
    // when none); true when a known bit was in the mask.
    bool RecordReset(uint32_t mask);
    // "Phone Reset Count (<name>) = <count>" lines of the matching purposes
    // ("NoMatch" when none); the sum of their counts.
    int DescribeCounts(uint32_t mask, std::string& text) const;
    // This struct's counts minus the other's, with an empty log.
    CPhoneResetCountStruct Difference(const CPhoneResetCountStruct& other) const;
    void ZeroCounts(uint32_t mask);
    // One long result per purpose, its maximum as the upper limit.
    void AddCountResults(IDataSet& set) const;
    // One data set per logged reset (referring to the parent set), then the
    // log is emptied.
    void AddResetDetails(CDataSetCollection& details, int32_t parentId);

    int Count(uint32_t purpose) const;

    std::vector<std::pair<uint32_t, int>> counts;
    std::map<uint32_t, std::vector<PhoneResetRecord>> resetLog;
};

// The counts of one UUT.
struct PhoneResetCounts {
    CPhoneResetCountStruct newCounts;       // scratch of a report
    CPhoneResetCountStruct totalCounts;     // running counts, log since the last report
    CPhoneResetCountStruct baselineCounts;  // totals at the last report
};
