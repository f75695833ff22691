#include "phonelib/caldata/RxIciSignal.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "phonelib/caldata/IciTables.h"

namespace detail_RxIciSignal {

constexpr double kPi = std::numbers::pi;

double Power(const IciComplex& c)
{
    return c.real() * c.real() + c.imag() * c.imag();
}

} // namespace detail_RxIciSignal

void IciReferenceFrame(IciComplex* out)
{
    for (size_t i = 0; i < kIciReferenceLength / 2; ++i) {
        const bool negI = ((kIciReferenceChipsI[i / 8] >> (i % 8)) & 1) != 0;
        const bool negQ = ((kIciReferenceChipsQ[i / 8] >> (i % 8)) & 1) != 0;
        out[2 * i] = IciComplex(negI ? -1.0 : 1.0, negQ ? -1.0 : 1.0);
        out[2 * i + 1] = IciComplex(0.0, 0.0);
    }
}

void IciConvolve(const IciComplex* x, const IciComplex* h, size_t n, size_t m, IciComplex* out)
{
    if (n == 0 || m == 0)
        return;
    // Split parts: the inner loop then runs over plain arrays of doubles.
    std::vector<double> xr(n), xi(n), hr(m), hi(m);
    for (size_t k = 0; k < n; ++k) {
        xr[k] = x[k].real();
        xi[k] = x[k].imag();
    }
    for (size_t k = 0; k < m; ++k) {
        hr[k] = h[k].real();
        hi[k] = h[k].imag();
    }
    for (size_t i = 0; i < n + m - 1; ++i) {
        const size_t first = i >= m - 1 ? i - (m - 1) : 0;
        const size_t last = std::min(n - 1, i);
        long double re = 0.0L;
        long double im = 0.0L;
        for (size_t k = first; k <= last; ++k) {
            const size_t j = i - k;
            re += static_cast<long double>(xr[k] * hr[j] - xi[k] * hi[j]);
            im += static_cast<long double>(xi[k] * hr[j] + xr[k] * hi[j]);
        }
        out[i] = IciComplex(static_cast<double>(re), static_cast<double>(im));
    }
}

void IciMatchedFilter(const IciComplex* in, IciComplex* out, size_t n)
{
    std::vector<IciComplex> copy(in, in + n);
    for (size_t i = 0; i < n; ++i)
        out[i] = std::conj(copy[n - 1 - i]);
}

long IciFindCorrelationPeak(const IciComplex* y, size_t a, size_t b)
{
    double best = -1.0;
    long index = -1;
    for (size_t i = 0; i + 1 < a + b; ++i) {
        const double p = detail_RxIciSignal::Power(y[i]);
        if (p > best) {
            best = p;
            index = static_cast<long>(i);
        }
    }
    return index - static_cast<long>(std::max(a, b)) + 1;
}

void IciUnwrapPhase(const double* in, double* out, size_t n)
{
    using detail_RxIciSignal::kPi;
    if (n == 0)
        return;
    out[0] = in[0];
    for (size_t i = 1; i < n; ++i) {
        double v = in[i];
        while (v - out[i - 1] > kPi)
            v -= 2.0 * kPi;
        while (v - out[i - 1] < -kPi)
            v += 2.0 * kPi;
        out[i] = v;
    }
}

void IciRemoveFrequencyOffset(IciComplex* samples, size_t n, double frequency)
{
    using detail_RxIciSignal::kPi;
    const double step = frequency * kPi / static_cast<double>(kIciChipRate);
    for (size_t k = 0; k < n; ++k) {
        const double theta = step * static_cast<double>(k + 1);
        samples[k] *= IciComplex(std::cos(theta), -std::sin(theta));
    }
}

double IciAlignAndCorrectFrequency(long lag, IciComplex* capture, size_t captureLength, const IciComplex* reference,
                                   IciComplex* aligned, size_t blocks)
{
    using detail_RxIciSignal::kPi;
    const long length = static_cast<long>(kIciReferenceLength);
    for (long k = 0; k < length; ++k) {
        long from = (k - lag) % length;
        if (from < 0)
            from += length;
        aligned[k] = reference[from];
    }
    blocks = std::min(blocks, captureLength / kIciBlock);
    if (blocks < 2)
        return 0.0;
    std::vector<double> phase(blocks), unwrapped(blocks);
    for (size_t b = 0; b < blocks; ++b) {
        IciComplex c(0.0, 0.0);
        for (size_t k = b * kIciBlock; k < (b + 1) * kIciBlock; ++k)
            c += capture[k] * std::conj(aligned[k]);
        c /= static_cast<double>(kIciBlock);
        phase[b] = std::atan2(c.imag(), c.real());
    }
    IciUnwrapPhase(phase.data(), unwrapped.data(), blocks);
    double sum = 0.0;
    for (size_t b = 0; b + 1 < blocks; ++b)
        sum += unwrapped[b + 1] - unwrapped[b];
    const double delta = sum / static_cast<double>(blocks - 1);
    const double frequency = delta * 0.5 / kPi / static_cast<double>(kIciBlock) * kIciChipRate * 2.0;
    IciRemoveFrequencyOffset(capture, captureLength, frequency);
    return frequency;
}

void IciRaisedCosineFilter(const IciComplex* input, IciComplex* output)
{
    constexpr size_t kTaps = 512;
    constexpr size_t kExtended = 2 * kIciCaptureLength;
    std::vector<IciComplex> x2(kExtended);
    std::copy(input, input + kIciCaptureLength, x2.begin());
    std::copy(input, input + kIciCaptureLength, x2.begin() + kIciCaptureLength);
    for (size_t n = 0; n < kIciCaptureLength; ++n) {
        const size_t i = n + kTaps / 2;
        const size_t first = i >= kTaps - 1 ? i - (kTaps - 1) : 0;
        const size_t last = std::min(i, kExtended - 1);
        IciComplex y(0.0, 0.0);
        for (size_t k = first; k <= last; ++k)
            y += x2[k] * kIciPulseTaps[i - k];
        output[n] = y;
    }
}

void IciRemoveDc(IciComplex* samples, size_t n)
{
    if (n == 0)
        return;
    IciComplex mean(0.0, 0.0);
    for (size_t k = 0; k < n; ++k)
        mean += samples[k];
    mean /= static_cast<double>(n);
    for (size_t k = 0; k < n; ++k)
        samples[k] -= mean;
}

double IciRlsEqualizer(const IciComplex* x, const IciComplex* d, IciComplex* w, size_t n, size_t length,
                       double lambda)
{
    if (n == 0 || length < 2 * n)
        return 0.0;
    const size_t centre = (n + 1) / 2 - 1;
    std::fill(w, w + n, IciComplex(0.0, 0.0));
    w[centre] = 1.0;
    std::vector<IciComplex> p(n * n, IciComplex(0.0, 0.0));
    for (size_t i = 0; i < n; ++i)
        p[i * n + i] = 1.0;
    std::vector<IciComplex> errors(length - n, IciComplex(0.0, 0.0));
    std::vector<IciComplex> xn(n), pix(n), xp(n), gain(n);
    size_t count = 0;
    for (size_t t = n - 1; t + n <= length - 1; ++t) {
        for (size_t i = 0; i < n; ++i)
            xn[i] = x[t - i];
        const IciComplex desired = d[t - n + 1 + centre];
        // pi = P conj(x); D = lambda + x^T pi
        IciComplex denominator(lambda, 0.0);
        for (size_t r = 0; r < n; ++r) {
            IciComplex s(0.0, 0.0);
            for (size_t c = 0; c < n; ++c)
                s += p[r * n + c] * std::conj(xn[c]);
            pix[r] = s;
            denominator += xn[r] * s;
        }
        // x^T P
        for (size_t c = 0; c < n; ++c) {
            IciComplex s(0.0, 0.0);
            for (size_t r = 0; r < n; ++r)
                s += xn[r] * p[r * n + c];
            xp[c] = s;
        }
        for (size_t r = 0; r < n; ++r)
            for (size_t c = 0; c < n; ++c)
                p[r * n + c] = (p[r * n + c] - pix[r] * xp[c] / denominator) / lambda;
        for (size_t r = 0; r < n; ++r) {
            IciComplex s(0.0, 0.0);
            for (size_t c = 0; c < n; ++c)
                s += p[r * n + c] * std::conj(xn[c]);
            gain[r] = s;
        }
        IciComplex y(0.0, 0.0);
        for (size_t i = 0; i < n; ++i)
            y += w[i] * xn[i];
        const IciComplex e = desired - y;
        for (size_t i = 0; i < n; ++i)
            w[i] += gain[i] * e;
        errors[count++] = e;
    }
    const size_t tail = std::min<size_t>(1024, errors.size());
    double residual = 0.0;
    for (size_t i = errors.size() - tail; i < errors.size(); ++i)
        residual += detail_RxIciSignal::Power(errors[i]);
    residual /= static_cast<double>(tail);
    double signal = 0.0;
    for (size_t i = 0; i < length; ++i)
        signal += detail_RxIciSignal::Power(d[i]);
    signal /= static_cast<double>(length - 1);
    return 10.0 * std::log10(signal) - 10.0 * std::log10(residual);
}

void IciQuantizeTaps(const IciComplex* w, const IciComplex* x, int32_t* integerTaps, size_t n)
{
    if (n == 0)
        return;
    double largest = 0.0;
    for (size_t j = 0; j < n; ++j)
        largest = std::max({largest, std::fabs(w[j].real()), std::fabs(w[j].imag())});
    std::vector<IciComplex> scaled(n, IciComplex(0.0, 0.0));
    if (largest > 0.0)
        for (size_t j = 0; j < n; ++j)
            scaled[j] = 511.0 * w[j] / largest;
    std::vector<IciComplex> filtered(kIciCaptureLength + n - 1);
    IciConvolve(x, scaled.data(), kIciCaptureLength, n, filtered.data());
    const size_t start = (n + 1) / 2 - 1;
    double out = 0.0;
    double in = 0.0;
    for (size_t i = 0; i + 1 < kIciCaptureLength; ++i) {
        out += detail_RxIciSignal::Power(filtered[start + i]);
        in += detail_RxIciSignal::Power(x[i]);
    }
    const double gain = in > 0.0 ? std::sqrt(out / in) : 0.0;
    // A filter without gain (all taps zero, or a silent capture) has no
    // exponent to speak of: taps and exponent 0.
    int32_t exponent = 0;
    double scale = 0.0;
    if (gain > 0.0 && std::isfinite(gain)) {
        exponent = static_cast<int32_t>(std::trunc(std::log(gain) / std::log(2.0)));
        scale = std::pow(2.0, exponent) / gain;
    }
    for (size_t j = 0; j < n; ++j) {
        integerTaps[2 * j] = static_cast<int32_t>(std::trunc(scale * scaled[j].real() + 0.5));
        integerTaps[2 * j + 1] = static_cast<int32_t>(std::trunc(scale * scaled[j].imag() + 0.5));
    }
    integerTaps[2 * n] = exponent;
    integerTaps[2 * n + 1] = 0;
}

void IciPackRegisters(const int32_t* integerTaps, int32_t* words, int32_t exponent, size_t n)
{
    std::fill(words, words + 17, 0);
    words[16] = 5 * exponent - 24;
    n = std::min<size_t>(n, 16);
    auto field = [](int32_t v) -> int32_t {
        if (v < -512 || v > 511)
            return 0;
        return v < 0 ? v + 1024 : v;
    };
    for (size_t k = 0; 2 * k < n; ++k) {
        const bool second = 2 * k + 1 < n;
        words[k] = field(integerTaps[4 * k]) + (second ? field(integerTaps[4 * k + 2]) * 65536 : 0);
        words[8 + k] = field(integerTaps[4 * k + 1]) + (second ? field(integerTaps[4 * k + 3]) * 65536 : 0);
    }
}
