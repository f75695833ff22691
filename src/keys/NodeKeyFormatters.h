#pragma once
// Display formatters of the RF path query keys and of the callback history
// keys. Each reads the stored value as a 32-bit signed integer.

#include <string>

// RF path information query: 0 CDMA, 1 WCDMA, 2 GSM, 10 LTE, 11 TDSCDMA,
// other "UNKNOWN"; the unified calibration path query also knows 18 NR5G_SUB6.
void FormatPathQueryTechnology(const void* value, std::string& out);
void FormatUnifiedPathTechnology(const void* value, std::string& out);
// 0 "ALL BANDS", 1 "ONE BAND", other values give an empty text.
void FormatBandSelection(const void* value, std::string& out);
// Error status of the path queries as its description; status 4 also writes
// an explanation to the error stream.
void FormatPathErrorDescription(const void* value, std::string& out);
void FormatUnifiedPathErrorDescription(const void* value, std::string& out);

// Callback history: test type (0 to 7, -1 "AllTests", other "Unknown") and
// event (0 to 7, -1 "AllEvents", other "UnknownEvent").
void FormatCallbackTestType(const void* value, std::string& out);
void FormatRemoveCallbackEvent(const void* value, std::string& out);
