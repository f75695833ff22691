#pragma once
// Typed access to the byte-packed, little-endian records of the calibration
// computations (unaligned reads and writes at fixed offsets), and the
// interpolation of a curve at a point.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "phonelib/caldata/TRUX_2DVECTOR.h"
#include "phonelib/ftm/TRUX_CalDataManager_Exception.h"

namespace cal_record_bytes {

template <typename T>
T Read(const uint8_t* p, size_t offset)
{
    T v;
    std::memcpy(&v, p + offset, sizeof(T));
    return v;
}

template <typename T>
void Write(uint8_t* p, size_t offset, T value)
{
    std::memcpy(p + offset, &value, sizeof(T));
}

template <typename T>
void Write(std::vector<uint8_t>& b, size_t offset, T value)
{
    std::memcpy(b.data() + offset, &value, sizeof(T));
}

// The 2-D interpolation of y over x at a point; errors leave as the
// interpolation raises them.
inline double Interpolate(const TRUX_NamedDoubleVector& x, const TRUX_NamedDoubleVector& y, double at)
{
    return TRUX_2DVECTOR<double, double>(&x, &y).Interpolate(at);
}

inline int32_t InterpolateInt(const TRUX_NamedDoubleVector& x, const TRUX_NamedDoubleVector& y, double at)
{
    return TRUX_2DVECTOR<double, double>(&x, &y).InterpolateInt(at);
}

} // namespace cal_record_bytes
