#pragma once
// zlib inflate into a byte vector: an empty vector is first sized to
// 3,000,000 bytes (a non-empty one bounds the output by its size); on
// success the vector is cut to the inflated length. Returns the zlib status
// (0 success); on failure the vector holds no valid data.
#include <cstddef>
#include <cstdint>
#include <vector>

int InflateToByteVector(std::vector<uint8_t>& out, const uint8_t* source, size_t sourceLength);
