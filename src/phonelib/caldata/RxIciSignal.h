#pragma once
// Signal processing of the Rx ICI calibration: correlation of a baseband
// capture against the known reference frame, alignment, frequency and DC
// correction, an RLS estimate of the compensation filter and the
// quantisation of its taps into register words. Pure computations on caller
// buffers; scratch memory is released before each routine returns.
#include <complex>
#include <cstddef>
#include <cstdint>

using IciComplex = std::complex<double>;

constexpr size_t kIciChipRate = 3840000;
constexpr size_t kIciBlock = 512;
constexpr size_t kIciCaptureLength = 12800;
constexpr size_t kIciReferenceLength = 76800;

// The reference frame: chip i at sample 2i, odd samples 0.
void IciReferenceFrame(IciComplex* out);
// Full linear convolution: out[i] = sum x[k] * h[i - k], i < n + m - 1.
void IciConvolve(const IciComplex* x, const IciComplex* h, size_t n, size_t m, IciComplex* out);
void IciMatchedFilter(const IciComplex* in, IciComplex* out, size_t n);
// The lag of the first largest correlation output.
long IciFindCorrelationPeak(const IciComplex* y, size_t a, size_t b);
// Aligns the reference to the capture by the lag, estimates the frequency
// offset over the given number of 512-sample blocks, removes it from the
// capture; returns the offset in Hz.
double IciAlignAndCorrectFrequency(long lag, IciComplex* capture, size_t captureLength, const IciComplex* reference,
                                   IciComplex* aligned, size_t blocks);
void IciUnwrapPhase(const double* in, double* out, size_t n);
void IciRemoveFrequencyOffset(IciComplex* samples, size_t n, double frequency);
void IciRaisedCosineFilter(const IciComplex* input, IciComplex* output);
void IciRemoveDc(IciComplex* samples, size_t n);
// Fits n taps mapping x onto d; returns the signal-to-residual ratio in dB.
double IciRlsEqualizer(const IciComplex* x, const IciComplex* d, IciComplex* w, size_t n, size_t length,
                       double lambda);
// Integer taps (n pairs) and, as pair n, the gain exponent.
void IciQuantizeTaps(const IciComplex* w, const IciComplex* x, int32_t* integerTaps, size_t n);
// 17 register words: 0-7 real parts, 8-15 imaginary parts, 16 the exponent.
void IciPackRegisters(const int32_t* integerTaps, int32_t* words, int32_t exponent, size_t n);
