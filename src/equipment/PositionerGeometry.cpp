#include "equipment/PositionerGeometry.h"

#include <cmath>

void PositionerGeometry::RotationMatrixDeg(int axis, double degrees, std::vector<std::vector<double>>& m) const
{
    const double a = degrees * 0.0174532925;
    const double c = std::cos(a);
    const double s = std::sin(a);
    const double ns = s * -1.0;
    auto row = [&](int r, double x, double y, double z) {
        m[r][0] = x;
        m[r][1] = y;
        m[r][2] = z;
    };
    switch (axis) {
    case 0: row(0, c, 0, ns); row(1, 0, 1, 0); row(2, s, 0, c); break;
    case 1: row(0, c, s, 0); row(1, ns, c, 0); row(2, 0, 0, 1); break;
    case 2: row(0, 1, 0, 0); row(1, 0, c, ns); row(2, 0, s, c); break;
    default: row(0, 0, 0, 0); row(1, 0, 0, 0); row(2, 0, 0, 0); break;
    }
}

void PositionerGeometry::ApplyMatrix(const std::vector<std::vector<double>>& m, std::vector<double>& v) const
{
    const std::vector<double> u(v.begin(), v.begin() + 3);
    for (int i = 0; i < 3; ++i)
        v[i] = ((0.0 + m[i][0] * u[0]) + m[i][1] * u[1]) + m[i][2] * u[2];
}
