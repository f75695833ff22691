#include "rzc/RZCCalTimeDetailsHandler.h"

#include <bit>
#include <cstring>

#include "logging/CalTimeDetailsCollector.h"
#include "phonelib/ftm/CalSeqSegment.h"
#include "rzc/RZCRxGainDataHandler.h"
#include "rzc/RZCTxDataHandler.h"
#include "rzc/XptCalTimeDetails.h"
#include "sweep/FbrxGainResults.h"
#include "sweep/RZCFBRxGainParams.h"

namespace detail_RZCCalTimeDetailsHandler {

// Segment fields read by the calibration-time handlers.
constexpr size_t kSegmentLength = CalSeq::kInterval;  // 16 bits
constexpr size_t kBuildCode = CalSeq::kBuildType;     // 16 bits
constexpr size_t kExecCode = CalSeq::kExecType;       // 16 bits
constexpr size_t kBuildLength = 111;                  // 64 bits
constexpr size_t kExecLength = 123;                   // 64 bits

// Activity codes.
constexpr uint16_t kRadioSetup = 1;

// Segment types of the collector.
constexpr int32_t kTypeRxGain = 0, kTypeFbrxGain = 1, kTypeRadioSetup = 2, kTypeData = 3, kTypePolling = 4, kTypeApt = 5,
                  kTypeXpt = 6;

constexpr int32_t kBuild = 0, kExecute = 1;

// Radio-setup payload: set-up level, technology, tear-down flag, and band and
// sub-band of the first path entry.
constexpr size_t kSetupLevel = 1, kSetupTechnology = 2, kSetupTearDown = 4, kSetupBand = 6, kSetupSubBand = 8;

// The 16-bit length when the collector's cal type is 1, else the 64-bit
// build or execute length.
uint64_t CalTypeLength(const CalSeqSegment& segment, int32_t kind)
{
    if (GetCalTimeDetailsCollector().GetCalType() == 1)
        return segment.U16(kSegmentLength);
    return segment.Get<uint64_t>(kind == kBuild ? kBuildLength : kExecLength);
}

CalTimeDetailsRecord& SelectBandRecord(const CalTimeSweepContext& context, int32_t segmentType)
{
    CalTimeDetailsCollector& c = GetCalTimeDetailsCollector();
    c.SetContext(context.technology, CalTimeBandKey{context.band, context.subBand}, segmentType);
    return c.CurrentRecord();
}

} // namespace detail_RZCCalTimeDetailsHandler

RZCCalTimeDetailsHandler::~RZCCalTimeDetailsHandler() = default;

void RZCCalTimeDetailsHandler::SetSweepContext(int32_t technology, int32_t band, uint8_t subBand)
{
    if (next)
        next->SetSweepContext(technology, band, subBand);
}

bool RZCCalTimeDetailsHandler::HandleExecuteSegment(const CalSeqSegment* segment)
{
    return next ? next->HandleExecuteSegment(segment) : false;
}

bool RZCCalTimeDetailsHandler::HandleBuildSegment(const CalSeqSegment* segment)
{
    return next ? next->HandleBuildSegment(segment) : false;
}

bool RZCCalTimeDetailsHandler::HandleDataSegment(const CalSeqSegment* segment)
{
    return next ? next->HandleDataSegment(segment) : false;
}

bool RZCCalTimeDetailsHandler::HandlePollingSegment(const CalSeqSegment* segment)
{
    return next ? next->HandlePollingSegment(segment) : false;
}

void RZCCalTimeDetailsHandler::AppendHandler(std::shared_ptr<RZCCalTimeDetailsHandler> handler)
{
    if (!next)
        next = std::move(handler);
    else if (next != handler)
        next->AppendHandler(std::move(handler));
}

void RZCCalTimeDetailsHandler::ReleaseChain()
{
    if (!next)
        return;
    next->ReleaseChain();
    next.reset();
}

bool RZCCalTimeBookActivity(const CalSeqSegment& segment, bool execute, uint16_t activity, int32_t segmentType,
                            bool addLength)
{
    using namespace detail_RZCCalTimeDetailsHandler;
    if (segment.U16(execute ? kExecCode : kBuildCode) != activity)
        return false;
    CalTimeDetailsCollector& c = GetCalTimeDetailsCollector();
    c.SetSegmentType(segmentType);
    c.CountSegment(execute ? kExecute : kBuild);
    if (addLength)
        c.CurrentRecord().segmentLengthTotal += segment.Get<uint64_t>(execute ? kExecLength : kBuildLength);
    return true;
}

bool RZCCalTimeDetailsRadioSetupHandler::HandleBuildSegment(const CalSeqSegment* segment)
{
    using namespace detail_RZCCalTimeDetailsHandler;
    // A radio-setup build without its payload has nothing to account.
    if (segment->U16(kBuildCode) == kRadioSetup && segment->radioSetup) {
        const uint8_t* payload = segment->radioSetup->bytes.data();
        CalTimeDetailsCollector& c = GetCalTimeDetailsCollector();
        if (payload[kSetupTearDown] != 0) {
            // A tear-down belongs to the set-up context before it.
            c.SetSegmentType(kTypeRadioSetup);
            ++c.CurrentRecord().teardownSegments;
        } else {
            uint16_t technology, band;
            std::memcpy(&technology, payload + kSetupTechnology, 2);
            std::memcpy(&band, payload + kSetupBand, 2);
            c.SetContext(technology, CalTimeBandKey{band, payload[kSetupSubBand]}, kTypeRadioSetup);
            setupLevel = payload[kSetupLevel];
            c.CountRadioSetupSegment(setupLevel, kBuild);
            c.CountPathAggregation(setupLevel);
            c.SetRadioSetupSegmentLength(setupLevel, CalTypeLength(*segment, kBuild), kBuild);
        }
    }
    // The build reports only the rest of the chain's answer.
    return RZCCalTimeDetailsHandler::HandleBuildSegment(segment);
}

bool RZCCalTimeDetailsRadioSetupHandler::HandleExecuteSegment(const CalSeqSegment* segment)
{
    using namespace detail_RZCCalTimeDetailsHandler;
    if (segment->U16(kExecCode) != kRadioSetup)
        return RZCCalTimeDetailsHandler::HandleExecuteSegment(segment);
    CalTimeDetailsCollector& c = GetCalTimeDetailsCollector();
    c.SetSegmentType(kTypeRadioSetup);
    c.CountRadioSetupSegment(setupLevel, kExecute);
    c.SetRadioSetupSegmentLength(setupLevel, CalTypeLength(*segment, kExecute), kExecute);
    return RZCCalTimeDetailsHandler::HandleExecuteSegment(segment) || true;
}

bool RZCCalTimeDetailsDataHandler::HandleDataSegment(const CalSeqSegment* segment)
{
    using namespace detail_RZCCalTimeDetailsHandler;
    // The request's flag byte, not the response that brought the call.
    bool mine = false;
    if (segment->dataRequest && segment->dataRequest->isDataRequest == 1) {
        CalTimeDetailsCollector& c = GetCalTimeDetailsCollector();
        c.SetSegmentType(kTypeData);
        c.CountSegment(kBuild);
        c.CurrentRecord().segmentLengthTotal = CalTypeLength(*segment, kBuild);
        mine = true;
    }
    return RZCCalTimeDetailsHandler::HandleDataSegment(segment) || mine;
}

bool RZCCalTimeDetailsPollingHandler::HandlePollingSegment(const CalSeqSegment* segment)
{
    using namespace detail_RZCCalTimeDetailsHandler;
    bool mine = false;
    if (segment->polling && segment->polling->eventMask != 0) {
        CalTimeDetailsCollector& c = GetCalTimeDetailsCollector();
        c.SetSegmentType(kTypePolling);
        c.CountSegment(kBuild);
        c.CurrentRecord().segmentLengthTotal = segment->U16(kSegmentLength);
        mine = true;
    }
    return RZCCalTimeDetailsHandler::HandlePollingSegment(segment) || mine;
}

void AddFBRxGainCalTimeDetails(const CalTimeSweepContext* context, ESCLookupMap<RZCFBRxGainParams>& parameters,
                               uint16_t segmentLength)
{
    using namespace detail_RZCCalTimeDetailsHandler;
    const std::vector<FbrxGainPathResult> paths =
        QueryFbrxGainResults(context->technology, context->band, context->subBand);
    CalTimeDetailsRecord& r = SelectBandRecord(*context, kTypeFbrxGain);
    r.paths += static_cast<double>(paths.size());
    r.segmentLengthTotal += segmentLength;
    r.entryCount += 1;
    r.gainStatesPerSegment += 1.0;
    r.bandwidths += 1.0;
    uint64_t channels = 0, gainStates = 0;
    for (const FbrxGainPathResult& path : paths) {
        const ESCLookupKey key = ESCLookupKey::ForPathKey(static_cast<uint32_t>(path.signalPath), path.rfmDevice,
                                                          path.antennaPath, path.pllId, 0xFFFF);
        if (parameters.GetMatchingValue(key).Skip_Path == 1)
            continue;
        for (const FbrxGainGroup& mode : path.groups) {
            channels += mode.channels.size();
            for (const FbrxGainChannelEntry& channel : mode.channels)
                gainStates += channel.measurements.size();
        }
    }
    if (r.paths != 0.0)
        r.channels += static_cast<double>(channels) / r.paths;
    const double perChannel = r.paths * r.channels;
    if (perChannel != 0.0)
        r.gainStates += static_cast<double>(gainStates) / perChannel;
}

void AddRxGainCalTimeDetails(const CalTimeSweepContext* context, uint16_t segmentLength, uint16_t gainStatesPerSegment)
{
    using namespace detail_RZCCalTimeDetailsHandler;
    CalTimeDetailsRecord& r = SelectBandRecord(*context, kTypeRxGain);
    const RZCRxGainDataHandler::PathRecordMap& paths =
        RZCRxGainDataHandler::GetRxGainPathResults({context->technology, context->band, context->subBand});
    int64_t channels = 0, gainStates = 0;
    const int64_t n = static_cast<int64_t>(paths.size());
    for (const auto& [key, path] : paths) {
        channels += path.ChannelCount();
        gainStates += std::popcount(static_cast<uint16_t>(path.LnaStateMask() & 0x0FFF));
    }
    if (n != 0) {
        channels /= n;
        gainStates /= n;
    }
    r.entryCount += 1;
    r.segmentLengthTotal += segmentLength;
    r.gainStatesPerSegment += gainStatesPerSegment;
    r.gainStates += static_cast<double>(gainStates);
    r.channels += static_cast<double>(channels);
    r.paths += static_cast<double>(n);
    r.bandwidths += 1.0;
}

void AddAptCalTimeDetails(const CalTimeSweepContext* context)
{
    using namespace detail_RZCCalTimeDetailsHandler;
    CalTimeDetailsRecord& r = SelectBandRecord(*context, kTypeApt);
    RZCTxDataHandler tx;
    txCalTimeDetailsType d;
    if (!tx.GetAptCalTimeDetails(static_cast<int32_t>(context->subBand), d))
        return;
    r.paths += d.values[0];
    r.bandwidths += d.values[1];
    r.gainStates += d.values[2];
    r.entryCount += 1;
    r.channels += d.values[4];
    r.gainStatesPerSegment += 1.0;
}

void AddXptCalTimeDetails(const CalTimeSweepContext* context)
{
    using namespace detail_RZCCalTimeDetailsHandler;
    CalTimeDetailsRecord& r = SelectBandRecord(*context, kTypeXpt);
    // The band is looked up as its 16-bit value.
    const XptCalTimeDetails d = GetXptCalTimeDetails(
        context->technology, static_cast<int32_t>(static_cast<uint16_t>(context->band)), context->subBand);
    r.entryCount += 1;
    r.xptDetail += d[2];
    r.gainStates += d[1];
    r.channels += d[0];
    r.paths += d[4];
    r.bandwidths += d[3];
    r.gainStatesPerSegment += 1.0;
}
