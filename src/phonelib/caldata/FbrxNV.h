#pragma once
// Byte helpers of the Tx NV generators.
#include <cstdint>
#include <vector>

// Index of the lowest set bit; 16 when none is set.
int LowestSetBitIndex(uint16_t mask);
void AppendU16LE(std::vector<uint8_t>& bytes, uint16_t value);
// The first of records 0..n-1 (1692 bytes each) whose channel lists equal
// those of record n; -1 when none does or n is 0.
int FindMatchingChannelRecord(const uint8_t* records, int n);
