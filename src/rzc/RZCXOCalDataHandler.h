#pragma once
// Result handler of the XO calibration (handler kind 11): collects the XO
// result record of every result that passes the chain and logs, per record,
// the RF path and the calibration's coefficients, temperatures, trim,
// states and status with their limits.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "rzc/RZCDatahandler.h"

class CDataSetCollectionList;
struct RZCSweepParamBlock;

class RZCXOCalDataHandler : public RZCDatahandler {
public:
    static constexpr size_t kRecordSize = 168;
    using Record = std::array<uint8_t, kRecordSize>;

    // Append the result's XO record (results without one add nothing), then
    // pass the call on.
    bool ForwardSlot6(RfCalResults* const* result) override;
    bool ForwardSlot7(RfCalResults* const* result) override;
    // Empties the collected records, then announces the band on.
    void ResetSweepResults(int32_t technology, int32_t band, uint8_t subBand);
    // Logs the run information and every collected record, then empties the
    // list. The XO settings come from the first band entry.
    void LogXOCalResults(CDataSetCollectionList& resultLog, int32_t technology, const std::vector<RZCSweepParamBlock>& bands);

    const std::vector<Record>& Records() const { return records; }

    // The status text of a status code; codes outside 0..40 name the
    // unknown-error text.
    static const char* XOCalStatusText(int32_t code);
    // The post-DC trim window: set from the first trim checked for the unit
    // under test and kept until the unit changes (values of lifetime 2 go).
    static bool PostDcTrimWindow(int32_t& minimum, int32_t& maximum);

private:
    struct LogContext;
    void LogXOCalParameters(LogContext& context, const RZCSweepParamBlock& band, const Record& record);
    void LogXOCalMeasurements(LogContext& context, const RZCSweepParamBlock& band, const Record& record);
    bool Collect(RfCalResults* const* result);

    std::vector<Record> records;
};
