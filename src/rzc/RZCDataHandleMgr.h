#pragma once
// Head of a sweep agent's result-handler chain: creates the handlers by
// kind, feeds them the segments, sweep records and common-cal sections of an
// executed sweep and releases them.
#include <cstdint>
#include <memory>

#include "rzc/RZCDatahandler.h"
#include "sweep/ESCLookupMap.h"

class CDataSetCollectionList;
struct CalSeqSegment;
struct ESCSweepParams;
struct ESCSweepRecord;
struct RZCTxSweepParams;

class RZCDataHandleMgr {
public:
    // Creates a handler of one kind (0..16).
    using HandlerFactory = std::shared_ptr<RZCDatahandler> (*)();

    RZCDataHandleMgr() = default;
    RZCDataHandleMgr(const RZCDataHandleMgr&) = delete;
    RZCDataHandleMgr& operator=(const RZCDataHandleMgr&) = delete;
    // Releases the chain, then the head.
    virtual ~RZCDataHandleMgr();

    // Installs the factory of a handler kind and answers the one it
    // replaces (so a caller can put it back); kind 3 and kinds out of range
    // install nothing.
    static HandlerFactory RegisterHandlerKind(int32_t kind, HandlerFactory factory);

    // Creates a handler of the kind and links it at the chain's end. Kind 3
    // and kinds above 16 create nothing; a kind whose class is not part of
    // this build creates nothing and says so on the error stream.
    void AddDataHandler(int32_t kind);
    // Links an existing handler: an empty chain takes it as its head, else it
    // goes to the end (nothing when the head is that very handler).
    void AddHandler(std::shared_ptr<RZCDatahandler> handler);
    // Dismantles the chain from its end and empties the head.
    void ReleaseChain();

    const std::shared_ptr<RZCDatahandler>& Head() const { return head; }

    // Sweep-content tests on the sweep's path settings: some entry asks for
    // a Tx linearizer (full bias, APT, AAPT or APT frequency compensation);
    // some entry asks for the XPT calibration (the first per-band map is
    // searched instead of the sweep's own map when the sweep has per-band
    // maps).
    static bool SweepHasTxLinearizerCal(const ESCLookupMap<RZCTxSweepParams>& lookupMap);
    static bool SweepHasXPTCalibration(const ESCSweepParams& sweepParams, const ESCLookupMap<RZCTxSweepParams>& lookupMap);

    // The chain operations of the base, applied to the head (false, or
    // nothing, on an empty chain).
    void ForwardSlot1(int32_t technology, int32_t band, uint8_t subBand);

    // Feeds one segment of the sweep's segment list: its execute activity
    // (HandleSeqExecute with the execution information), its data response
    // (ForwardSlot6), its build activity (a radio setup is stored as the
    // last radio setup first, then ForwardSlot4). The OR of the three.
    bool HandleSweepSegment(const CalSeqSegment& segment, const void* execInfo);
    // Feeds one sweep record: its execute activity (ForwardSlot3), its result
    // record (ForwardSlot7; a record of kind 2 or 3 without one adds its NV id
    // to "rzcNvIDList" instead), its build activity (radio setup stored, then
    // ForwardSlot5). The OR of the three.
    bool HandleSweepRecord(const ESCSweepRecord& record);
    // Hands the segment's common-cal section to ForwardSlot8.
    bool HandleCommonCalSegment(const CalSeqSegment& segment);

    // After the handling phase: routes the sweep to the handlers' log steps
    // by its RZC sweep type (connected: 1000, 1004, 2000, 2004, 2005;
    // unconnected: 1001, 1002, 1003, 1005, 2001, 2002; others log nothing).
    // A step of kind K runs when the chain's head is of that kind; the Rx
    // trigger step searches the whole chain; the Rx gain log, Rx NV report
    // and end of the Rx gain collection use the Rx gain handler's
    // process-wide stores, not the chain. Steps whose handler class is not
    // part of this build are skipped.
    void DispatchSweepResults(CDataSetCollectionList& resultLog, int32_t technology, const ESCSweepParams& sweepParams,
                              const ESCLookupMap<RZCTxSweepParams>& lookupMap);

private:
    void ProcessConnectedSweep(CDataSetCollectionList& resultLog, int32_t technology, const ESCSweepParams& sweepParams);
    void ProcessUnconnectedSweep(CDataSetCollectionList& resultLog, int32_t technology, const ESCSweepParams& sweepParams,
                                 const ESCLookupMap<RZCTxSweepParams>& lookupMap);

    std::shared_ptr<RZCDatahandler> head;
};
