// Complex convolution: the small worked cases and numpy.convolve on long
// sequences.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

#include "CalMathReference.h"
#include "phonelib/caldata/RxIciSignal.h"

namespace {

using C = std::complex<double>;

std::vector<C> Convolve(const std::vector<C>& a, const std::vector<C>& b)
{
    std::vector<C> out(a.size() + b.size() - 1, C(99, 99));
    IciConvolve(a.data(), b.data(), a.size(), b.size(), out.data());
    return out;
}

TEST(IciConvolve, WorkedCases)
{
    EXPECT_EQ(Convolve({C(1, 0)}, {C(2, 3)}), (std::vector<C>{C(2, 3)}));
    EXPECT_EQ(Convolve({C(1, 0), C(1, 0)}, {C(1, 0), C(-1, 0)}), (std::vector<C>{C(1, 0), C(0, 0), C(-1, 0)}));
    EXPECT_EQ(Convolve({C(0, 1)}, {C(0, 1)}), (std::vector<C>{C(-1, 0)}));
    const std::vector<C> a{C(1, 2), C(3, -1), C(0, 5), C(-2, 2), C(4, 1)};
    const std::vector<C> b{C(2, 0), C(1, 1), C(-1, 3)};
    const auto out = Convolve(a, b);
    ASSERT_EQ(out.size(), 7u);
    EXPECT_EQ(out[6], a[4] * b[2]);
    EXPECT_EQ(out[0], a[0] * b[0]);
}

TEST(IciConvolve, AgreesWithNumpyConvolve)
{
    std::vector<C> a, b;
    for (int i = 0; i < 1000; ++i)
        a.emplace_back(std::sin(i * 0.37), std::cos(i * 0.11) * 0.5);
    for (int i = 0; i < 37; ++i)
        b.emplace_back(1.0 / (1 + i), std::sin(i * 1.7));
    const auto out = Convolve(a, b);
    std::vector<double> ar, ai, br, bi;
    for (const C& v : a) {
        ar.push_back(v.real());
        ai.push_back(v.imag());
    }
    for (const C& v : b) {
        br.push_back(v.real());
        bi.push_back(v.imag());
    }
    const auto ref = RunCalMathReference("convolve", {ar, ai, br, bi});
    if (!ref)
        GTEST_SKIP() << "numpy is not installed";
    ASSERT_EQ(ref->size(), 2 * out.size());
    for (size_t i = 0; i < out.size(); ++i) {
        EXPECT_NEAR(out[i].real(), (*ref)[i], 1e-9) << i;
        EXPECT_NEAR(out[i].imag(), (*ref)[out.size() + i], 1e-9) << i;
    }
}

} // namespace
