#include "phonelib/ftm/CalSeqSegment.h"

#include <utility>

#include "phonelib/ftm/CRZCSegmentDeepCopy.h"

void CalSeqSegment_Init(CalSeqSegment* segment)
{
    if (segment == nullptr)
        return;
    using namespace CalSeq;
    segment->bytes.fill(0);
    segment->bytes[kBuildEnable] = 1;
    segment->bytes[kExecEnable] = 1;
    segment->Set<uint32_t>(kBuildActivityId, 0xFFFFFFFFu);
    segment->Set<uint32_t>(kExecActivityId, 0xFFFFFFFFu);
    segment->bytes[kMarker105] = 255;
    CalSeqSegment_Release(segment);
    for (int k = 0; k < 3; ++k) {
        segment->segResult18[k] = 0;
        segment->segResult19[k] = 0;
    }
}

void CalSeqSegment_Release(CalSeqSegment* segment)
{
    if (segment == nullptr)
        return;
    // Nested blocks go before the block that names them.
    segment->polling.reset();
    segment->fbrxGainPaths.reset();
    segment->dataItems.clear();
    segment->dataRequest.reset();
    segment->rfCalResults.reset();
    segment->charResults.reset();
    segment->dataResults.reset();
    segment->dataResponse.reset();
    segment->radioSetup.reset();
    segment->rxFbrxGain.reset();
    segment->idcEntries.clear();
    segment->idcSeqData.reset();
    segment->apt.reset();
    segment->gsmTx.reset();
    segment->xptBuild.reset();
    segment->xptDelay.reset();
    segment->charBuild.reset();
    segment->xoCal.reset();
    segment->fbrxGain.reset();
    segment->fbrxExec.reset();
    segment->rxGainBuild.reset();
    segment->charExec.reset();
    segment->rxTrigger.reset();
}

CalSeqSegment::CalSeqSegment(const CalSeqSegment& other)
{
    CalSeqSegment_Init(this);
    CRZCSegmentDeepCopy::Copy(other, *this);
}

CalSeqSegment::CalSeqSegment(CalSeqSegment&& other) noexcept
{
    CalSeqSegment_Init(this);
    swap(other);
    CalSeqSegment_Init(&other);
}

CalSeqSegment& CalSeqSegment::operator=(const CalSeqSegment& other)
{
    if (this != &other) {
        CalSeqSegment copy(other);
        swap(copy);
    }  // the copy now holds the old blocks and returns them
    return *this;
}

CalSeqSegment& CalSeqSegment::operator=(CalSeqSegment&& other) noexcept
{
    if (this != &other) {
        CalSeqSegment_Release(this);
        swap(other);
        CalSeqSegment_Init(&other);
    }
    return *this;
}

CalSeqSegment::~CalSeqSegment() { CalSeqSegment_Release(this); }

void CalSeqSegment::swap(CalSeqSegment& o) noexcept
{
    using std::swap;
    swap(bytes, o.bytes);
    swap(dataRequest, o.dataRequest);
    swap(dataResponse, o.dataResponse);
    swap(fbrxGainPaths, o.fbrxGainPaths);
    swap(dataItems, o.dataItems);
    swap(polling, o.polling);
    swap(fbrxExec, o.fbrxExec);
    swap(dataResults, o.dataResults);
    swap(radioSetup, o.radioSetup);
    swap(rxFbrxGain, o.rxFbrxGain);
    swap(apt, o.apt);
    swap(fbrxGain, o.fbrxGain);
    swap(gsmTx, o.gsmTx);
    swap(xptDelay, o.xptDelay);
    swap(rxTrigger, o.rxTrigger);
    swap(xoCal, o.xoCal);
    swap(rxGainBuild, o.rxGainBuild);
    swap(xptBuild, o.xptBuild);
    swap(charBuild, o.charBuild);
    swap(idcSeqData, o.idcSeqData);
    swap(idcEntries, o.idcEntries);
    swap(charExec, o.charExec);
    swap(rfCalResults, o.rfCalResults);
    swap(charResults, o.charResults);
    swap(segResult18, o.segResult18);
    swap(segResult19, o.segResult19);
}
