// The spline fit is solved as one dense least-squares problem (Householder
// QR in double precision over the B-spline design matrix), which gives the
// same fitted values as a band-wise sequential scheme.
#include "phonelib/caldata/SplineSmoothing.h"

#include <algorithm>
#include <cmath>

namespace detail_SplineSmoothing {

// The four non-zero cubic basis values at x on the knot interval whose lower
// knot is ext[j] (ext is the clamped extension of the knots).
void BasisValues(const std::vector<double>& ext, size_t j, double x, double basis[4])
{
    double left[4] = {0, 0, 0, 0};
    double right[4] = {0, 0, 0, 0};
    basis[0] = 1.0;
    for (int d = 1; d <= 3; ++d) {
        left[d] = x - ext[j + 1 - static_cast<size_t>(d)];
        right[d] = ext[j + static_cast<size_t>(d)] - x;
        double saved = 0.0;
        for (int r = 0; r < d; ++r) {
            const double denominator = right[r + 1] + left[d - r];
            const double t = denominator == 0.0 ? 0.0 : basis[r] / denominator;
            basis[r] = saved + right[r + 1] * t;
            saved = left[d - r] * t;
        }
        basis[d] = saved;
    }
}

template <typename XT>
void FitSpline(const XT* xs, float* y, int n, const std::vector<float>& knots, int m)
{
    if (n <= 0 || m < 1 || knots.size() < static_cast<size_t>(m) + 1)
        return;
    // Clamped extension: t0 three times, t1..tm, tm twice more.
    std::vector<double> ext;
    ext.reserve(static_cast<size_t>(m) + 5);
    ext.insert(ext.end(), 3, knots[0]);
    for (int l = 1; l <= m; ++l)
        ext.push_back(knots[static_cast<size_t>(l)]);
    ext.insert(ext.end(), 2, knots[static_cast<size_t>(m)]);

    const size_t coefficients = static_cast<size_t>(m) + 3;
    const size_t columns = coefficients + 1;
    const auto rows = static_cast<size_t>(n);
    std::vector<double> a(rows * columns, 0.0);
    std::vector<size_t> intervalOf(rows);
    std::vector<double> basis(rows * 4);
    size_t p = 0;
    for (size_t l = 0; l < static_cast<size_t>(m); ++l) {
        const bool lastInterval = l + 1 == static_cast<size_t>(m);
        while (p < rows && (lastInterval || static_cast<double>(static_cast<float>(xs[p])) <= knots[l + 1])) {
            double b[4];
            BasisValues(ext, l + 2, static_cast<double>(static_cast<float>(xs[p])), b);
            for (size_t k = 0; k < 4; ++k) {
                basis[p * 4 + k] = b[k];
                a[p * columns + l + k] = b[k];
            }
            a[p * columns + coefficients] = y[p];
            intervalOf[p] = l;
            ++p;
        }
    }
    // Householder QR of the augmented matrix.
    const size_t steps = std::min(coefficients, rows);
    for (size_t i = 0; i < steps; ++i) {
        double s = 0.0;
        for (size_t k = i; k < rows; ++k)
            s += a[k * columns + i] * a[k * columns + i];
        s = std::sqrt(s);
        if (s == 0.0)
            continue;
        const double pivot = a[i * columns + i];
        const double alpha = pivot >= 0.0 ? -s : s;
        const double w = 2.0 / (s * s + alpha * alpha - 2.0 * alpha * pivot);
        a[i * columns + i] = pivot - alpha;
        for (size_t c = i + 1; c < columns; ++c) {
            double dot = 0.0;
            for (size_t k = i; k < rows; ++k)
                dot += a[k * columns + i] * a[k * columns + c];
            dot *= w;
            for (size_t k = i; k < rows; ++k)
                a[k * columns + c] -= dot * a[k * columns + i];
        }
        a[i * columns + i] = alpha;
        for (size_t k = i + 1; k < rows; ++k)
            a[k * columns + i] = 0.0;
    }
    std::vector<double> c(coefficients, 0.0);
    for (size_t k = steps; k-- > 0;) {
        double numerator = a[k * columns + coefficients];
        for (size_t j = k + 1; j < coefficients; ++j)
            numerator -= a[k * columns + j] * c[j];
        const double diagonal = a[k * columns + k];
        c[k] = diagonal == 0.0 ? numerator : numerator / diagonal;
    }
    for (size_t q = 0; q < p; ++q) {
        const size_t l = intervalOf[q];
        double v = 0.0;
        for (size_t k = 0; k < 4; ++k)
            v += basis[q * 4 + k] * c[l + k];
        y[q] = static_cast<float>(v);
    }
}

template <typename XT>
int AdaptiveKnots(const XT* x, const float* y, std::vector<float>& knots, int n, float threshold, bool integer)
{
    if (n <= 0)
        return 0;
    knots.push_back(static_cast<float>(x[0]));
    float reference = y[0];
    int m = 1;
    for (int i = 0; i + 1 < n; ++i) {
        if (y[i] - reference > threshold) {
            if (integer)
                knots.push_back(static_cast<float>((static_cast<long long>(x[i]) + static_cast<long long>(x[i + 1])) / 2));
            else
                knots.push_back((static_cast<float>(x[i]) + static_cast<float>(x[i + 1])) / 2.0f);
            reference = (y[i] + y[i + 1]) / 2.0f;
            ++m;
        }
    }
    knots.push_back(static_cast<float>(x[n - 1]));
    return m;
}

} // namespace detail_SplineSmoothing

void HouseholderTriangularize(float* matrix, int rows, int columns)
{
    if (matrix == nullptr || rows <= 0 || columns <= 0)
        return;
    const auto r = static_cast<size_t>(rows);
    const auto cols = static_cast<size_t>(columns);
    // Columns past the last row have no sub-diagonal to clear: reflecting
    // the single last row there would only flip its sign (and with it the
    // right-hand side of a square normal-equation system).
    for (size_t i = 0; i < std::min(cols, r); ++i) {
        const size_t p = i;
        double s = 0.0;
        for (size_t k = p; k < r; ++k)
            s += static_cast<double>(matrix[k * cols + i]) * matrix[k * cols + i];
        s = std::sqrt(s);
        const double pivot = matrix[p * cols + i];
        const double alpha = pivot >= 0.0 ? -s : s;
        if (alpha == 0.0)
            continue;
        const double w = 2.0 / (s * s + alpha * alpha - 2.0 * alpha * pivot);
        std::vector<double> v(r - p);
        v[0] = pivot - alpha;
        for (size_t k = p + 1; k < r; ++k)
            v[k - p] = matrix[k * cols + i];
        for (size_t c = i; c < cols; ++c) {
            double dot = 0.0;
            for (size_t k = p; k < r; ++k)
                dot += v[k - p] * matrix[k * cols + c];
            dot *= w;
            for (size_t k = p; k < r; ++k)
                matrix[k * cols + c] = static_cast<float>(matrix[k * cols + c] - dot * v[k - p]);
        }
    }
}

void FitCubicPolynomial(const float* x, float* y, int n)
{
    if (x == nullptr || y == nullptr || n <= 0)
        return;
    float s[7] = {};
    float t[4] = {};
    for (int i = 0; i < n; ++i)
        for (int k = 0; k < 7; ++k) {
            const double power = std::pow(static_cast<double>(x[i]), k);
            s[k] += static_cast<float>(power);
            if (k < 4)
                t[k] += static_cast<float>(y[i] * power);
        }
    float matrix[4 * 5];
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j)
            matrix[i * 5 + j] = s[i + j];
        matrix[i * 5 + 4] = t[i];
    }
    HouseholderTriangularize(matrix, 4, 5);
    double c[4] = {};
    for (int k = 3; k >= 0; --k) {
        double numerator = matrix[k * 5 + 4];
        for (int j = k + 1; j < 4; ++j)
            numerator -= static_cast<double>(matrix[k * 5 + j]) * c[j];
        c[k] = numerator / matrix[k * 5 + k];
    }
    for (int i = 0; i < n; ++i) {
        const double xi = x[i];
        y[i] = static_cast<float>(c[0] + c[1] * xi + c[2] * xi * xi + c[3] * xi * xi * xi);
    }
}

void FitCubicSpline(const float* x, float* y, int n, const std::vector<float>& knots, int m)
{
    if (m == 1) {
        FitCubicPolynomial(x, y, n);
        return;
    }
    detail_SplineSmoothing::FitSpline(x, y, n, knots, m);
}

void FitCubicSplineIntX(const int32_t* x, float* y, int n, const std::vector<float>& knots, int m)
{
    if (m <= 1)
        return;
    detail_SplineSmoothing::FitSpline(x, y, n, knots, m);
}

int SelectAdaptiveKnots(const float* x, const float* y, std::vector<float>& knots, int n, float threshold)
{
    return detail_SplineSmoothing::AdaptiveKnots(x, y, knots, n, threshold, false);
}

int SelectAdaptiveKnotsIntX(const int32_t* x, const float* y, std::vector<float>& knots, int n, float threshold)
{
    return detail_SplineSmoothing::AdaptiveKnots(x, y, knots, n, threshold, true);
}

int SelectUniformKnots(const std::vector<float>& x, std::vector<float>& knots, float step)
{
    if (x.empty())
        return 0;
    const float lo = *std::min_element(x.begin(), x.end());
    const float hi = *std::max_element(x.begin(), x.end());
    int m = 0;
    // A non-positive step would never end: only the end knot is taken.
    if (step > 0.0f)
        for (float k = lo + step; hi > k; k += step) {
            knots.push_back(k);
            ++m;
        }
    knots.push_back(hi);
    return m;
}

void SmoothCurve(SmoothingRequest request)
{
    if (request.output == nullptr)
        return;
    const auto n = static_cast<int>(std::min(request.abscissae.size(), request.values.size()));
    std::vector<float> knots;
    const int m = request.uniform != 0
                      ? SelectUniformKnots(request.abscissae, knots, request.knotParameter)
                      : SelectAdaptiveKnots(request.abscissae.data(), request.values.data(), knots, n,
                                            request.knotParameter);
    *request.output = request.values;
    FitCubicSpline(request.abscissae.data(), request.output->data(), n, knots, m);
}

void TrimAmPmRecords(std::vector<AmPmRecord>& records, double threshold)
{
    if (records.size() < 2)
        return;
    if (records.back().key > records.front().key) {
        const auto found = std::find_if(records.begin(), records.end(),
                                        [threshold](const AmPmRecord& r) { return r.first >= threshold; });
        const auto index = found - records.begin();
        if (found == records.end() || index <= 1)
            return;
        records.erase(records.begin(), records.begin() + (index - 1));
        return;
    }
    const auto found = std::find_if(records.rbegin(), records.rend(),
                                    [threshold](const AmPmRecord& r) { return r.first >= threshold; });
    if (found == records.rend())
        return;
    const auto index = static_cast<size_t>(records.rend() - found) - 1;
    if (index + 2 >= records.size())
        return;
    records.erase(records.begin() + static_cast<std::ptrdiff_t>(index + 2), records.end());
}

void SmoothAmPmRecords(const std::vector<AmPmRecord>& working, std::vector<AmPmRecord>& result, double threshold)
{
    result = working;
    if (working.empty())
        return;
    std::vector<int32_t> keys;
    std::vector<float> first;
    std::vector<float> second;
    for (const AmPmRecord& r : working) {
        keys.push_back(r.key);
        first.push_back(static_cast<float>(r.first));
        second.push_back(static_cast<float>(r.second));
    }
    const bool reversed = keys.back() < keys.front();
    if (reversed) {
        std::reverse(keys.begin(), keys.end());
        std::reverse(first.begin(), first.end());
        std::reverse(second.begin(), second.end());
        std::reverse(result.begin(), result.end());
    }
    const auto n = static_cast<int>(keys.size());
    std::vector<float> knots;
    const int m = SelectAdaptiveKnotsIntX(keys.data(), first.data(), knots, n, static_cast<float>(threshold));
    FitCubicSplineIntX(keys.data(), first.data(), n, knots, m);
    FitCubicSplineIntX(keys.data(), second.data(), n, knots, m);
    for (size_t i = 0; i < result.size(); ++i) {
        result[i].first = first[i];
        result[i].second = second[i];
    }
    if (reversed)
        std::reverse(result.begin(), result.end());
}
