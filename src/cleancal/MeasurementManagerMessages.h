#pragma once
// Lines the measurement manager writes to the UI manager's debug and error
// streams; without message streams in the process they are dropped.
#include <string>

void MeasurementManager_WriteDebug(const std::string& text);
void MeasurementManager_WriteError(const std::string& text);
