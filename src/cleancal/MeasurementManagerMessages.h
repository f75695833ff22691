#pragma once
// Lines the measurement manager writes to the UI manager's debug and error
// streams; without message streams in the process they are dropped.
#include <cstdint>
#include <string>

void MeasurementManager_WriteDebug(const std::string& text);
void MeasurementManager_WriteError(const std::string& text);

// Decimal texts of unsigned values, as the measurement managers put them
// into their messages.
std::string MeasMgr_UnsignedToText(unsigned value);
std::string MeasMgr_UShortToText(uint16_t value);
