#pragma once
// FBRx gain calibration as self-calibration segments: one build activity
// with the transmit settings of every FBRx gain state and one execute
// activity per gain state; also the common-calibration segment and the
// transmit settings taken from the Tx linearizer characterization.
#include <cstdint>
#include <string>
#include <vector>

#include "sweep/CSequenceBuilder.h"

// The path key of an RF path entry for the FBRx parameter maps.
ESCLookupKey FbrxPathKey(const RadioPathEntryV1& e);

// True when the gain-state list is not empty and the bias, Tx power, PA
// state, ICQ and RGI lists have its length (only the empty list is reported).
bool ValidateFBRxGainParams_v1(const RZCFBRxGainParams& p, int32_t mode, std::vector<std::string>& errors);

class CSequenceBuilderFBRxGain_v1 : public CSequenceBuilder {
public:
    // mode: 0 FBRx gain calibration, 1 receive-only calibration, 2 two captures.
    CSequenceBuilderFBRxGain_v1(int32_t first = 0, int32_t mode = 0) : m_first(first), m_mode(mode) {}

    void AppendSquenceActivities(SweepContext& context, ESCSweepParams& params, sweep& sw, ESCSweepInfo& info,
                                 std::vector<std::string>& errors) override;
    void AppendSegments(SweepContext& context, ESCSweepParams& params, sweep& sw,
                        std::vector<std::string>& errors) override;
    virtual void SelectTxParamsFromTxLinChar(const ESCLookupKey& pathKey, const SweepContext& context,
                                             RZCFBRxGainParams& params, std::vector<std::string>& errors);
    virtual bool AppendCommonCalSegment(SweepContext& context, ESCSweepParams& params, sweep& sw,
                                        std::vector<std::string>& errors);

    int32_t m_first;
    int32_t m_mode;
};
