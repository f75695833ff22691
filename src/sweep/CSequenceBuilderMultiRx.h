#pragma once
// Rx gain calibration of the primary and diversity receive paths placed in
// the ESC sweep records that carry the sweep's transmit activities: the
// receivers are measured while the tester steps its downlink level. V1
// serves up to two paths per call in the main lists, the matrix-mode V1 the
// lists of the context's record-group key.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "sweep/CSequenceBuilder.h"

namespace MultiRxArea {
constexpr size_t kLayout = 33010, kBand = 33011, kSubBand = 33013, kFlags = 33014, kPurpose = 33015, kGainMask = 33016,
                 kDeviceCount = 33018, kDevices = 33020, kDevice = 42, kMaxDevices = 4, kPowerModes = 33188, kAgc = 33196,
                 kFixed = 33212, kSingleLimits = 33214, kSettling = 33246, kAccumulation = 33248, kDlLevel = 33252;
namespace Device {
constexpr size_t kSignalPath = 0, kRfmDevice = 4, kAntennaPath = 6, kLimits = 10;
}
constexpr uint16_t kActivityCode = 2;
constexpr int kMatrixRecordCountIndex = 1;  // the context's extra value holding the matrix record count
} // namespace MultiRxArea

// Removes, keeping order, every tester step whose execute flag is 0.
void RemoveNonMeasuringTERecords(std::vector<TesterStepRecord>& steps);

class CSequenceBuilderMultiRx : public CSequenceBuilder {
public:
    static int16_t AGCFromDLLevel(int32_t technology, double levelDbm);
    // Gain-state indexes by DL power; a full group moves the key up by 0.01.
    static std::map<double, std::vector<size_t>> GroupByDLPower(const RZCRxGainParams& p, size_t perGroup);

    void AppendSquenceActivities(SweepContext& context, ESCSweepParams& params, sweep& sw, ESCSweepInfo& info,
                                 std::vector<std::string>& errors) override;

protected:
    struct RxPath {
        int32_t signalPath = -1;
        uint16_t rfmDevice = 0xFFFF;
        uint16_t antennaPath = 0xFFFF;
        int32_t antennaNumber = -1;
        RZCRxGainParams params;
    };
    // The V1 family: matrix placement or the main lists.
    void AppendV1(SweepContext& context, ESCSweepParams& params, sweep& sw, std::vector<std::string>& errors, bool matrix,
                  const char* where);

    std::set<std::tuple<int32_t, uint16_t, uint16_t, uint16_t, int32_t>> m_handled;
    int32_t m_count = 0;
};

class CSequenceBuilderMultiRxV1 : public CSequenceBuilderMultiRx {
public:
    void AppendSquenceActivities(SweepContext& context, ESCSweepParams& params, sweep& sw, ESCSweepInfo& info,
                                 std::vector<std::string>& errors) override;
};

class CSequenceBuilderMultiRxMatrixModeV1 : public CSequenceBuilderMultiRx {
public:
    void AppendSquenceActivities(SweepContext& context, ESCSweepParams& params, sweep& sw, ESCSweepInfo& info,
                                 std::vector<std::string>& errors) override;
};
