#pragma once
// Result handler of kind 2: collects the Tx result records of a sweep
// (linearizer, frequency compensation, XPT result blocks) and, when an
// unconnected sweep is over, indexes them per path, bandwidth, channel and PA
// state and runs the Tx logs: NV ID, thermistor, path information, the
// linearizer tables with their limit checks and frequency compensation.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "rzc/RZCDatahandler.h"
#include "sweep/ESCLookupMap.h"

class CDataSetCollectionList;
struct ESCSweepParams;

// APT calibration-time details of one key (five values).
struct txCalTimeDetailsType {
    double values[5] = {0, 0, 0, 0, 0};
};
struct RZCTxSweepParams;

class RZCTxDataHandler : public RZCDatahandler {
public:
    class RZCTxDataHandlerImpl;

    RZCTxDataHandler();
    ~RZCTxDataHandler() override;

    // Collect a Tx result record (a copy of what the logs read) and pass the
    // record on. Slot 6 only passes on a null reference.
    bool ForwardSlot6(RfCalResults* const* result) override;
    bool ForwardSlot7(RfCalResults* const* result) override;

    // Indexes the collected records and runs the Tx logs into list; every
    // data set refers to runInfoId; the error texts the logs gather become
    // exceptions of the first data set of list's first collection. Empties
    // the collected data afterwards. Nothing happens when nothing was
    // collected.
    void ProcessSweepResults(CDataSetCollectionList& list, int32_t runInfoId, int32_t technology,
                             ESCLookupMap<RZCTxSweepParams>& lookupMap, const ESCSweepParams& sweepParams);

    // Before an XPT sweep runs: fills bias, Icq and expected power of every
    // entry of an APT build payload (kAptPayloadSize bytes, written in place)
    // from the APT characterization table and the full-bias powers the last
    // linearizer log recorded. Throws CApplicationException
    // "GENERAL_EXCEPTION" when the run has no APT characterization table or
    // the table has no data for an entry.
    void PopulateAptBiasAndIcq(int32_t technology, ESCLookupMap<RZCTxSweepParams>& lookupMap, uint8_t* payload);
    static constexpr size_t kAptPayloadSize = 12270;

    // Takes the APT calibration-time details of the key out of the
    // repository map "AptCalTimeDetailsMap" (what is left is stored back);
    // true when the key had an entry.
    bool GetAptCalTimeDetails(int32_t key, txCalTimeDetailsType& details);

    RZCTxDataHandlerImpl& Impl() { return *impl_; }

private:
    bool Collect(const RfCalResults* result);

    std::unique_ptr<RZCTxDataHandlerImpl> impl_;
};

// "EPT_DPD", "ET_DPD", "EPT_VOLTERRA", "ET_VOLTERRA" (short form 1: "EPT",
// "ET"); " " for other types or selectors.
std::string GetDpdTypeName(uint32_t type, int32_t shortForm);
// Splits the text at "," and appends the first character of each piece.
void ParseCharList(const std::string& text, std::vector<uint8_t>& list, bool clearFirst);
