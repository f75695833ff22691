#pragma once
// Rotation helpers of the antenna positioners: the 3x3 matrix of a rotation
// about one axis by an angle in degrees, and a matrix applied to a vector.
#include <memory>
#include <vector>

class PositionerGeometry {
public:
    static std::unique_ptr<PositionerGeometry> Create() { return std::unique_ptr<PositionerGeometry>(new PositionerGeometry); }

    // Axis selector 0: about y; 1: about z; 2: about x; any other: zeros.
    // Writes rows 0 to 2, columns 0 to 2 of the caller's matrix.
    void RotationMatrixDeg(int axis, double degrees, std::vector<std::vector<double>>& matrix) const;
    // Entries 0 to 2 of the vector become the matrix times the vector.
    void ApplyMatrix(const std::vector<std::vector<double>>& matrix, std::vector<double>& vector) const;

private:
    PositionerGeometry() = default;
};
