#pragma once
// Segment result type 11 of an ESC sweep result stream: what a segment's
// data opcode computed on the phone, by data result action, into the
// segment's record.
#include <cstdint>
#include <vector>

class DataLogFileHandler;
class SweepStreamReader;
struct ESCSweepRecord;
struct RfCalResults;

// Parses one type-11 body (after its type byte). False ends the fetch at
// once; failAtEnd is set when the fetch is to return false after the walk.
// identifiers is kept by the caller for the whole fetch.
bool ParseEscDataResult(SweepStreamReader& rd, ESCSweepRecord& record, int segment, DataLogFileHandler& log, bool& failAtEnd,
                        std::vector<uint32_t>& identifiers);

// FBRx NV generation result (status, NV id, NV writing time) into a 7-byte
// block {uint8, uint16, uint32}; logs with the given prefix.
void ParseFbrxNvGenerationResult(SweepStreamReader& rd, uint8_t* block, int segment, DataLogFileHandler& log, const char* prefix);

// The two counters ahead of a data-opcode result list: two uint32 when
// wide, else two uint8.
void ReadRfCalCounters(SweepStreamReader& rd, RfCalResults& results, bool wide);
