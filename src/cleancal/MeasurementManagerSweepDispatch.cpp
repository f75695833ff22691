// The tester side of the calibration sweeps: counting tuning changes in the
// segment list, choosing the tester's linear or TxRx sweep, and reading the
// results back in the shape the sweep algorithms expect.
#include <sstream>

#include "base/CApplicationException.h"
#include "cleancal/IRFCalCleanMeasurementManager.h"
#include "managers/testers/ManagerProfile.h"
#include "phonelib/band/CBandHelper.h"

namespace {
namespace detail_MeasurementManagerSweepDispatch {
constexpr uint32_t kMeasMgr = 8;
constexpr const char* kClass = "IRFCalCleanMeasurementManager::";

bool Changed(const TE_Segment& a, const TE_Segment& b, bool withSecondTuning) {
    return a.channel != b.channel || (withSecondTuning && a.channel2 != b.channel2);
}

// Tuning changes between neighbouring segments. With retrigger the
// segments up to the first one (from index 1) where the tester acts are
// skipped, that one included.
int32_t CountTuningChanges(const std::vector<TE_Segment>& segments, bool withSecondTuning, bool retrigger) {
    int32_t changes = 0;
    size_t k = 1;
    if (retrigger) {
        while (k < segments.size() && segments[k].testerAction != 1) ++k;
        ++k;
    }
    for (; k < segments.size(); ++k)
        if (Changed(segments[k], segments[k - 1], withSecondTuning)) ++changes;
    return changes;
}

double TotalTime(const std::vector<TE_Segment>& segments, int32_t count) {
    double total = 0.0;
    for (int32_t i = 0; i < count && static_cast<size_t>(i) < segments.size(); ++i)
        total += segments[static_cast<size_t>(i)].segmentLengthMs;
    return total;
}

[[noreturn]] void ThrowRxOnly(const char* method, int line) {
    std::ostringstream m;
    m << " Rx Only Configuration not supported on this call box. " << kClass << method << line;
    throw CApplicationException("GENERAL_EXCEPTION", m.str(), "", -1, "");
}
}  // namespace detail_MeasurementManagerSweepDispatch
}  // namespace

void IRFCalCleanMeasurementManager::TE_Config_Cal_Sweep(std::vector<TE_Segment>& segments, int32_t count, int32_t a,
                                                        bool forceTxRx, int32_t c, int32_t d, bool retrigger) {
    namespace dd = detail_MeasurementManagerSweepDispatch;
    ManagerProfile profile("TE_Config_Cal_Sweep", dd::kMeasMgr);
    Is_Equip_Present();
    m_tuningChanges = dd::CountTuningChanges(segments, true, retrigger);
    int32_t total = count;
    double time = dd::TotalTime(segments, total);
    if (m_tuningChanges == 0 && !forceTxRx)
        TE_Config_Cal_Lin_Sweep(segments, total, time);
    else if (retrigger)
        TE_Config_Cal_TxRx_Sweep_Retrigger(segments, total, time, a, c, d);
    else
        TE_Config_Cal_TxRx_Sweep(segments, total, time, a, c, d);
}

void IRFCalCleanMeasurementManager::TE_Config_Cal_Sweep(std::vector<TE_Segment>& segments, int32_t count, int32_t a,
                                                        int32_t b, int32_t c, bool forceTxRx, int32_t e, int32_t f) {
    namespace dd = detail_MeasurementManagerSweepDispatch;
    ManagerProfile profile("TE_Config_Cal_Sweep", dd::kMeasMgr);
    Is_Equip_Present();
    m_tuningChanges = dd::CountTuningChanges(segments, false, false);
    int32_t total = count + b + c;
    double time = dd::TotalTime(segments, total);
    if (m_tuningChanges == 0 && !forceTxRx)
        TE_Config_Cal_Lin_Sweep(segments, total, time);
    else
        TE_Config_Cal_TxRx_Sweep(segments, total, time, a, e, f);
}

void IRFCalCleanMeasurementManager::TE_Config_Cal_Rx_Sweep(std::vector<TE_Segment>& segments, int32_t count, int32_t a,
                                                           int32_t b) {
    namespace dd = detail_MeasurementManagerSweepDispatch;
    ManagerProfile profile("TE_Config_Cal_Rx_Sweep", dd::kMeasMgr);
    Is_Equip_Present();
    m_tuningChanges = dd::CountTuningChanges(segments, false, false);
    int32_t total = count;
    double time = dd::TotalTime(segments, total);
    TE_Config_Cal_Rx_Sweep_Impl(segments, total, time, a, b);
}

void IRFCalCleanMeasurementManager::TE_Config_Cal_Sweep_Matrix_Mode(TE_Frame_Map&, int32_t, int32_t, int32_t, bool,
                                                                    bool) {
    namespace dd = detail_MeasurementManagerSweepDispatch;
    ManagerProfile profile("TE_Config_Cal_Sweep_Matrix_Mode", dd::kMeasMgr);
    Is_Equip_Present();
    // Reached only on a tester without its own matrix-mode sweep.
    std::ostringstream m;
    m << " Matrix Mode Configuration not supported on this call box. " << dd::kClass
      << "TE_Config_Cal_Sweep_Matrix_Mode";
    throw CApplicationException("GENERAL_EXCEPTION", m.str(), "", -1, "");
}

void IRFCalCleanMeasurementManager::TE_Start_Cal_Rx_Sweep() {
    detail_MeasurementManagerSweepDispatch::ThrowRxOnly("TE_Start_Cal_Rx_Sweep", 4597);
}

void IRFCalCleanMeasurementManager::TE_Config_Cal_Rx_Sweep_Impl(std::vector<TE_Segment>&, int32_t&, double&, int32_t,
                                                                int32_t) {
    detail_MeasurementManagerSweepDispatch::ThrowRxOnly("TE_Config_Cal_Rx_Sweep_Impl", 4589);
}

void IRFCalCleanMeasurementManager::TE_Start_Cal_Sweep(bool forceTxRx) {
    ManagerProfile profile("TE_Start_Cal_Sweep", detail_MeasurementManagerSweepDispatch::kMeasMgr);
    Is_Equip_Present();
    if (m_tuningChanges == 0 && !forceTxRx)
        TE_Start_Cal_Lin_Sweep();
    else
        TE_Start_Cal_TxRx_Sweep();
}

void IRFCalCleanMeasurementManager::TE_Get_Cal_Sweep_Results(std::vector<std::vector<double>>& results, int32_t a,
                                                             bool forceTxRx) {
    namespace dd = detail_MeasurementManagerSweepDispatch;
    ManagerProfile profile("TE_Get_Cal_Sweep_Results", dd::kMeasMgr);
    Is_Equip_Present();
    if (m_technology != 0 && m_technology != 1 && m_technology != 10 && m_technology != 11) {
        m_message.str("");
        m_message << "Technology " << CBandHelper::TechnologyToString(m_technology) << " not yet supported. "
                  << dd::kClass << "TE_Get_Cal_Sweep_Results";
        throw CApplicationException("GENERAL_EXCEPTION", m_message.str(),
                                    "Components\\Managers\\IRFCalCleanMeasurementManager", 4750, "");
    }
    results.resize(static_cast<size_t>(m_tuningChanges) + 1);
    if (m_tuningChanges != 0 || forceTxRx)
        TE_Get_Cal_RxTx_Vs_Freq_Results(m_tuningChanges + 1, results, a);
    else
        TE_Get_Cal_Lin_Sweep_Results(results[0]);
}

void IRFCalCleanMeasurementManager::TE_Get_Cal_Sweep_Results(std::vector<std::vector<double>>& results, int32_t count,
                                                             int32_t a, int32_t b, int32_t c, bool forceTxRx) {
    namespace dd = detail_MeasurementManagerSweepDispatch;
    ManagerProfile profile("TE_Get_Cal_Sweep_Results", dd::kMeasMgr);
    Is_Equip_Present();
    const int32_t t = m_technology;
    if (t != 0 && t != 1 && t != 2 && t != 10 && t != 11 && t != 18) {
        m_message.str("");
        m_message << "Technology " << CBandHelper::TechnologyToString(t) << " not yet supported. " << dd::kClass
                  << "TE_Get_Cal_Sweep_Results";
        throw CApplicationException("GENERAL_EXCEPTION", m_message.str(), "", -1, "");
    }
    if (m_tuningChanges != 0 || forceTxRx) {
        TE_Get_Cal_RxTx_Vs_Freq_Results(m_tuningChanges + 1, results, a);
        return;
    }
    std::vector<double> lin;
    TE_Get_Cal_Lin_Sweep_Results(lin);
    if (results.empty()) results.resize(1);
    // Placeholders for the segments the tester did not measure.
    const int32_t placeholders = count + b + c;
    for (int32_t i = 0; i < placeholders; ++i) results[0].push_back(-110.0);
    results[0].insert(results[0].end(), lin.begin(), lin.end());
}

void IRFCalCleanMeasurementManager::TE_Get_Cal_Sweep_Results_Matrix_Mode(std::vector<std::vector<double>>& results,
                                                                         int32_t a) {
    ManagerProfile profile("TE_Get_Cal_Sweep_Results_Matrix_Mode", detail_MeasurementManagerSweepDispatch::kMeasMgr);
    Is_Equip_Present();
    results.resize(static_cast<size_t>(m_tuningChanges) + 1);
    TE_Get_Cal_RxTx_Vs_Freq_Results(m_tuningChanges + 1, results, a);
}

void IRFCalCleanMeasurementManager::TE_Config_Cal_Lin_Sweep(std::vector<TE_Segment>&, int32_t&, double&) {
    ThrowNotImplemented(__LINE__);
}
void IRFCalCleanMeasurementManager::TE_Start_Cal_Lin_Sweep() { ThrowNotImplemented(__LINE__); }
void IRFCalCleanMeasurementManager::TE_Get_Cal_Lin_Sweep_Results(std::vector<double>&) { ThrowNotImplemented(__LINE__); }
void IRFCalCleanMeasurementManager::TE_Config_Cal_TxRx_Sweep(std::vector<TE_Segment>&, int32_t&, double&, int32_t,
                                                             int32_t, int32_t) {
    ThrowNotImplemented(__LINE__);
}
void IRFCalCleanMeasurementManager::TE_Config_Cal_TxRx_Sweep_Retrigger(std::vector<TE_Segment>&, int32_t&, double&,
                                                                       int32_t, int32_t, int32_t) {
    ThrowNotImplemented(__LINE__);
}
void IRFCalCleanMeasurementManager::TE_Start_Cal_TxRx_Sweep() { ThrowNotImplemented(__LINE__); }
void IRFCalCleanMeasurementManager::TE_Get_Cal_RxTx_Vs_Freq_Results(int32_t, std::vector<std::vector<double>>&,
                                                                    int32_t) {
    ThrowNotImplemented(__LINE__);
}
