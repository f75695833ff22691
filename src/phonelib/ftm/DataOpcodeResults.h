#pragma once
// The data-opcode result list of data result action 12: walked by result
// type into the RF calibration results object.
#include <cstdint>
#include <vector>

class DataLogFileHandler;
class SweepStreamReader;
struct RfCalResults;

// Walks one result list, each result by its type; unknown types are logged
// and skipped by their size. Raises SweepStreamShortError on a short stream.
bool ParseDataOpcodeResults(DataLogFileHandler& log, RfCalResults& results, int segment, SweepStreamReader& rd,
                            std::vector<uint32_t>& identifiers);

// Result types 3 (XPT debug information) and 11 (XPT calibration data):
// itemCount entries of {uint16 data type, uint16 size, data}.
void ParseXptDebugInfo(DataLogFileHandler& log, RfCalResults& results, int segment, SweepStreamReader& rd, uint16_t itemCount);
void ParseXptCalData(DataLogFileHandler& log, RfCalResults& results, int segment, SweepStreamReader& rd, uint16_t itemCount);
// Result types 0 and 13 (Tx calibration tables): itemCount entries; the
// channel list (kept for the whole fetch) gives each channel its slot.
void ParseTxCalResults(DataLogFileHandler& log, RfCalResults& results, int segment, SweepStreamReader& rd, uint16_t itemCount,
                       std::vector<uint32_t>& channels);
