#pragma once
// The calibration-time chain: handlers that recognise their activity in a
// self-calibration segment (radio set-up, Rx gain, FBRx gain, data, polling,
// APT, XPT) and book its count and length into the process-wide
// calibration-time collector, plus the per-band functions that add the work
// sizes (paths, channels, gain states) of a band after the sweep. The chain
// is separate from the result-handler chain: neither holds the other's
// handlers. Each handler passes every segment on, whether it booked it or
// not, and returns its own booked flag OR the rest of the chain's answer.
#include <cstdint>
#include <memory>

#include "sweep/ESCLookupMap.h"

struct CalSeqSegment;
struct RZCFBRxGainParams;

class RZCCalTimeDetailsHandler {
public:
    RZCCalTimeDetailsHandler() = default;
    RZCCalTimeDetailsHandler(const RZCCalTimeDetailsHandler&) = delete;
    RZCCalTimeDetailsHandler& operator=(const RZCCalTimeDetailsHandler&) = delete;
    virtual ~RZCCalTimeDetailsHandler();

    // Passed on by the base; every concrete handler ignores it (the manager
    // never calls it).
    virtual void SetSweepContext(int32_t technology, int32_t band, uint8_t subBand);
    // The segment's execute activity, build activity, data request and
    // polling block; the base returns the successor's answer (false at the
    // chain's end).
    virtual bool HandleExecuteSegment(const CalSeqSegment* segment);
    virtual bool HandleBuildSegment(const CalSeqSegment* segment);
    virtual bool HandleDataSegment(const CalSeqSegment* segment);
    virtual bool HandlePollingSegment(const CalSeqSegment* segment);

    // Links the handler at the chain's end; nothing when the successor is
    // that very handler.
    virtual void AppendHandler(std::shared_ptr<RZCCalTimeDetailsHandler> handler);
    // Dismantles the chain from its end.
    virtual void ReleaseChain();

    const std::shared_ptr<RZCCalTimeDetailsHandler>& Next() const { return next; }

protected:
    std::shared_ptr<RZCCalTimeDetailsHandler> next;
};

// Books a build (execute = false) or execute segment of the activity under
// the segment type, adding its 64-bit build or execute length to the sum when
// addLength is set; true when the segment's activity code is the activity.
bool RZCCalTimeBookActivity(const CalSeqSegment& segment, bool execute, uint16_t activity, int32_t segmentType,
                            bool addLength);

// The kinds that book the build and execute segments of one activity.
template <uint16_t Activity, int32_t SegmentType, bool AddLength>
class RZCCalTimeDetailsActivityHandler : public RZCCalTimeDetailsHandler {
public:
    void SetSweepContext(int32_t, int32_t, uint8_t) override {}
    bool HandleExecuteSegment(const CalSeqSegment* segment) override
    {
        const bool mine = RZCCalTimeBookActivity(*segment, true, Activity, SegmentType, AddLength);
        return RZCCalTimeDetailsHandler::HandleExecuteSegment(segment) || mine;
    }
    bool HandleBuildSegment(const CalSeqSegment* segment) override
    {
        const bool mine = RZCCalTimeBookActivity(*segment, false, Activity, SegmentType, AddLength);
        return RZCCalTimeDetailsHandler::HandleBuildSegment(segment) || mine;
    }
};

// Kind 0: build and execute segments of the Rx gain activity (2).
class RZCCalTimeDetailsRxGainHandler final : public RZCCalTimeDetailsActivityHandler<2, 0, false> {};

// Kind 1: build and execute segments of the FBRx gain activity (9).
class RZCCalTimeDetailsFBRxGainHandler final : public RZCCalTimeDetailsActivityHandler<9, 1, false> {};

// Kind 2: radio set-up segments (activity 1). A build sets the collector's
// technology, band and sub-band from its radio-setup payload and remembers
// the set-up level for the execute that follows; a tear-down build is
// counted under the previous context.
class RZCCalTimeDetailsRadioSetupHandler : public RZCCalTimeDetailsHandler {
public:
    // No level before the first radio-setup build: counted nowhere.
    static constexpr uint32_t kNoLevel = 0xFFFFFFFFu;

    void SetSweepContext(int32_t, int32_t, uint8_t) override {}
    bool HandleExecuteSegment(const CalSeqSegment* segment) override;
    bool HandleBuildSegment(const CalSeqSegment* segment) override;

    uint32_t SetupLevel() const { return setupLevel; }

private:
    uint32_t setupLevel = kNoLevel;
};

// Kind 3: segments whose data request has its request flag byte set.
class RZCCalTimeDetailsDataHandler : public RZCCalTimeDetailsHandler {
public:
    void SetSweepContext(int32_t, int32_t, uint8_t) override {}
    bool HandleDataSegment(const CalSeqSegment* segment) override;
};

// Kind 4: segments whose polling block polls (non-zero event mask).
class RZCCalTimeDetailsPollingHandler : public RZCCalTimeDetailsHandler {
public:
    void SetSweepContext(int32_t, int32_t, uint8_t) override {}
    bool HandlePollingSegment(const CalSeqSegment* segment) override;
};

// Kind 5: APT build and execute segments (activity 6), summing their 64-bit
// lengths.
class RZCCalTimeDetailsAPTHandler final : public RZCCalTimeDetailsActivityHandler<6, 5, true> {};

// Kind 6: XPT build and execute segments (activity 7), summing their 64-bit
// lengths.
class RZCCalTimeDetailsXPTHandler final : public RZCCalTimeDetailsActivityHandler<7, 6, true> {};

// The band a per-band function accounts for.
struct CalTimeSweepContext {
    int32_t technology = 0;
    int32_t band = 0;
    uint8_t subBand = 0;
};

// FBRx gain work of a band: its paths in the FBRx gain results, and the
// average channels per path and gain states per channel of the paths the
// band's FBRx parameters do not skip.
void AddFBRxGainCalTimeDetails(const CalTimeSweepContext* context, ESCLookupMap<RZCFBRxGainParams>& parameters,
                               uint16_t segmentLength);
// Rx gain work of a band: its paths in the Rx gain results with their
// channel and gain-state counts averaged (integer division).
void AddRxGainCalTimeDetails(const CalTimeSweepContext* context, uint16_t segmentLength, uint16_t gainStatesPerSegment);
// APT work of a band from the Tx handler's APT calibration-time details of
// the sub-band (nothing added when there are none).
void AddAptCalTimeDetails(const CalTimeSweepContext* context);
// XPT work of a band from the XPT calibration-time details; throws
// std::out_of_range when details exist but not for this band.
void AddXptCalTimeDetails(const CalTimeSweepContext* context);
