#include "phonelib/caldata/TRUX_Curve_Fit.h"

#include <cmath>

#include "phonelib/ftm/TRUX_CalDataManager_Exception.h"

void TRUX_Curve_Fit::UpdateCoefficients()
{
    const double n = static_cast<double>(m_points.size());
    double sy = 0, sxy = 0, sx2y = 0, sx = 0, sx2 = 0, sx3 = 0, sx4 = 0;
    for (const auto& [x, y] : m_points) {
        sy += y;
        sxy += x * y;
        sx2y += std::pow(x, 2) * y;
        sx += x;
        sx2 += std::pow(x, 2);
        sx3 += std::pow(x, 3);
        sx4 += std::pow(x, 4);
    }
    if (m_points.size() >= 3) {
        // Normal equations, Gaussian elimination without pivoting.
        double a[3][4] = {{n, sx, sx2, sy}, {sx, sx2, sx3, sxy}, {sx2, sx3, sx4, sx2y}};
        for (int p = 0; p < 3; ++p) {
            const double pivot = a[p][p];
            for (int c = p; c < 4; ++c)
                a[p][c] /= pivot;
            for (int r = 0; r < 3; ++r) {
                if (r == p)
                    continue;
                const double f = a[r][p];
                for (int c = p; c < 4; ++c)
                    a[r][c] -= f * a[p][c];
            }
        }
        m_c0 = a[0][3];
        m_c1 = a[1][3];
        m_c2 = a[2][3];
        m_secondOrder = true;
    }
    if (m_points.size() >= 2) {
        const double mx = sx / n;
        const double my = sy / n;
        double sxyc = 0, sxxc = 0;
        for (const auto& [x, y] : m_points) {
            sxyc += (x - mx) * (y - my);
            sxxc += (x - mx) * (x - mx);
        }
        m_a1 = sxyc / sxxc;
        m_a0 = my - m_a1 * mx;
        m_firstOrder = true;
    }
}

double TRUX_Curve_Fit::GetFirstOrderY(double x) const
{
    if (!m_firstOrder)
        throw new TRUX_CalDataManager_Exception(
            "TRUX_Curve_Fit: Please have >= 2 data points and update coefts before fetching first-order Y.");
    return m_a0 + m_a1 * x;
}

double TRUX_Curve_Fit::GetSecondOrderY(double x) const
{
    if (!m_secondOrder)
        throw new TRUX_CalDataManager_Exception(
            "TRUX_Curve_Fit: Please have >= 3 data points and update coefts before fetching second-order Y.");
    return m_c1 * x + m_c0 + x * (x * m_c2);
}

std::vector<double> TRUX_Curve_Fit::GetSecondOrderYs(std::vector<double> xs) const
{
    for (double& x : xs)
        x = GetSecondOrderY(x);
    return xs;
}

void TRUX_Curve_Fit::GetSecondOrderCoefficients(double& c0, double& c1, double& c2) const
{
    if (!m_secondOrder)
        throw new TRUX_CalDataManager_Exception("TRUX_Curve_Fit: Please have >= 3 data points and update coefts before "
                                            "fetching second-order polynomial coefts.");
    c0 = m_c0;
    c1 = m_c1;
    c2 = m_c2;
}
