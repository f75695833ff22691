#pragma once
// Packing of one RZC sweep segment (versions 2 and 3) and the opcode and
// sequence-type names the sweep logs print.
#include <cstdint>
#include <string>
#include <vector>

struct CalSeqSegment;
struct ESCSweepRecord;
struct ftm_seq_cal_data_opcode_req;
struct cal_sweep_fbrx_gain_paths_results;
struct DataOpcodeItem;

bool PackRzcSegment(const CalSeqSegment& segment, std::vector<uint8_t>& out, uint32_t& expectedResult, std::string& error);
// fbrxGainPaths: the request's FBRx gain results (null: none); items: its
// typed items.
bool PackRzcDataOpcode(const ftm_seq_cal_data_opcode_req& request, const cal_sweep_fbrx_gain_paths_results* fbrxGainPaths,
                       const std::vector<DataOpcodeItem>& items, std::vector<uint8_t>& out, uint32_t& expected, std::string& error);
// The typed-item block: uint16 item count, then per item uint16 type,
// uint16 body length and the body. False (nothing appended) for an item
// type this build does not send.
bool PackTypedItemBlock(const std::vector<DataOpcodeItem>& items, std::vector<uint8_t>& out, std::string& error);
void GetRzcOpcodeMask(const CalSeqSegment& segment, uint16_t& sizeWord, uint64_t& opcode);
bool GenerateRzcOpcode(CalSeqSegment* segment);

// "SEQ_BLD", "SEQ_EXEC", "DATA", "POLLING" of the groups present, joined by "||".
std::string GetRzcOpcodeTypeNames(const CalSeqSegment& segment);
std::string GetEscOpcodeTypeNames(const ESCSweepRecord& record);
// Log name of a sequence type ("-" for types without one).
const char* GetSeqTypeName(uint16_t type);
