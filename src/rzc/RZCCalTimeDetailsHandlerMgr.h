#pragma once
// Head of a sweep agent's calibration-time chain: creates the handlers by
// kind, hands them every segment of the sweep right after the result-handler
// chain had it, and after the sweep adds the work sizes of its bands to the
// calibration-time collector.
#include <cstdint>
#include <memory>

#include "rzc/RZCCalTimeDetailsHandler.h"
#include "sweep/ESCLookupMap.h"

struct CalSeqSegment;
struct ESCSweepParams;
struct RZCTxSweepParams;

class RZCCalTimeDetailsHandlerMgr {
public:
    RZCCalTimeDetailsHandlerMgr() = default;
    RZCCalTimeDetailsHandlerMgr(const RZCCalTimeDetailsHandlerMgr&) = delete;
    RZCCalTimeDetailsHandlerMgr& operator=(const RZCCalTimeDetailsHandlerMgr&) = delete;
    // Releases the chain from its end, then the head.
    virtual ~RZCCalTimeDetailsHandlerMgr();

    // Sets the collector's cal type (1: radio-setup and data lengths are the
    // segments' 16-bit lengths, else their 64-bit build or execute lengths),
    // then creates the handler of the kind (0 Rx gain, 1 FBRx gain, 2 radio
    // set-up, 3 data, 4 polling, 5 APT, 6 XPT; other kinds nothing) and
    // links it at the chain's end.
    void AddCalTimeHandler(int32_t kind, int32_t calType);

    // Books one segment: its build activity, its execute activity (builds
    // before executes, so an execute is booked under its own segment's radio
    // set-up), its data response and its polling block. False on an empty
    // chain or when no handler booked anything.
    bool HandleSegment(const CalSeqSegment& segment);

    // The sweep's end: for connected sweeps of types 2000 and 2005 the FBRx
    // gain and Rx gain work of every band, for unconnected sweeps of type
    // 2001 the APT and XPT work of the sweep's band; other types nothing.
    void CollectSweepDetails(int32_t technology, const ESCSweepParams& sweepParams,
                             const ESCLookupMap<RZCTxSweepParams>& lookupMap);

    const std::shared_ptr<RZCCalTimeDetailsHandler>& Head() const { return head; }

private:
    std::shared_ptr<RZCCalTimeDetailsHandler> head;
};
