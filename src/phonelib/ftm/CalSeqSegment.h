#pragma once
// One segment of an RZC sweep of versions 2 and 3: a packed 171-byte header
// (results flag, no-op flag, opcode, interval, sequence build and execute
// heads) whose 4-byte block-pointer slots stay zero here; the typed payload
// records they would name are owned beside the bytes.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "phonelib/ftm/AptSequencePayload.h"
#include "phonelib/ftm/RadioSetupPayload.h"
#include "phonelib/ftm/SequenceBuildBlocks.h"
#include "phonelib/ftm/SequenceBuildBodies.h"
#include "phonelib/ftm/SequencePayloads.h"

namespace CalSeq {

constexpr size_t kSize = 171;
constexpr size_t kResultsFlag = 0;   // uint8, nonzero: a result block follows in the stream
constexpr size_t kNoOp = 1;          // uint8
constexpr size_t kOpcodeSize = 4;    // uint16
constexpr size_t kOpcode = 6;        // uint64
constexpr size_t kInterval = 14;     // uint16 (us)
constexpr size_t kBuild = 30;        // 10-byte head: uint8, uint8 enable, uint16, uint16 type, uint32 activity id
constexpr size_t kBuildEnable = kBuild + 1;
constexpr size_t kBuildType = kBuild + 4;
constexpr size_t kBuildActivityId = kBuild + 6;
constexpr size_t kExec = 89;         // 10-byte head as the build head
constexpr size_t kExecEnable = kExec + 1;
constexpr size_t kExecType = kExec + 4;
constexpr size_t kExecActivityId = kExec + 6;
constexpr size_t kExecType1Value = kExec + 10;  // uint8
constexpr size_t kExecType6Value = kExec + 11;  // uint8
constexpr size_t kMarker105 = 105;              // uint8, 255 after initialisation
// The first two trailing groups (three uint32 each): the build and execute
// extensions, which segment results 18 and 19 fill (the elapsed time first,
// 64 bits).
constexpr size_t kBuildResult = 111;
constexpr size_t kExecResult = 123;

static_assert(kInterval == 14 && kBuildEnable == 31 && kBuildType == 34 && kBuildActivityId == 36);
static_assert(kExecEnable == 90 && kExecType == 93 && kExecActivityId == 95);
static_assert(kExecType6Value < kMarker105 && kMarker105 < kSize);
static_assert(kBuildResult + 12 == kExecResult && kExecResult + 12 + 36 == kSize);

} // namespace CalSeq

struct RfCalResults;
struct CharacterizationResults;

struct CalSeqSegment {
    std::array<uint8_t, CalSeq::kSize> bytes{};

    // Value semantics: a copy owns fresh copies of every payload block (each
    // taken from the pool of its own type, CRZCSegmentDeepCopy); a move takes
    // the blocks over and leaves the source initialised and empty; the
    // destructor returns every block to its pool.
    CalSeqSegment() = default;
    CalSeqSegment(const CalSeqSegment& other);
    CalSeqSegment(CalSeqSegment&& other) noexcept;
    CalSeqSegment& operator=(const CalSeqSegment& other);
    CalSeqSegment& operator=(CalSeqSegment&& other) noexcept;
    ~CalSeqSegment();
    // Exchanges every field, blocks included; nothing is copied or released.
    void swap(CalSeqSegment& other) noexcept;

    // Payload records of the segment (absent: null).
    std::unique_ptr<ftm_seq_cal_data_opcode_req> dataRequest;
    std::unique_ptr<ftm_seq_cal_data_opcode_res> dataResponse;
    std::unique_ptr<cal_sweep_fbrx_gain_paths_results> fbrxGainPaths;  // the data request's FBRx gain results
    std::vector<DataOpcodeItem> dataItems;                             // the data request's typed items
    std::unique_ptr<cal_sweep_polling> polling;
    std::unique_ptr<ftm_seq_cal_exec_fbrxgain_parameters> fbrxExec;
    // Result buffer of the data response (its slot at byte 7 of the response).
    std::unique_ptr<cal_sweep_data_seq_cal_res_type> dataResults;
    // Build blocks (slots 41 to 85) and the characterization execute block (107).
    std::unique_ptr<ftm_cal_seq_bld_radio_setup_params> radioSetup;  // build type 1
    std::unique_ptr<ftm_cal_seq_bld_rx_fbrxgain_parameters> rxFbrxGain;
    std::unique_ptr<ftm_cal_seq_bld_apt_seq_parameter_type> apt;     // build type 6
    std::unique_ptr<ftm_seq_cal_bld_fbrxgain_parameters> fbrxGain;   // build type 9
    std::unique_ptr<ftm_cal_seq_bld_gsm_tx_cal_params> gsmTx;        // build type 10
    std::unique_ptr<ftm_seq_cal_bld_xpt_delay_parameters> xptDelay;  // build type 11
    std::unique_ptr<ftm_seq_cal_bld_rxtrigger_parameters> rxTrigger; // build type 13
    std::unique_ptr<ftm_cal_seq_bld_xo_cal_params> xoCal;            // build type 14
    std::unique_ptr<ftm_seq_cal_bld_rxgain_parameters> rxGainBuild;
    std::unique_ptr<ftm_cal_seq_bld_v2_xpt_params> xptBuild;
    std::unique_ptr<ftm_seq_char_bld_parameters> charBuild;
    std::unique_ptr<ftm_cal_seq_bld_idc_seq_data> idcSeqData;
    std::vector<std::unique_ptr<ftm_cal_seq_bld_idc_entry>> idcEntries;  // the IDC block's entry array (slot 366)
    std::unique_ptr<ftm_seq_char_exec_parameters> charExec;          // execute type 8
    // The data response's RF calibration results object (data result
    // action 12), allocated by the segment's owner.
    std::shared_ptr<RfCalResults> rfCalResults;
    // The data response's characterization results object (data result
    // action 17), allocated by the segment's owner.
    std::shared_ptr<CharacterizationResults> charResults;
    // Results of segment result types 18 and 19 (also kept in the header's
    // build and execute extensions, CalSeq::kBuildResult and kExecResult).
    uint32_t segResult18[3] = {};
    uint32_t segResult19[3] = {};

    template <typename T>
    T Get(size_t offset) const
    {
        T v;
        std::memcpy(&v, bytes.data() + offset, sizeof(T));
        return v;
    }
    template <typename T>
    void Set(size_t offset, T value)
    {
        std::memcpy(bytes.data() + offset, &value, sizeof(T));
    }
    uint8_t U8(size_t offset) const { return bytes[offset]; }
    uint16_t U16(size_t offset) const { return Get<uint16_t>(offset); }
};

// Clears the header and sets its defaults: build and execute enable bytes 1,
// both activity ids all ones, byte 105 255; every payload record dropped.
void CalSeqSegment_Init(CalSeqSegment* segment);

// Returns every payload block of the segment to its pool and clears the
// slots; the header bytes stay as they are.
void CalSeqSegment_Release(CalSeqSegment* segment);

inline void swap(CalSeqSegment& a, CalSeqSegment& b) noexcept { a.swap(b); }
