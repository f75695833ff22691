#pragma once
// The internal device calibration (IDC) of one band: a build segment with
// the band's default IDC settings and one entry per further path, then a
// polling segment unless the phone answers with a delayed response.
#include <cstdint>
#include <string>
#include <vector>

#include "sweep/CSequenceBuilder.h"

namespace IDCBlock {
constexpr uint16_t kActivityCode = 17;
constexpr size_t kSections = 18, kSectionsSize = 345, kEntriesPresent = 363, kEntryCount = 364;
constexpr size_t kEntrySections = 13;
// Section offsets within the 345 bytes.
constexpr size_t kJrf = 0, kRxRsb = 5, kIp2 = 93, kTxRsb = 175, kCaRxRsb = 257;
constexpr size_t kMaxFrequencies = 5, kMaxBandwidths = 12, kMaxLna = 3;
} // namespace IDCBlock

class CSequenceBuilderIDC : public CSequenceBuilder {
public:
    virtual void AppendIDCSegments(SweepContext& context, ESCSweepParams& params, sweep& sw, std::vector<std::string>& errors);
    void AddIDCSegment(SweepContext context, IDCSweepBand band, sweep& sw, std::vector<std::string>& errors);
    // Usable calibration types: Tx RSB 1, Rx RSB 2, JRF 4, IP2 8, CA Rx RSB 16.
    static uint16_t GetIDCCalTypeMask(int32_t technology, int32_t band, uint8_t subBand, IDCParamRecord& record);
    // Whether the band (sub-bands 0 to 3 for 255) has an IDC path of the type;
    // a repository that answers no query clears the check and says yes.
    static bool HasIDCCalPath(int32_t technology, int32_t band, uint8_t subBand, int32_t type, uint8_t& commonCalCheck);
    // Writes the five sections; false with an error entry when a list does
    // not fit. anyEnabled: whether a section is enabled.
    static bool FillIDCCalTypeSections(const IDCParamRecord& r, uint8_t* out, uint8_t& anyEnabled, std::string& error);
};
