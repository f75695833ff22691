// The phone side of the calibration and ESC sweeps, the decoding of the
// cal-sweep error bits, and the choice of a segment duration the tester
// supports.
#include <algorithm>

#include "base/CApplicationException.h"
#include "cleancal/CleanCalServices.h"
#include "cleancal/IRFCalCleanMeasurementManager.h"
#include "cleancal/MeasurementManagerMessages.h"
#include "managers/testers/ManagerProfile.h"
#include "phonelib/diag/DlixApi.h"
#include "phonelib/ftm/DlixFtmApi.h"
#include "phonelib/ftm/ESCSweepRecord.h"
#include "phonelib/ftm/LegacySweepRecord.h"
#include "platform/Clock.h"

namespace {
namespace detail_MeasurementManagerCalSweep {
constexpr uint32_t kMeasMgr = 8;
constexpr const char* kClass = "IRFCalCleanMeasurementManager::";

[[noreturn]] void Throw(const std::string& text) {
    throw CApplicationException("GENERAL_EXCEPTION", text, "", -1, "");
}

// Always throws; the text tells whether the phone still answers.
[[noreturn]] void ThrowPhoneFailure(const std::string& api) {
    void* handle = cleancal_services::CurrentPhoneHandleOrNull();
    const std::string where = std::string(kClass) + "CheckPhoneConnectionAndThrowApplicationException";
    if (handle && DLIX_IsPhoneConnected(handle)) Throw(api + " failed." + where);
    Throw("No phone was detected. Check serial communication. " + api + " failed." + where);
}
}  // namespace detail_MeasurementManagerCalSweep
}  // namespace

std::string IRFCalCleanMeasurementManager::Cal_Sweep_Status_Text(uint32_t errorCode) {
    static const char* const kTexts[24] = {"ISR Overrun",
                                           "Invalid RFM Mode",
                                           "Config Radio Failure",
                                           "Config Radio NULL Call Back",
                                           "Config Tx Waveform Failure",
                                           "Config Tx Waveform NULL Call Back",
                                           "Retune Radio Failure",
                                           "Retune Radio NULL Call Back",
                                           "Config Tx Failure",
                                           "Config Tx NULL Call Back",
                                           "Meas HDET Failure",
                                           "Meas HDET NULL Call Back",
                                           "Config Rx Failure",
                                           "Config Rx NULL Call Back",
                                           "Meas Rx Failure",
                                           "Meas Rx NULL Call Back",
                                           "Tear Down Failure",
                                           "Tear Down NULL Call Back",
                                           "Tx Meas Num Mismatch",
                                           "Rx Meas Num Mismatch",
                                           "Tx Meas Data Overflow",
                                           "Rx Meas Data Overflow",
                                           "Push Result Failure",
                                           "Timer Update Error"};
    for (int bit = 0; bit < 24; ++bit)
        if (errorCode & (1u << bit)) return kTexts[bit];
    return "Invalid Error Code returned";
}

uint32_t IRFCalCleanMeasurementManager::Get_Supported_Segment_Duration(int32_t sweepType, uint32_t requestMs) {
    namespace d = detail_MeasurementManagerCalSweep;
    if (sweepType != 0 && sweepType != 1) d::Throw("Unknown TE Sweep Type requested");
    const std::vector<int32_t>& list = sweepType == 0 ? m_linDurations : m_txRxDurations;
    const int32_t maximum = sweepType == 0 ? m_linMaximum : m_txRxMaximum;
    const char* kind = sweepType == 0 ? "Lin" : "TxRx";
    uint32_t candidate = requestMs;
    const auto has = [&](uint32_t v) {
        return std::any_of(list.begin(), list.end(), [v](int32_t e) { return static_cast<uint32_t>(e) == v; });
    };
    if (!has(requestMs) && !has(255)) {
        bool found = false;
        for (int32_t e : list) {
            if (static_cast<uint32_t>(e) > requestMs) {
                candidate = static_cast<uint32_t>(e);
                found = true;
                break;
            }
        }
        if (!found) d::Throw(std::string(kind) + " : Requested segment duration not supported");
    }
    if (candidate > static_cast<uint32_t>(maximum)) {
        m_message.str("");
        m_message << kind << " : Requested segment exceeds the max supported duration on the callbox. Request: "
                  << candidate << "ms; Max supported: " << maximum << "ms.";
        d::Throw(m_message.str());
    }
    return candidate;
}

void IRFCalCleanMeasurementManager::UUT_Cfg_and_Exec_Cal_Sweep(std::vector<LegacySweepRecord>& segments,
                                                               uint8_t optionA, uint8_t optionB) {
    namespace d = detail_MeasurementManagerCalSweep;
    ManagerProfile profile("UUT_Cfg_and_Exec_Cal_Sweep", d::kMeasMgr);
    Is_Equip_Present();
    if (!DLIX_FTM_CFG_AND_EXEC_CAL_SWEEP(m_phoneHandle, segments.data(), static_cast<uint32_t>(segments.size()),
                                         optionA, optionB))
        d::Throw(std::string("DLIX_FTM_CFG_AND_EXEC_CAL_SWEEP API failed.") + d::kClass + "UUT_Cfg_and_Exec_Cal_Sweep");
}

void IRFCalCleanMeasurementManager::UUT_Get_Cal_Sweep_Results(std::vector<LegacySweepRecord>& segments,
                                                              std::vector<CalSweepResult>& results) {
    namespace d = detail_MeasurementManagerCalSweep;
    const char* name = "UUT_Get_Cal_Sweep_Results";
    ManagerProfile profile(name, d::kMeasMgr);
    Is_Equip_Present();
    // The phone library of this build does not read cal-sweep results; a
    // reader is installed once it does.
    ICalSweepResultsReader* reader = cleancal_services::GetCalSweepResultsReader();
    if (reader == nullptr)
        d::Throw(std::string("DLIX_FTM_GET_CAL_SWEEP_RESULTS_V2 is not available in this build yet. ") + d::kClass +
                 name);
    uint32_t code = 0;
    uint16_t segment = 0;
    const bool ok = reader->Read(m_phoneHandle, segments, results, code, segment);
    std::string line = "DLIX_FTM_GET_CAL_SWEEP_RESULTS_V2 Error Code = " + std::to_string(code);
    if (code != 0) line += " - " + Cal_Sweep_Status_Text(code);
    MeasurementManager_WriteDebug(line);
    if (!ok) d::Throw(std::string("DLIX_FTM_GET_CAL_SWEEP_RESULTS API failed.") + d::kClass + name);
}

void IRFCalCleanMeasurementManager::UUT_Cfg_and_Exec_Esc_Sweep(std::vector<ESCSweepRecord>& records,
                                                               uint8_t optionA, uint8_t optionB) {
    namespace d = detail_MeasurementManagerCalSweep;
    ManagerProfile profile("UUT_Cfg_and_Exec_Esc_Sweep", d::kMeasMgr);
    if (!DLIX_FTM_CFG_AND_EXEC_ESC_SWEEP(m_phoneHandle, records.data(), static_cast<uint32_t>(records.size()),
                                         optionA, optionB))
        d::ThrowPhoneFailure("DLIX_FTM_CFG_AND_EXEC_ESC_SWEEP");
}

void IRFCalCleanMeasurementManager::UUT_Get_Esc_Sweep_Results(std::vector<ESCSweepRecord>& records) {
    namespace d = detail_MeasurementManagerCalSweep;
    ManagerProfile profile("UUT_Get_Esc_Sweep_Results", d::kMeasMgr);
    platform::SleepMs(10);
    uint64_t code = 0;
    uint16_t segment = 0;
    if (!DLIX_FTM_GET_ESC_SWEEP_RESULTS(m_phoneHandle, records.data(), static_cast<uint32_t>(records.size()), &code,
                                        &segment))
        d::ThrowPhoneFailure("DLIX_FTM_GET_ESC_SWEEP_RESULTS");
    if (code != 0) {
        m_message.str("");
        m_message << "Error Code from DLIX_FTM_GET_ESC_SWEEP_RESULTS API = " << code << " for Segment number "
                  << segment << d::kClass << "UUT_Get_Esc_Sweep_Results";
        d::Throw(m_message.str());
    }
}
