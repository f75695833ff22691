#pragma once
// FBRx gain calibration as ESC sweep records: the build record with the
// FBRx block, one execute record per gain state and their tester steps, in
// the sweep's main lists (list mode) or the lists of the record-group key
// (matrix mode); the RGI sweep variant measures each gain state over a list
// of RGIs.
#include <cstdint>
#include <string>
#include <vector>

#include "sweep/CSequenceBuilder.h"

// True when the gain-state list is not empty and none of the bias, Tx
// power, PA state, ICQ and RGI lists is longer than it.
bool ValidateFBRxGainParams(const RZCFBRxGainParams& p, int32_t mode, std::vector<std::string>& errors);

// Receive-only path in matrix mode: placeholder records and tester steps.
void AddRxOnlyMatrixRecords(sweep& sw, const SweepContext& context, const RZCCommonParams& timing,
                            const RZCFBRxGainParams& params);

class CSequenceBuilderFBRxGain : public CSequenceBuilder {
public:
    // listMode: 1 list strategy, 0 matrix strategy; mode: 0 FBRx gain, 1
    // receive-only, 2 two captures.
    CSequenceBuilderFBRxGain(int32_t listMode = 1, int32_t mode = 0) : m_listMode(listMode), m_mode(mode) {}

    void AppendSquenceActivities(SweepContext& context, ESCSweepParams& params, sweep& sw, ESCSweepInfo& info,
                                 std::vector<std::string>& errors) override;
    virtual void SelectTxParams(const ESCLookupKey& pathKey, const SweepContext& context, RZCFBRxGainParams& params,
                                std::vector<std::string>& errors);

    int32_t m_listMode;
    int32_t m_mode;
};
