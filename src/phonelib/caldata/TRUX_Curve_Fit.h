#pragma once
// Least-squares fit of a straight line and of a parabola to (x, y) points.
// Points are kept by x (a repeated x replaces its y); the fits answer for the
// points of the last UpdateCoefficients. Reading an order that was never
// fitted throws TRUX_CalDataManager_Exception by pointer.
#include <map>
#include <vector>

class TRUX_Curve_Fit {
public:
    void AddPoint(double x, double y) { m_points[x] = y; }
    void SetPoints(std::map<double, double> points);
    const std::map<double, double>& Points() const { return m_points; }

    // Refits both orders; an order with too few points (2 for the line, 3
    // for the parabola) keeps its previous coefficients and flag.
    void UpdateCoefficients();

    double GetFirstOrderY(double x) const;
    double GetSecondOrderY(double x) const;
    std::vector<double> GetSecondOrderYs(std::vector<double> xs) const;
    void GetSecondOrderCoefficients(double& c0, double& c1, double& c2) const;

    bool FirstOrderValid() const { return m_firstValid; }
    bool SecondOrderValid() const { return m_secondValid; }

private:
    void RequireSecondOrder() const;

    std::map<double, double> m_points;
    double m_c0 = 0.0;
    double m_c1 = 0.0;
    double m_c2 = 0.0;
    double m_a0 = 0.0;
    double m_a1 = 0.0;
    bool m_secondValid = false;
    bool m_firstValid = false;
};
