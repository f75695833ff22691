#include "phonelib/ftm/CalSeqSegment.h"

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
    segment->dataRequest.reset();
    segment->dataResponse.reset();
    segment->fbrxGainPaths.reset();
    segment->dataItems.clear();
    segment->dataResults.reset();
    segment->polling.reset();
    segment->fbrxExec.reset();
    segment->radioSetup.reset();
    segment->apt.reset();
    segment->fbrxGain.reset();
    segment->gsmTx.reset();
    segment->xptDelay.reset();
    segment->rxTrigger.reset();
    segment->xoCal.reset();
    segment->rxGainBuild.reset();
    segment->xptBuild.reset();
    segment->charBuild.reset();
    segment->idcEntries.clear();
    segment->idcSeqData.reset();
    segment->charExec.reset();
    segment->rfCalResults.reset();
    segment->charResults.reset();
}
