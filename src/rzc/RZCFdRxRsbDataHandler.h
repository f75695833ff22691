#pragma once
// Result handler of the FD Rx RSB calibration (handler kind 4): collects one
// result block per sweep record and logs, per calibrated Rx path, its
// parameters and the RSB before and after calibration against their limits.
#include <array>
#include <cstdint>
#include <vector>

#include "rzc/RZCDatahandler.h"

class CDataSetCollectionList;
struct RZCSweepParamBlock;

class RZCFdRxRsbDataHandler : public RZCDatahandler {
public:
    static constexpr size_t kBlockSize = 20981;
    static constexpr size_t kPathSize = 1049;
    static constexpr size_t kEntrySize = 102;
    static constexpr size_t kMaxPaths = 20;
    static constexpr size_t kMaxBandwidths = 10;
    static constexpr size_t kMaxOffsets = 6;

    using ResultBlock = std::array<uint8_t, kBlockSize>;

    // Appends the record's FD Rx RSB block (a zero block when it has none).
    bool ForwardSlot7(RfCalResults* const* result) override;
    // Empties the collected blocks, then announces the band on.
    void ResetSweepResults(int32_t technology, int32_t band, uint8_t subBand);
    // Logs the run information and every path of every block, then empties
    // the blocks. Only the first band entry's parameters are used.
    void LogFdRxRsbResults(CDataSetCollectionList& resultLog, int32_t technology,
                           const std::vector<RZCSweepParamBlock>& bands);

    const std::vector<ResultBlock>& ResultBlocks() const { return resultBlocks; }

private:
    struct LogContext;
    void LogFdRxRsbPathParameters(LogContext& context, const RZCSweepParamBlock& band, const uint8_t* path);
    void LogFdRxRsbPathMeasurements(LogContext& context, const RZCSweepParamBlock& band, const uint8_t* path);

    std::vector<ResultBlock> resultBlocks;
};
