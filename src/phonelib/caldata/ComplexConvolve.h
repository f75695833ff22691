#pragma once
// Full linear convolution of two complex sequences: n + m - 1 outputs.
#include <complex>
#include <cstddef>

void ComplexConvolve(const std::complex<double>* a, const std::complex<double>* b, size_t n, size_t m,
                     std::complex<double>* out);
