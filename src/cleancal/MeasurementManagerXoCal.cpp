// The measurement manager's crystal-oscillator calibration wrappers: each
// sends the caller's parameter block (a copy, with the offset scaled for the
// first two) and hands back the phone's result block.
#include <sstream>

#include "base/CApplicationException.h"
#include "cleancal/IRFCalCleanMeasurementManager.h"
#include "managers/testers/ManagerProfile.h"
#include "phonelib/ftm/DlixFtmCommonApi.h"

namespace {
namespace detail_MeasurementManagerXoCal {
constexpr uint32_t kPhone = 64;
constexpr const char* kClass = "IRFCalCleanMeasurementManager::";
constexpr const char* kSupport = " MAKE SURE THIS UUT SUPPORTS SUCH API.";

using XoCall = unsigned char (*)(DLIX_HANDLE, const uint8_t*, uint8_t*);

// Sends the block with its offset x 1000; on refusal the message shows the
// caller's values.
void RunXo(std::ostringstream& m, void* phone, XoCall call, const char* api,
           const XO_Cal_Params& p, uint8_t* result, const char* method) {
    XO_Cal_Params copy = p;
    copy.Offset = static_cast<int32_t>(static_cast<uint32_t>(p.Offset) * 1000u);
    if (call(phone, reinterpret_cast<const uint8_t*>(&copy), result)) return;
    m.str("");
    m << api << " API failed." << kSupport << "\n\tParameters: " << "\n\tMax_FT_Samples: " << p.Max_FT_Samples
      << "\n\tMin_FT_Samples: " << p.Min_FT_Samples << "\n\tOffset: " << p.Offset << "\n\tPA_Range: " << p.PA_Range
      << "\n\tPDM_Value: " << p.PDM_Value << "\n\tReserved: " << p.Reserved << "\n\tSubstage_Time: " << p.Substage_Time
      << "\n\tTemp_Span: " << static_cast<double>(p.Temp_Span) / 1024 << "\n\tTimeOut: " << p.TimeOut
      << "\n\tWrite_NV: " << p.Write_NV << ". " << kClass << method;
    throw CApplicationException("GENERAL_EXCEPTION", m.str(), "", -1, "");
}
}  // namespace detail_MeasurementManagerXoCal
}  // namespace

void IRFCalCleanMeasurementManager::Throw_ENH_XO_Cal_Error(const char* api, const ENH_XO_Cal_Params& p,
                                                           const char* method) {
    namespace d = detail_MeasurementManagerXoCal;
    m_message.str("");
    m_message << api << " failed." << d::kSupport << "\n\tParameters: " << "\n\tMax_FT_Samples: " << p.Max_FT_Samples
              << "\n\tMin_FT_Samples: " << p.Min_FT_Samples << "\n\tOffset: " << p.Offset << "\n\tRx Freq: " << p.Rx_Freq
              << "\n\tCal Tech: " << static_cast<unsigned>(p.Cal_Tech) << "\n\tSubstage_Time: " << p.Substage_Time
              << "\n\tTemp_Span: " << static_cast<double>(p.Temp_Span) / 1024 << "\n\tTimeOut: " << p.TimeOut
              << "\n\tWrite_NV: " << p.Write_NV << ". " << d::kClass << method;
    throw CApplicationException("GENERAL_EXCEPTION", m_message.str(), "", -1, "");
}

void IRFCalCleanMeasurementManager::UUT_Do_XO_DC_Cal(const XO_Cal_Params& params, XO_Cal_Result& result) {
    namespace d = detail_MeasurementManagerXoCal;
    ManagerProfile profile("UUT_Do_XO_DC_Cal", d::kPhone);
    Check_Phone_Handle();
    d::RunXo(m_message, m_phoneHandle, DLIX_FTM_DO_XO_DC_CAL, "DLIX_FTM_DO_XO_DC_CAL", params, result.data(),
             "UUT_Do_XO_DC_Cal");
}

void IRFCalCleanMeasurementManager::UUT_Do_XO_FT_Curve_Cal(const XO_Cal_Params& params, XO_Cal_Result& result) {
    namespace d = detail_MeasurementManagerXoCal;
    ManagerProfile profile("UUT_Do_XO_FT_Curve_Cal", d::kPhone);
    Check_Phone_Handle();
    d::RunXo(m_message, m_phoneHandle, DLIX_FTM_DO_XO_FT_CURVE_CAL, "DLIX_FTM_DO_XO_FT_CURVE_CAL", params,
             result.data(), "UUT_Do_XO_FT_Curve_Cal");
}

#define RFCAL_ENH_XO_WRAPPER(METHOD, CALL, RESULT)                                                         \
    void IRFCalCleanMeasurementManager::METHOD(const ENH_XO_Cal_Params& params, RESULT& result) {          \
        ManagerProfile profile(#METHOD, detail_MeasurementManagerXoCal::kPhone);                          \
        Check_Phone_Handle();                                                                             \
        const ENH_XO_Cal_Params copy = params;                                                            \
        if (!CALL(m_phoneHandle, reinterpret_cast<const uint8_t*>(&copy), result.data()))                 \
            Throw_ENH_XO_Cal_Error(#CALL, params, #METHOD);                                               \
    }

RFCAL_ENH_XO_WRAPPER(UUT_Do_ENH_XO_DC_Cal, DLIX_FTM_DO_ENH_XO_DC_CAL, XO_Cal_Result)
RFCAL_ENH_XO_WRAPPER(UUT_Do_ENH_XO_FT_Collect_Sample, DLIX_FTM_DO_ENH_XO_FT_COLLECT_SAMPLE, XO_Cal_Result)
RFCAL_ENH_XO_WRAPPER(UUT_Do_ENH_XO_FT_Curve_Cal, DLIX_FTM_DO_ENH_XO_FT_CURVE_CAL, XO_Cal_Result)
RFCAL_ENH_XO_WRAPPER(UUT_Do_ENH_XO_DC_Cal_V2, DLIX_FTM_DO_ENH_XO_DC_CAL_V2, XO_Cal_Result_V2)
RFCAL_ENH_XO_WRAPPER(UUT_Do_ENH_XO_FT_Collect_Sample_V2, DLIX_FTM_DO_ENH_XO_FT_COLLECT_SAMPLE_V2, XO_Cal_Result_V2)
RFCAL_ENH_XO_WRAPPER(UUT_Do_ENH_XO_FT_Curve_Cal_V2, DLIX_FTM_DO_ENH_XO_FT_CURVE_CAL_V2, XO_Cal_Result_V2)

#undef RFCAL_ENH_XO_WRAPPER

void IRFCalCleanMeasurementManager::UUT_Do_XO_Calibration(int32_t technology, int32_t type,
                                                          const XO_Generic_Block& block, XO_Cal_Result_V2& result) {
    namespace d = detail_MeasurementManagerXoCal;
    ManagerProfile profile("UUT_Do_XO_Calibration", d::kPhone);
    Check_Phone_Handle();
    if (!DLIX_FTM_XO_CALIBRATION(m_phoneHandle, static_cast<uint16_t>(technology), static_cast<uint8_t>(type),
                                 block.data(), result.data())) {
        m_message.str("");
        m_message << d::kClass << "UUT_Do_XO_Calibration";
        throw CApplicationException("GENERAL_EXCEPTION", m_message.str(), "", -1, "");
    }
}
