// SEAM: the UI manager (message streams) and the global repository are not in
// the tree yet; until they are, Report writes the report text to stderr.
#include <iostream>

#include "core/CApplicationException.h"

void CApplicationException::Report() { std::cerr << FormatReportText() << "\n"; }

std::string& UIManagerVersionSetting() {
    static std::string version = "1.0";
    return version;
}
