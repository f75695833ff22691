#include "phonelib/ftm/SequenceBuildBodies.h"

#include "phonelib/ftm/EscSegmentPacker.h"

void PackXoCalBody(const ftm_cal_seq_bld_xo_cal_params& xo, SweepByteWriter& w)
{
    const bool dutyCycle = xo.dutyCycleCal != 0;
    w.U8(dutyCycle ? 2 : 1);
    w.U8(0);
    w.U16(20);
    w.Bytes(reinterpret_cast<const uint8_t*>(&xo), 20);
    if (dutyCycle) {
        w.U8(1);
        w.U16(1);
        w.U8(xo.dutyCycleCal);
    }
}

void PackRxTriggerBody(const ftm_seq_cal_bld_rxtrigger_parameters& t, SweepByteWriter& w)
{
    const uint8_t elements = static_cast<uint8_t>(1 + (t.samplesGiven != 0 ? 1 : 0) + (t.thresholdGiven != 0 ? 1 : 0));
    w.U8(elements);
    w.U16(t.version == 1 ? 3 : 0);
    w.U16(19);
    w.Bytes(reinterpret_cast<const uint8_t*>(&t) + 1, 19);  // the path fields up to the poll interval
    if (t.samplesGiven != 0) {
        w.U16(2);
        w.U16(4);
        w.U32(t.samples);
    }
    if (t.thresholdGiven != 0) {
        w.U16(1);
        w.U16(2);
        w.U16(static_cast<uint16_t>(t.thresholdDb10));
    }
}
