#pragma once
// Where the calibration database reports: the error and debug streams of the
// process-wide UI manager, one text per call with a line end.
#include <string>

void WriteCalibrationError(const std::string& text);
void WriteCalibrationDebug(const std::string& text);
