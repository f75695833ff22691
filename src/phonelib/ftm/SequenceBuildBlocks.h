#pragma once
// Build blocks of self-calibration segments that have no field layout of
// their own, kept as packed little-endian byte images (the builders write the
// fields at their fixed offsets). Each block type has its own allocation
// pool. The blocks with named fields live beside their body packers
// (RadioSetupPayload.h, AptSequencePayload.h, SequenceBuildBodies.h,
// SequencePayloads.h).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "phonelib/ftm/PayloadBlockPool.h"

template <typename Tag, std::size_t N>
struct PayloadImage {
    static constexpr std::size_t kSize = N;
    uint8_t bytes[N];

    template <typename T>
    T Get(std::size_t offset) const
    {
        static_assert(std::is_trivially_copyable_v<T>);
        T v;
        std::memcpy(&v, bytes + offset, sizeof(T));
        return v;
    }
    template <typename T>
    void Set(std::size_t offset, T value)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        std::memcpy(bytes + offset, &value, sizeof(T));
    }

    static void* operator new(std::size_t n) { return PayloadBlockPool<PayloadImage>::Allocate(n); }
    static void operator delete(void* p, std::size_t n) { PayloadBlockPool<PayloadImage>::Deallocate(p, n); }
};

namespace SeqBlockTag {
struct RxFbrxGainBuild;
struct RxGainBuild;
struct XptV2Build;
struct CharBuild;
struct IdcSeqData;
struct IdcEntry;
struct DataResults;
} // namespace SeqBlockTag

using ftm_cal_seq_bld_rx_fbrxgain_parameters = PayloadImage<SeqBlockTag::RxFbrxGainBuild, 2704>;
using ftm_seq_cal_bld_rxgain_parameters = PayloadImage<SeqBlockTag::RxGainBuild, 201>;
using ftm_cal_seq_bld_v2_xpt_params = PayloadImage<SeqBlockTag::XptV2Build, 4206>;
using ftm_seq_char_bld_parameters = PayloadImage<SeqBlockTag::CharBuild, 1485>;
using ftm_cal_seq_bld_idc_seq_data = PayloadImage<SeqBlockTag::IdcSeqData, 370>;
// One per-entry record of the IDC block's entry array (its slot at 366).
using ftm_cal_seq_bld_idc_entry = PayloadImage<SeqBlockTag::IdcEntry, 358>;
// The phone's data results named by the slot at byte 7 of the data response.
using cal_sweep_data_seq_cal_res_type = PayloadImage<SeqBlockTag::DataResults, 25389245>;

static_assert(sizeof(ftm_cal_seq_bld_idc_seq_data) == 370);
static_assert(sizeof(cal_sweep_data_seq_cal_res_type) == 25389245);
