#include "cleancal/MeasurementManagerMessages.h"

#include <sstream>

#include "logging/streams/CUIManagerV1_0.h"

void MeasurementManager_WriteDebug(const std::string& text) {
    try {
        if (CUIManagerV1_0* ui = GetUIManager()) ui->WriteDebug(text, true);
    } catch (...) {
        // The texts are informative only.
    }
}

void MeasurementManager_WriteError(const std::string& text) {
    try {
        if (CUIManagerV1_0* ui = GetUIManager()) ui->WriteError(text, true);
    } catch (...) {
    }
}

std::string MeasMgr_UnsignedToText(unsigned value) { return std::to_string(value); }

std::string MeasMgr_UShortToText(uint16_t value) {
    std::ostringstream text;
    text << value;
    return text.str();
}
