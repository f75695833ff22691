// Fixed texts of phone-side failures and small helpers of the ESC loggers.
#include <sstream>
#include <string>
#include <vector>

#include "sweep/alg/CESCAlg.h"

namespace {
namespace detail_CESCAlgTexts {

// Names of the enhanced internal device calibration codes -1 to -33.
const char* const kEnhIntCalNames[33] = {
    "RESULTS_EMPTY_BUFFER", "INVALID_CAL_TYPE", "INVALID_CRC", "INSTRUCTION_OVERSIZE", "BAD_INSTRUCTION",
    "DATA_POINTER_INVALID", "OVER_ONE_TYPE_PER_REQ", "MEM_ALLOC_FAILURE", "IQ_CAPTURE_FAILURE",
    "IQ_CAP_CONFIG_FAILURE", "UNSUPPORTED_ACTION", "TECH_MISMATCH", "INVALID_TECHBW", "UNSUPPORTED_TECH",
    "FBRX_DEV_ACTION_FAILED", "NV_ACTION_FAILED", "PROCESSING_FAILED", "INSUFFICIENT_CAP_TIME", "EMPTY_FILENAME",
    "EFS_FILESAVE_FAILED", "GENERAL_FAILURE", "INSUFFICIENT_PARAMS", "FETCH_SAMPLES_FAILED", "ARITHMETIC_OVERFLOW",
    "UNSUPPORTED_CAPTURE_NUM", "GAIN_STATE_UNSUPPORTED", "UNSUPPORTED_CAPTURE_NUM", "STILL_PROCESSING",
    "RESULT_OVERSIZE", "CARRIER_NOT_MATCH_DEV_ID", "CARRIER_NOT_SUPPORTED", "RXRSB_EFS_CAL_DATA_NOT_SUPPORTED ",
    "RXRSB_DEVICE_COMPENSATION_FAIL "};

} // namespace detail_CESCAlgTexts
} // namespace

void CESCAlg::Format_Enh_Internal_Device_Cal_Error(const int32_t* code, std::vector<std::string>& texts)
{
    std::ostringstream s;
    s << "DLIX_FTM_ENH_INTERNAL_DEVICE_CAL Failed with Error ";
    if (*code <= -1 && *code >= -33)
        s << "FTM_ENH_INTERNAL_DEVICE_CAL_" << detail_CESCAlgTexts::kEnhIntCalNames[-*code - 1];
    else
        s << "UNKNOWN ERROR";
    s << "\n";
    texts.push_back(s.str());
}

std::string FBRxCaptureErrorText(int32_t status)
{
    switch (status) {
    case 0: return "FBRx capture failed.";
    case 2: return "The RMS signal level is greater than 178 mV.";
    case 3: return "The RMS signal level is less than 1 mV.";
    case 4: return "Ubias result is greater than 5.";
    case 5: return "Ubias result is less than 1.";
    case 6: return "RxScale result is greater than 16384.";
    case 7: return "RxScale result is less than 1000.";
    case 8: return "FBRx Gain result is greater than 16000.";
    case 9: return "FBRx Gain result is less than 4000.";
    case 10: return "Signal level is not stationary. Tolerance might be impared.";
    default: return "Unknown error type..";
    }
}

bool IsWithinRange(const double* value, double boundA, double boundB)
{
    const double lo = boundA < boundB ? boundA : boundB;
    const double hi = boundA < boundB ? boundB : boundA;
    return lo <= *value && *value <= hi;
}
