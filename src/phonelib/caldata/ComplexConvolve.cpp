// Split real and imaginary parts, sums in extended precision, four products
// per inner step (the Rx ICI buffers hold tens of thousands of samples).
#include "phonelib/caldata/ComplexConvolve.h"

#include <algorithm>
#include <vector>

void ComplexConvolve(const std::complex<double>* a, const std::complex<double>* b, size_t n, size_t m,
                     std::complex<double>* out)
{
    if (a == nullptr || b == nullptr || out == nullptr || n == 0 || m == 0)
        return;
    std::vector<double> ar(n), ai(n), br(m), bi(m);
    for (size_t k = 0; k < n; ++k) {
        ar[k] = a[k].real();
        ai[k] = a[k].imag();
    }
    for (size_t k = 0; k < m; ++k) {
        br[k] = b[k].real();
        bi[k] = b[k].imag();
    }
    for (size_t i = 0; i + 1 < n + m; ++i) {
        const size_t first = i + 1 >= m ? i + 1 - m : 0;
        const size_t last = std::min(n - 1, i);
        long double re = 0.0L;
        long double im = 0.0L;
        size_t k = first;
        for (; k + 3 <= last; k += 4)
            for (size_t u = 0; u < 4; ++u) {
                const size_t j = i - (k + u);
                re += static_cast<long double>(ar[k + u]) * br[j] - static_cast<long double>(ai[k + u]) * bi[j];
                im += static_cast<long double>(ai[k + u]) * br[j] + static_cast<long double>(ar[k + u]) * bi[j];
            }
        for (; k <= last; ++k) {
            const size_t j = i - k;
            re += static_cast<long double>(ar[k]) * br[j] - static_cast<long double>(ai[k]) * bi[j];
            im += static_cast<long double>(ai[k]) * br[j] + static_cast<long double>(ar[k]) * bi[j];
        }
        out[i] = {static_cast<double>(re), static_cast<double>(im)};
    }
}
