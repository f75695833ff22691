#pragma once
// Display formatters of the shared keys: each turns the stored value (a
// boolean read as one byte, an enumeration read as a 32-bit signed integer)
// into the text that logs and result files show. Defined here, inline, so
// that the key dictionary can attach them without linking the node base.

#include <cstdint>
#include <cstring>
#include <string>

#include "base/CApplicationException.h"
#include "base/ParamKey.h"
#include "base/CallBackEventNames.h"
#include "phonelib/band/CBandHelper.h"


// ---- named conversions ----

// First table (0 PRIM ... 5 ENH_SEC) or, with secondTable, the table that
// has "DUAL" for 2 and "SHDR" for 6.
inline std::string RxChainTypeToName(int32_t value, bool secondTable = false) {
    static const char* const kFirst[] = {"PRIM", "SEC", "DIVERSITY", "N/A", "SEC-OFS", "ENH_SEC"};
    static const char* const kSecond[] = {"PRIM", "SEC", "DUAL", "N/A", "SEC-OFS", "ENH_SEC", "SHDR"};
    if (!secondTable && value >= 0 && value <= 5) return kFirst[value];
    if (secondTable && value >= 0 && value <= 6) return kSecond[value];
    throw CApplicationException("GENERAL_EXCEPTION",
                                "RxChainTypeToName - RX_CHAIN_TYPE \"" + std::to_string(value) + "\" Not supported.",
                                __FILE__, __LINE__, "");
}

inline std::string RFPortTypeToName(int32_t value) {
    if (value == 0) return "RF In/Out";
    if (value == 1) return "RF Out";
    throw CApplicationException("GENERAL_EXCEPTION",
                                "RFPortTypeToName - RF_PORT_ENUM value of " + std::to_string(value) +
                                    " not yet supported.",
                                "", -1, "");
}

inline std::string ToString_Rx_Selected_Rx_Chain(int32_t value) {
    static const char* const kNames[] = {"No Action", "PRx Only",  "DRx Only",       "Rx2 Only",
                                         "Rx3 Only",  "PRx+DRx ", "Rx0+Rx1+Rx2+Rx3"};
    if (value >= -1 && value <= 5) return kNames[value + 1];
    throw CApplicationException("GENERAL_EXCEPTION",
                                "ToString_Rx_Selected_Rx_Chain Rx Selected Chain " + std::to_string(value) +
                                    " not yet supported.",
                                "", -1, "");
}

// ---- formatters ----

inline void FormatOnOff(const void* value, std::string& out) {
    out = key_formatter_detail::ReadBool(value) ? "On" : "Off";
}

inline void FormatYesNo(const void* value, std::string& out) {
    out = key_formatter_detail::ReadBool(value) ? "Yes" : "No";
}

inline void FormatTriggerSource(const void* value, std::string& out) {
    switch (key_formatter_detail::ReadInt(value)) {
        case 0: out = "FREE"; break;
        case 1: out = "VIDEO"; break;
        case 2: out = "GATE"; break;
        default: out = "UNK"; break;
    }
}

inline void FormatTriggerSlope(const void* value, std::string& out) {
    out = key_formatter_detail::ReadBool(value) ? "P" : "N";
}

inline void FormatPrintOrCheck(const void* value, std::string& out) {
    out = key_formatter_detail::ReadBool(value) ? "Print Out" : "Check";
}

inline void FormatPhoneResetMethod(const void* value, std::string& out) {
    switch (key_formatter_detail::ReadInt(value)) {
        case 0: out = "Power On/Off"; break;
        case 1: out = "Soft Reset"; break;
        default: out = "Unknown"; break;
    }
}

inline void FormatPhoneMode(const void* value, std::string& out) {
    static const char* const kNames[] = {"OFFLINE", "OFFLINE",   "RESET",     "FTM",
                                         "ONLINE",  "LOW_POWER", "POWER_OFF", "DO_NOT_SET"};
    const int32_t v = key_formatter_detail::ReadInt(value);
    out = (v >= 0 && v <= 7) ? kNames[v] : "UNKNOWN";
}

inline void FormatFreqDetermination(const void* value, std::string& out) {
    switch (key_formatter_detail::ReadInt(value)) {
        case 0: out = "Use Freq Param"; break;
        case 1: out = "Use Uplink Freq"; break;
        case 2: out = "Use Downlink Freq"; break;
        default: out = "UNKNOWN"; break;
    }
}

inline void FormatBand(const void* value, std::string& out) {
    out = CBandHelper::BandNameFromNVMode(key_formatter_detail::ReadInt(value));
}

inline void FormatTechnology(const void* value, std::string& out) {
    out = CBandHelper::TechnologyToString(key_formatter_detail::ReadInt(value));
}

inline void FormatCallBackEvent(const void* value, std::string& out) {
    const int32_t v = key_formatter_detail::ReadInt(value);
    out = v == -1 ? "ForgetAllCallbacks" : GetCallBackEventName(v);
}

inline void FormatRxSelectedChain(const void* value, std::string& out) {
    out = ToString_Rx_Selected_Rx_Chain(key_formatter_detail::ReadInt(value));
}

inline void FormatRxChain(const void* value, std::string& out) {
    out = RxChainTypeToName(key_formatter_detail::ReadInt(value), false);
}

inline void FormatRxChainV2(const void* value, std::string& out) {
    out = RxChainTypeToName(key_formatter_detail::ReadInt(value), true);
}

inline void FormatRFPort(const void* value, std::string& out) {
    out = RFPortTypeToName(key_formatter_detail::ReadInt(value));
}
