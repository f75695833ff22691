#pragma once
// The DATA opcode payload of a sweep segment: a 10-byte head, then action
// blocks, each led by its uint32 action id. An ESC record carries any run of
// them in a fixed order (by the presence bytes of its data area); an RZC
// data request carries at most one. The typed-item block and the FBRx gain
// results list are shared by both forms.
#include <cstdint>
#include <string>
#include <vector>

struct ESCSweepRecord;
struct ftm_seq_cal_data_opcode_req;
struct cal_sweep_fbrx_gain_paths_results;
struct DataOpcodeItem;

// Data action ids, in the order an ESC payload carries them.
enum DataActionId : uint32_t {
    DATA_ACT_SWITCH = 1,
    DATA_ACT_SWITCH2 = 512,
    DATA_ACT_FBRX_RESULTS = 2048,
    DATA_ACT_TABLE = 2,
    DATA_ACT_MLINE = 4,
    DATA_ACT_DPD = 16,
    DATA_ACT_XPT = 32,
    DATA_ACT_MLINE_RESULT = 64,
    DATA_ACT_CHANNEL_OFFSET = 8,
    DATA_ACT_PIN_CAL = 256,
    DATA_ACT_PIN_CAL_FLAGS = 1024,
    DATA_ACT_CHAR = 128,
    DATA_ACT_CAL_FLAGS = 4096,
    DATA_ACT_BANDWIDTHS = 262144,
    DATA_ACT_QUAD = 8192,
    DATA_ACT_ALIGNMENT = 16384,
    DATA_ACT_FLAG = 32768,
    DATA_ACT_LIST = 65536,
    DATA_ACT_TYPED_ITEMS = 131072,
};

// The ESC data payload of a record: appends the head and every action block
// whose presence byte is set; expected is the payload's own result count
// (without the 3 of the segment result header), lastAction the id of the
// last block written (all ones when none). False (with the reason, nothing
// appended) for a block this build cannot send.
bool PackEscDataOpcode(const ESCSweepRecord& record, std::vector<uint8_t>& out, uint32_t& expected, uint32_t& lastAction,
                       std::string& error);

// The RZC data payload of a data request. fbrxGainPaths: the request's FBRx
// gain results (null: none); items: its typed items.
bool PackRzcDataOpcode(const ftm_seq_cal_data_opcode_req& request, const cal_sweep_fbrx_gain_paths_results* fbrxGainPaths,
                       const std::vector<DataOpcodeItem>& items, std::vector<uint8_t>& out, uint32_t& expected, std::string& error);

// The typed-item block: uint16 item count, then per item uint16 type,
// uint16 body length and the body. False (nothing appended) for an item
// that does not fit its own layout.
bool PackTypedItemBlock(const std::vector<DataOpcodeItem>& items, std::vector<uint8_t>& out, std::string& error);
