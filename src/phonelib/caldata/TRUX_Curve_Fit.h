#pragma once
// Least-squares straight line and parabola through a set of (x, y) points;
// an x given again replaces its y.
#include <map>
#include <vector>

class TRUX_Curve_Fit {
public:
    void AddPoint(double x, double y) { m_points[x] = y; }
    void SetPoints(std::map<double, double> points) { m_points = std::move(points); }
    // Refits from the current points: the parabola with at least 3 points,
    // the line with at least 2; an order without enough points keeps its fit.
    void UpdateCoefficients();
    double GetFirstOrderY(double x) const;
    double GetSecondOrderY(double x) const;
    std::vector<double> GetSecondOrderYs(std::vector<double> xs) const;
    void GetSecondOrderCoefficients(double& c0, double& c1, double& c2) const;

private:
    std::map<double, double> m_points;
    double m_c0 = 0.0, m_c1 = 0.0, m_c2 = 0.0;
    double m_a0 = 0.0, m_a1 = 0.0;
    bool m_secondOrder = false;
    bool m_firstOrder = false;
};
