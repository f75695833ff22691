#include "repository/pathloss/CalibrationMessages.h"

#include "base/CApplicationException.h"
#include "logging/streams/CUIManagerV1_0.h"

void WriteCalibrationError(const std::string& text) { GetUIManager()->WriteError(text, true); }
void WriteCalibrationDebug(const std::string& text) { GetUIManager()->WriteDebug(text, true); }
