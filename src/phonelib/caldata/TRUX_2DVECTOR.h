#pragma once
// A curve made of two caller-owned named vectors (X and Y): linear
// interpolation between the neighbours by X value, whatever the order of the
// points, and linear extrapolation from the two extreme points. The sloped
// form (Interpolate with a slope count) extrapolates from the first and last
// points with the mean slope of that many end segments, in single precision;
// its failures are thrown as heap objects (by pointer) like the store's.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "phonelib/caldata/TRUX_NamedVector.h"
#include "phonelib/ftm/TRUX_CalDataManager_Exception.h"

template <typename XT = double, typename YT = double>
class TRUX_2DVECTOR {
public:
    TRUX_2DVECTOR(const TRUX_NamedVector<XT>* x, const TRUX_NamedVector<YT>* y) : m_x(x), m_y(y) {}

    double MaxX() const { return Count() == 0 ? 0.0 : X(IndexOfMaxX()); }
    double MinX() const { return Count() == 0 ? 0.0 : X(IndexOfMinX()); }
    size_t IndexOfMaxX() const { return IndexOfExtreme(true); }
    size_t IndexOfMinX() const { return IndexOfExtreme(false); }
    double SecondMaxX() const { return X(IndexOfSecond(true)); }
    double SecondMinX() const { return X(IndexOfSecond(false)); }
    size_t IndexOfSecondMaxX() const { return IndexOfSecond(true); }
    size_t IndexOfSecondMinX() const { return IndexOfSecond(false); }

    double Interpolate(double x) const
    {
        Check();
        const size_t n = Count();
        if (n == 1)
            return Y(0);
        if (x > MaxX())
            return Extrapolate(x, IndexOfMaxX(), IndexOfSecondMaxX());
        if (x < MinX())
            return Extrapolate(x, IndexOfMinX(), IndexOfSecondMinX());
        for (size_t i = 0; i < n; ++i)
            if (X(i) == x)
                return Y(i);
        constexpr double kFar = 9999999.0;
        double lo = X(0) < x ? X(0) : -kFar;
        double hi = X(0) > x ? X(0) : kFar;
        bool haveLo = X(0) < x;
        bool haveHi = X(0) > x;
        size_t iLo = 0;
        size_t iHi = 0;
        for (size_t i = 0; i < n; ++i) {
            const double xi = X(i);
            if (xi < x && xi > lo) {
                lo = xi;
                iLo = i;
                haveLo = true;
            }
            if (xi > x && xi < hi) {
                hi = xi;
                iHi = i;
                haveHi = true;
            }
        }
        if (!haveLo || !haveHi)
            throw new TRUX_CalDataManager_Exception("During interpolation on %s and %s vectors, no data has been found",
                                                m_x->name.c_str(), m_y->name.c_str());
        return Y(iLo) + (Y(iHi) - Y(iLo)) / (X(iHi) - X(iLo)) * (x - X(iLo));
    }

    // Y at x; outside [x0, xL] the mean slope of the n end segments (0 when
    // n <= 0) continues the curve from the first or last point. A neighbour
    // missing on one side gives 0.
    float Interpolate(float x, int n) const
    {
        if (m_x == nullptr)
            throw new TRUX_CalDataManager_Exception("TRUX_2DVECTOR: X vector is not specified");
        if (m_y == nullptr)
            throw new TRUX_CalDataManager_Exception("TRUX_2DVECTOR: Y vector is not specified");
        if (m_x->values.size() != m_y->values.size())
            throw new TRUX_CalDataManager_Exception(
                "TRUX_2DVECTOR: Vectors %s and %s cannot be combined because they have a different number of "
                "elements (%d & %d)",
                m_x->name.c_str(), m_y->name.c_str(), static_cast<int>(m_x->values.size()),
                static_cast<int>(m_y->values.size()));
        const size_t count = Count();
        if (count == 1)
            return static_cast<float>(Y(0));
        if (count == 0)
            throw new TRUX_CalDataManager_Exception("During interpolation on %s and %s vectors, no data has been found",
                                                m_x->name.c_str(), m_y->name.c_str());
        const size_t last = count - 1;
        // More segments than the curve has are not averaged over.
        const int segments = std::min<long long>(n, static_cast<long long>(last));
        double low = 0.0;
        double high = 0.0;
        for (int i = 0; i < segments; ++i) {
            const size_t a = static_cast<size_t>(i);
            const size_t b = last - static_cast<size_t>(i);
            low += ((Y(a) - Y(a + 1)) / (X(a) - X(a + 1)) - low) / (i + 1);
            high += ((Y(b) - Y(b - 1)) / (X(b) - X(b - 1)) - high) / (i + 1);
        }
        if (x > X(last))
            return static_cast<float>(high * (x - X(last)) + Y(last));
        if (x < X(0))
            return static_cast<float>(low * (x - X(0)) + Y(0));
        for (size_t i = 0; i < count; ++i)
            if (X(i) == x)
                return static_cast<float>(Y(i));
        constexpr float kFar = 9999999.0f;
        float lower = X(0) < x ? static_cast<float>(X(0)) : -kFar;
        float upper = X(0) > x ? static_cast<float>(X(0)) : kFar;
        bool haveLower = X(0) < x;
        bool haveUpper = X(0) > x;
        size_t iLower = 0;
        size_t iUpper = 0;
        for (size_t k = 0; k < count; ++k) {
            const auto xk = static_cast<float>(X(k));
            if (x < xk && xk < upper) {
                upper = xk;
                iUpper = k;
                haveUpper = true;
            }
            if (lower < xk && xk < x) {
                lower = xk;
                iLower = k;
                haveLower = true;
            }
        }
        if (!haveUpper) {
            if (haveLower)
                return 0.0f;
            throw new TRUX_CalDataManager_Exception("During interpolation on %s and %s vectors, no data has been found",
                                                m_x->name.c_str(), m_y->name.c_str());
        }
        if (!haveLower)
            return 0.0f;
        const auto dy = static_cast<float>(Y(iUpper) - Y(iLower));
        const auto dx = static_cast<float>(X(iUpper) - X(iLower));
        return static_cast<float>(static_cast<double>(dy) / dx * (x - X(iLower)) + Y(iLower));
    }

    // Appends Interpolate(x, n) for every x of xs, in order.
    template <typename QT>
    void InterpolateVector(const TRUX_NamedVector<QT>& xs, std::vector<float>& out, int n) const
    {
        for (const QT x : xs.values)
            out.push_back(Interpolate(static_cast<float>(x), n));
    }

    // The interpolated value truncated toward zero (the second argument is
    // not used).
    int32_t InterpolateInt(double x, int = 0) const
    {
        const double v = Interpolate(x);
        if (!(v > static_cast<double>(std::numeric_limits<int32_t>::min()) - 1.0 &&
              v < static_cast<double>(std::numeric_limits<int32_t>::max()) + 1.0))
            throw new TRUX_CalDataManager_Exception("TRUX_2DVECTOR: interpolated value %g is outside the integer range", v);
        return static_cast<int32_t>(v);
    }

    // InterpolateInt clamped into [min(c, d), max(c, d)].
    int32_t InterpolateClamped(double x, int32_t c, int32_t d) const
    {
        const int32_t v = InterpolateInt(x);
        const int32_t lo = c < d ? c : d;
        const int32_t hi = c < d ? d : c;
        return v < lo ? lo : (v > hi ? hi : v);
    }

private:
    size_t Count() const { return m_x == nullptr ? 0 : m_x->values.size(); }
    double X(size_t i) const { return static_cast<double>(m_x->values[i]); }
    double Y(size_t i) const { return static_cast<double>(m_y->values[i]); }

    void Check() const
    {
        if (m_x == nullptr)
            throw new TRUX_CalDataManager_Exception("TRUX_2DVECTOR: X vector is not specified");
        const size_t ny = m_y == nullptr ? 0 : m_y->values.size();
        if (m_y != nullptr && ny == 0 && m_x->values.empty())
            throw new TRUX_CalDataManager_Exception("During interpolation on %s and %s vectors, no data has been found",
                                                m_x->name.c_str(), m_y->name.c_str());
        if (m_y == nullptr || m_x->values.size() != ny)
            throw new TRUX_CalDataManager_Exception(
                "TRUX_2DVECTOR: Vectors %s and %s cannot be combined because they have a different number of "
                "elements (%d & %d)",
                m_x->name.c_str(), m_y == nullptr ? "" : m_y->name.c_str(), static_cast<int>(m_x->values.size()),
                static_cast<int>(ny));
    }

    size_t IndexOfExtreme(bool max) const
    {
        size_t best = 0;
        for (size_t i = 1; i < Count(); ++i)
            if (max ? X(i) > X(best) : X(i) < X(best))
                best = i;
        return best;
    }

    size_t IndexOfSecond(bool max) const
    {
        const size_t n = Count();
        if (n < 2)
            return 0;
        const double extreme = X(IndexOfExtreme(max));
        size_t best = X(0) == extreme ? 1 : 0;
        for (size_t i = 0; i < n; ++i) {
            const double xi = X(i);
            if (max ? (xi < extreme && xi > X(best)) : (xi > extreme && xi < X(best)))
                best = i;
        }
        return best;
    }

    // Through the extreme point and the next one; equal X values give the
    // extreme point's Y instead of dividing by zero.
    double Extrapolate(double x, size_t i1, size_t i2) const
    {
        const double dx = X(i2) - X(i1);
        if (dx == 0.0)
            return Y(i1);
        return (x - X(i1)) * ((Y(i2) - Y(i1)) / dx) + Y(i1);
    }

    const TRUX_NamedVector<XT>* m_x;
    const TRUX_NamedVector<YT>* m_y;
};
