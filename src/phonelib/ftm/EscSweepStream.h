#pragma once
// The segment walk of an ESC sweep result stream: one result block per
// record whose expect-results flag is 1, in record order. Raises
// SweepStreamShortError when the stream ends inside a block.
#include <cstdint>
#include <vector>

class DataLogFileHandler;
struct ESCSweepRecord;

bool WalkEscSweepStream(const std::vector<uint8_t>& stream, ESCSweepRecord* records, uint32_t count, uint16_t* errorSegment,
                        DataLogFileHandler& log);
