#pragma once
// Packing of one RZC sweep segment (versions 2 and 3) and the opcode and
// sequence-type names the sweep logs print.
#include <cstdint>
#include <string>
#include <vector>

#include "phonelib/ftm/DataOpcodePayload.h"

struct CalSeqSegment;
struct ESCSweepRecord;
struct ftm_seq_cal_data_opcode_req;
struct cal_sweep_fbrx_gain_paths_results;
struct DataOpcodeItem;

bool PackRzcSegment(const CalSeqSegment& segment, std::vector<uint8_t>& out, uint32_t& expectedResult, std::string& error);
void GetRzcOpcodeMask(const CalSeqSegment& segment, uint16_t& sizeWord, uint64_t& opcode);
bool GenerateRzcOpcode(CalSeqSegment* segment);

// "SEQ_BLD", "SEQ_EXEC", "DATA", "POLLING" of the groups present, joined by "||".
std::string GetRzcOpcodeTypeNames(const CalSeqSegment& segment);
std::string GetEscOpcodeTypeNames(const ESCSweepRecord& record);
// Log name of a sequence type ("-" for types without one).
const char* GetSeqTypeName(uint16_t type);
