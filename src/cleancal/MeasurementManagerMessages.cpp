#include "cleancal/MeasurementManagerMessages.h"

#include <sstream>

#include "equipment/NumberText.h"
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

// The measurement managers' names for the equipment layer's number texts.
std::string MeasMgr_UnsignedToText(unsigned value) { return ToStringUInt(value); }

std::string MeasMgr_UShortToText(uint16_t value) { return ToStringUShort(value); }
