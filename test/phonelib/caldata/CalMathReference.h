#pragma once
// Runs the numpy/scipy reference script on arrays and reads its numbers
// back; an empty result means the reference could not run (numpy or scipy
// missing), which the tests report as skipped.
#include <optional>
#include <string>
#include <vector>

std::optional<std::vector<double>> RunCalMathReference(const std::string& mode,
                                                       const std::vector<std::vector<double>>& rows);
