#include "sweep/CRZCSegmentHandler.h"

#include "phonelib/ftm/RfCalResults.h"

#include <cstring>
#include <memory>

namespace detail_CRZCSegmentHandler {

// Releases the old block first, so that a failed allocation leaves the slot
// empty rather than holding a stale block.
template <typename T>
void Renew(std::unique_ptr<T>& slot)
{
    slot.reset();
    slot.reset(new T());
}

} // namespace detail_CRZCSegmentHandler

using detail_CRZCSegmentHandler::Renew;

void CRZCSegmentHandler::AllocMemoryPollingSeq(CalSeqSegment& s) { Renew(s.polling); }
void CRZCSegmentHandler::AllocMemoryDataReqSeq(CalSeqSegment& s) { Renew(s.dataRequest); }
void CRZCSegmentHandler::AllocMemoryXPTBldSeq(CalSeqSegment& s) { Renew(s.xptBuild); }
void CRZCSegmentHandler::AllocMemoryXPTDelayBldSeq(CalSeqSegment& s) { Renew(s.xptDelay); }
void CRZCSegmentHandler::AllocMemoryXPTCharBldSeq(CalSeqSegment& s) { Renew(s.charBuild); }
void CRZCSegmentHandler::AllocMemoryXPTCharBldExec(CalSeqSegment& s) { Renew(s.charExec); }
void CRZCSegmentHandler::AllocMemoryRadioSetupBldSeq(CalSeqSegment& s) { Renew(s.radioSetup); }
void CRZCSegmentHandler::AllocMemoryFBRxGainCalBldSeq(CalSeqSegment& s) { Renew(s.fbrxGain); }
void CRZCSegmentHandler::AllocMemoryRxGainCalBldSeq(CalSeqSegment& s) { Renew(s.rxGainBuild); }
void CRZCSegmentHandler::AllocMemoryRxTriggerBldSeq(CalSeqSegment& s) { Renew(s.rxTrigger); }
void CRZCSegmentHandler::AllocMemoryXOCalBldSeq(CalSeqSegment& s) { Renew(s.xoCal); }
void CRZCSegmentHandler::AllocMemoryFBRxGainCalBldExec(CalSeqSegment& s) { Renew(s.fbrxExec); }
void CRZCSegmentHandler::AllocMemoryAPTBldSeq(CalSeqSegment& s) { Renew(s.apt); }
void CRZCSegmentHandler::AllocMemoryGSMTxBldSeq(CalSeqSegment& s) { Renew(s.gsmTx); }

void CRZCSegmentHandler::AllocMemoryDataResSeq(CalSeqSegment& s)
{
    // Segments reach here freshly initialised; a block already present is
    // still returned to its pool rather than lost.
    Renew(s.dataResponse);
    s.dataResults.reset();
    // The pool hands the large buffer out as zeroed pages without touching
    // all 25 MB here.
    s.dataResults.reset(new cal_sweep_data_seq_cal_res_type);
    // The results object the phone library's result walk parses the RF
    // calibration results (data result action 12) into; without it the
    // fetch of a sweep whose DATA segment returns them fails.
    s.rfCalResults = std::make_shared<RfCalResults>();
}

void CRZCSegmentHandler::InitIDCSeqData(CalSeqSegment& s, int32_t entryCount)
{
    s.idcEntries.clear();
    Renew(s.idcSeqData);
    ftm_cal_seq_bld_idc_seq_data& b = *s.idcSeqData;
    b.Set<int32_t>(0, -1);
    b.bytes[4] = 255;
    b.Set<int32_t>(5, -1);
    b.Set<int32_t>(9, -1);
    b.Set<uint32_t>(18, 0xFF00);   // first parameter group
    b.Set<uint16_t>(105, 0xFF00);
    b.Set<uint16_t>(187, 0xFF00);  // second group
    b.bytes[200] = 0xFF;           // third group: highest byte of the 32-bit at 197
    b.Set<uint16_t>(357, 0xFF00);  // fourth group
    if (entryCount >= 1) {
        b.Set<uint16_t>(364, uint16_t(entryCount));
        s.idcEntries.reserve(size_t(entryCount));
        for (int32_t k = 0; k < entryCount; ++k) {
            s.idcEntries.emplace_back(new ftm_cal_seq_bld_idc_entry());
            InitIDCPathEntry(s.idcEntries.back()->bytes);
        }
    }
}

void CRZCSegmentHandler::InitIDCPathEntry(uint8_t* e)
{
    std::memset(e, 0, 358);
    const int32_t unset = -1;
    const uint32_t wide = 0xFFFF;
    std::memcpy(e, &unset, 4);
    std::memcpy(e + 4, &unset, 4);
    std::memcpy(e + 8, &wide, 4);
    // Byte 12 (the entry's any-enabled value, 16 bits) stays 0 until the
    // builder fills the entry.
    // The sections from 13: JRF LNA gain state, Rx RSB RGI, IP2 RGI, Tx RSB
    // RGI and CA Rx RSB RGI ("none").
    for (size_t at : {size_t(13 + 1), size_t(13 + 5 + 83), size_t(13 + 93 + 77), size_t(13 + 175 + 7), size_t(13 + 257 + 83)})
        e[at] = 0xFF;
}
