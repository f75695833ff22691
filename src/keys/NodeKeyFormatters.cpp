#include "keys/NodeKeyFormatters.h"

#include <cstdint>

#include "base/ServiceHooks.h"
#include "base/ParamKey.h"

namespace {
using key_formatter_detail::ReadInt;

void PathTechnology(int32_t v, bool unified, std::string& out) {
    switch (v) {
        case 0: out = "CDMA"; break;
        case 1: out = "WCDMA"; break;
        case 2: out = "GSM"; break;
        case 10: out = "LTE"; break;
        case 11: out = "TDSCDMA"; break;
        case 18: out = unified ? "NR5G_SUB6" : "UNKNOWN"; break;
        default: out = "UNKNOWN"; break;
    }
}

void PathErrorDescription(int32_t v, bool unified, std::string& out) {
    switch (v) {
        case 0: out = "No Error"; break;
        case 1: out = "Invalid Technology"; break;
        case 2: out = "Invalid Band"; break;
        case 3: out = "Invalid Path Type"; break;
        case 4:
            out = unified ? "No RF Path Table Found. RFC Init failure" : "No RF Path Table Found.";
            core_services::WriteErrorLine(out);
            core_services::WriteErrorLine("Possible Reasons: ");
            core_services::WriteErrorLine(
                "1. HW ID in NV might be incorrect( make sure correct RF Cal tree is used and static NV loading "
                "is successful ) ");
            core_services::WriteErrorLine(unified ? "2. RF Card Init Failure "
                                                  : "2. RF Card initialization might have failed. ");
            break;
        case 5: out = "Modem Memory Allocation Failed"; break;
        case 6: out = "NULL Pointer occurred"; break;
        case 7: out = "Max Packet Exceeded"; break;
        default: out = "Unknown Error"; break;
    }
}

const char* const kEventNames[] = {"AfterResetMobile",         "BeforeRecoverCallDrop", "AfterRecoverCallDrop",
                                   "CDMA2000DebugOnFail",      "InternalEventCsmMmUpdate",
                                   "RFSwitchPathUpdate",       "PowerDown",             "BeforeResetMobile"};
const char* const kTestTypeNames[] = {"Sleep",           "ExecuteCommand",       "SBI_Write",
                                      "GenericDVTCmd",   "Generic Diag Command", "SetDIPSwitchMask",
                                      "Generic SpecAn Measurement", "TestEquipScreenCapture"};
}  // namespace

void FormatPathQueryTechnology(const void* value, std::string& out) { PathTechnology(ReadInt(value), false, out); }
void FormatUnifiedPathTechnology(const void* value, std::string& out) { PathTechnology(ReadInt(value), true, out); }

void FormatBandSelection(const void* value, std::string& out) {
    switch (ReadInt(value)) {
        case 0: out = "ALL BANDS"; break;
        case 1: out = "ONE BAND"; break;
        default: out.clear(); break;
    }
}

void FormatPathErrorDescription(const void* value, std::string& out) {
    PathErrorDescription(ReadInt(value), false, out);
}
void FormatUnifiedPathErrorDescription(const void* value, std::string& out) {
    PathErrorDescription(ReadInt(value), true, out);
}

void FormatCallbackTestType(const void* value, std::string& out) {
    const int32_t v = ReadInt(value);
    if (v == -1)
        out = "AllTests";
    else if (v >= 0 && v < 8)
        out = kTestTypeNames[v];
    else
        out = "Unknown";
}

void FormatRemoveCallbackEvent(const void* value, std::string& out) {
    const int32_t v = ReadInt(value);
    if (v == -1)
        out = "AllEvents";
    else if (v >= 0 && v < 8)
        out = kEventNames[v];
    else
        out = "UnknownEvent";
}
