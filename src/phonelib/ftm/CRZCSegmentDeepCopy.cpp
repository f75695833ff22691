#include "phonelib/ftm/CRZCSegmentDeepCopy.h"

#include <cstring>
#include <new>
#include <string>

#include "base/CApplicationException.h"

namespace detail_CRZCSegmentDeepCopy {

CRZCSegmentDeepCopy::AllocationProbe g_probe = nullptr;

[[noreturn]] void AllocationFailed(const char* member, int line)
{
    throw CApplicationException("GENERAL_EXCEPTION",
                                std::string(" Failed to allocate memory ") + member + std::to_string(line), "", -1, "");
}

// A fresh zero-filled block of T from T's pool; the allocation failure of the
// pool (or of the test probe) becomes the copy's failure text.
template <typename T>
std::unique_ptr<T> Allocate(const char* member, int line)
{
    if (g_probe != nullptr && !g_probe(member))
        AllocationFailed(member, line);
    try {
        return std::unique_ptr<T>(new T());
    } catch (const std::bad_alloc&) {
        AllocationFailed(member, line);
    }
}

// The whole block: release the destination's old block, then copy.
template <typename T>
void CopyWhole(const std::unique_ptr<T>& source, std::unique_ptr<T>& destination, const char* member, int line)
{
    if (!source)
        return;
    destination.reset();
    std::unique_ptr<T> block = Allocate<T>(member, line);
    try {
        *block = *source;  // the APT block's entry list allocates here
    } catch (const std::bad_alloc&) {
        AllocationFailed(member, line);
    }
    destination = std::move(block);
}

void CopyBytes(const void* source, void* destination, size_t offset, size_t count)
{
    std::memcpy(static_cast<uint8_t*>(destination) + offset, static_cast<const uint8_t*>(source) + offset, count);
}

} // namespace detail_CRZCSegmentDeepCopy

void CRZCSegmentDeepCopy::SetAllocationProbe(AllocationProbe probe) { detail_CRZCSegmentDeepCopy::g_probe = probe; }

#define RFCAL_COPY_WHOLE(member, slot)                                                                       \
    void CRZCSegmentDeepCopy::member(const CalSeqSegment& s, CalSeqSegment& d)                             \
    {                                                                                                       \
        detail_CRZCSegmentDeepCopy::CopyWhole(s.slot, d.slot, "CRZCSegmentDeepCopy::" #member, __LINE__); \
    }

RFCAL_COPY_WHOLE(CopyMemoryPollingSeq, polling)
RFCAL_COPY_WHOLE(CopyMemoryRadioSetupBldSeq, radioSetup)
RFCAL_COPY_WHOLE(CopyMemoryRxFBRxBldSeq, rxFbrxGain)
RFCAL_COPY_WHOLE(CopyMemoryFBRxGainCalBldSeq, fbrxGain)
RFCAL_COPY_WHOLE(CopyMemoryRxGainCalBldSeq, rxGainBuild)
RFCAL_COPY_WHOLE(CopyMemoryXOCalBldSeq, xoCal)
RFCAL_COPY_WHOLE(CopyMemoryRxTrigCalBldSeq, rxTrigger)
RFCAL_COPY_WHOLE(CopyMemoryAPTBldSeq, apt)
RFCAL_COPY_WHOLE(CopyMemoryXPTBldSeq, xptBuild)
RFCAL_COPY_WHOLE(CopyMemoryXPTDelayBldSeq, xptDelay)
RFCAL_COPY_WHOLE(CopyMemoryXPTCharBldSeq, charBuild)
RFCAL_COPY_WHOLE(CopyMemoryGSMTxBldSeq, gsmTx)
RFCAL_COPY_WHOLE(CopyMemoryFBRxGainCalBldExec, fbrxExec)
RFCAL_COPY_WHOLE(CopyMemoryXPTCharBldExec, charExec)

#undef RFCAL_COPY_WHOLE

void CRZCSegmentDeepCopy::CopyMemoryDataReqSeq(const CalSeqSegment& s, CalSeqSegment& d)
{
    using namespace detail_CRZCSegmentDeepCopy;
    if (!s.dataRequest)
        return;
    const char* member = "CRZCSegmentDeepCopy::CopyMemoryDataReqSeq";
    d.fbrxGainPaths.reset();
    d.dataItems.clear();
    d.dataRequest.reset();
    std::unique_ptr<ftm_seq_cal_data_opcode_req> block = Allocate<ftm_seq_cal_data_opcode_req>(member, __LINE__);
    // Only the request fields; everything else of the new block stays zero.
    // Bytes 2-3 carry the NV commit mode of the request image, so they are
    // copied too: a copied segment must commit as its source does.
    static constexpr struct {
        size_t offset, count;
    } kFields[] = {{0, 1},     {1, 1},    {2, 2},    {4, 1},    {5, 4},    {9, 1},    {10, 4},
                   {14, 4},    {18, 1},   {19, 4},   {23, 1},   {24, 13},  {1276, 16}, {1292, 2},
                   {1294, 1},  {1295, 1}, {1297, 1}, {1298, 2}, {1304, 1}};
    for (const auto& f : kFields)
        CopyBytes(s.dataRequest.get(), block.get(), f.offset, f.count);
    std::unique_ptr<cal_sweep_fbrx_gain_paths_results> paths;
    if (s.fbrxGainPaths) {
        paths = Allocate<cal_sweep_fbrx_gain_paths_results>(member, __LINE__);
        *paths = *s.fbrxGainPaths;
    }
    std::vector<DataOpcodeItem> items;
    if (!s.dataItems.empty()) {
        try {
            items = s.dataItems;
        } catch (const std::bad_alloc&) {
            AllocationFailed(member, __LINE__);
        }
    }
    d.dataRequest = std::move(block);
    d.fbrxGainPaths = std::move(paths);
    d.dataItems = std::move(items);
}

void CRZCSegmentDeepCopy::CopyMemoryDataResSeq(const CalSeqSegment& s, CalSeqSegment& d)
{
    using namespace detail_CRZCSegmentDeepCopy;
    if (!s.dataResponse)
        return;
    const char* member = "CRZCSegmentDeepCopy::CopyMemoryDataResSeq";
    d.dataResults.reset();
    d.dataResponse.reset();
    std::unique_ptr<ftm_seq_cal_data_opcode_res> block = Allocate<ftm_seq_cal_data_opcode_res>(member, __LINE__);
    CopyBytes(s.dataResponse.get(), block.get(), 0, 7);  // status word, 16-bit word, byte 6
    std::unique_ptr<cal_sweep_data_seq_cal_res_type> results;
    if (s.dataResults) {
        results = Allocate<cal_sweep_data_seq_cal_res_type>(member, __LINE__);
        std::memcpy(results->bytes, s.dataResults->bytes, sizeof results->bytes);
    }
    d.dataResponse = std::move(block);
    d.dataResults = std::move(results);
    // The parsed result objects are read-only once filled; the copy shares them.
    d.rfCalResults = s.rfCalResults;
    d.charResults = s.charResults;
}

void CRZCSegmentDeepCopy::CopyMemoryIDCBldSeq(const CalSeqSegment& s, CalSeqSegment& d)
{
    using namespace detail_CRZCSegmentDeepCopy;
    if (!s.idcSeqData)
        return;
    const char* member = "CRZCSegmentDeepCopy::CopyMemoryIDCBldSeq";
    d.idcEntries.clear();
    d.idcSeqData.reset();
    std::unique_ptr<ftm_cal_seq_bld_idc_seq_data> block = Allocate<ftm_cal_seq_bld_idc_seq_data>(member, __LINE__);
    *block = *s.idcSeqData;
    std::vector<std::unique_ptr<ftm_cal_seq_bld_idc_entry>> entries;
    if (s.idcSeqData->bytes[363] != 0) {
        entries.reserve(s.idcEntries.size());
        for (const auto& e : s.idcEntries) {
            std::unique_ptr<ftm_cal_seq_bld_idc_entry> copy = Allocate<ftm_cal_seq_bld_idc_entry>(member, __LINE__);
            if (e)
                *copy = *e;
            entries.push_back(std::move(copy));
        }
    }
    d.idcSeqData = std::move(block);
    d.idcEntries = std::move(entries);
}

void CRZCSegmentDeepCopy::Copy(const CalSeqSegment& s, CalSeqSegment& d)
{
    CopyMemoryFBRxGainCalBldSeq(s, d);
    CopyMemoryRxFBRxBldSeq(s, d);
    CopyMemoryRxGainCalBldSeq(s, d);
    CopyMemoryXOCalBldSeq(s, d);
    CopyMemoryRxTrigCalBldSeq(s, d);
    CopyMemoryIDCBldSeq(s, d);
    CopyMemoryRadioSetupBldSeq(s, d);
    CopyMemoryAPTBldSeq(s, d);
    CopyMemoryGSMTxBldSeq(s, d);
    CopyMemoryXPTCharBldSeq(s, d);
    CopyMemoryXPTDelayBldSeq(s, d);
    CopyMemoryXPTBldSeq(s, d);
    CopyMemoryFBRxGainCalBldExec(s, d);
    CopyMemoryXPTCharBldExec(s, d);
    CopyMemoryDataReqSeq(s, d);
    CopyMemoryDataResSeq(s, d);
    CopyMemoryPollingSeq(s, d);
    // The header's scalar fields (its pointer slots hold no addresses here)
    // and the segment results.
    d.bytes = s.bytes;
    std::memcpy(d.segResult18, s.segResult18, sizeof d.segResult18);
    std::memcpy(d.segResult19, s.segResult19, sizeof d.segResult19);
}
