#include "cleancal/IRFCalCleanMeasurementManager.h"

#include <algorithm>

#include "base/CApplicationException.h"
#include "cleancal/CleanCalServices.h"
#include "equipment/CIEEE488_EV.h"
#include "managers/testers/ManagerProfile.h"

namespace {
namespace detail_IRFCalCleanMeasurementManager {
constexpr uint32_t kMeasMgr = 8;
int32_t g_lastAntenna = 0;

[[noreturn]] void Throw(std::ostringstream& m) {
    throw CApplicationException("GENERAL_EXCEPTION", m.str(), "", -1, "");
}
}  // namespace detail_IRFCalCleanMeasurementManager
}  // namespace

IRFCalCleanMeasurementManager::IRFCalCleanMeasurementManager() {
    cleancal_services::ObtainTesterServices(m_session, m_calibrationManager, m_calPathManager);
}

IRFCalCleanMeasurementManager::~IRFCalCleanMeasurementManager() = default;

void IRFCalCleanMeasurementManager::TE_Set_Technology(int32_t technology) {
    ManagerProfile profile("TE_Set_Technology", detail_IRFCalCleanMeasurementManager::kMeasMgr);
    m_phoneHandle = cleancal_services::CurrentPhoneHandleOrNull();
    m_technology = technology;
}

void IRFCalCleanMeasurementManager::TE_Set_Band(int32_t band, int32_t algorithmType, bool) {
    m_band = band;
    m_algorithmType = algorithmType;
}

double IRFCalCleanMeasurementManager::TE_Measure_Tx_Power(int32_t) { return -99.99; }

void IRFCalCleanMeasurementManager::TE_Get_Apply_Path_Loss(bool& flag) {
    flag = m_initVersion == 3 ? m_applyPathLoss : true;
}

void IRFCalCleanMeasurementManager::ThrowNotImplemented(int32_t line) {
    throw CApplicationException("GENERAL_EXCEPTION", "Function not implemented!",
                                "Components\\Managers\\IRFCalCleanMeasurementManager", line, "");
}

void IRFCalCleanMeasurementManager::TE_Config_PAvT_Segments() { ThrowNotImplemented(__LINE__); }
void IRFCalCleanMeasurementManager::TE_Config_PAvT() { ThrowNotImplemented(__LINE__); }
void IRFCalCleanMeasurementManager::TE_Start_PAvT() { ThrowNotImplemented(__LINE__); }
void IRFCalCleanMeasurementManager::TE_Get_PAvT_Results() { ThrowNotImplemented(__LINE__); }

void IRFCalCleanMeasurementManager::Is_Equip_Present() {
    if (m_session) return;
    m_message.str("");
    m_message << "No Call_Processor1 equipment is present. " << "Check equipment database input file for matching"
              << " addresses or check remote communication. " << "IRFCalCleanMeasurementManager::Is_Equip_Present";
    detail_IRFCalCleanMeasurementManager::Throw(m_message);
}

int32_t IRFCalCleanMeasurementManager::TE_Resolve_Antenna_Number(int32_t antenna) {
    if (antenna != -1) detail_IRFCalCleanMeasurementManager::g_lastAntenna = antenna;
    return detail_IRFCalCleanMeasurementManager::g_lastAntenna;
}

void IRFCalCleanMeasurementManager::TE_Send_Command(const std::string& command) {
    Is_Equip_Present();
    m_session->Write(command);
}

std::string IRFCalCleanMeasurementManager::TE_Query_Command(const std::string& command) {
    Is_Equip_Present();
    return m_session->Query(command);
}

void IRFCalCleanMeasurementManager::Check_Phone_Handle() {
    if (m_phoneHandle) return;
    m_message.str("");
    m_message << "No phone was detected. Check serial communication. "
              << "IRFCalCleanMeasurementManager::Check_Phone_Handle";
    detail_IRFCalCleanMeasurementManager::Throw(m_message);
}

void IRFCalCleanMeasurementManager::Get_TE_Capabilities(TE_Capabilities& out) const {
    const int32_t keep = out.testerInternalValue;
    out = m_capabilities;
    out.testerInternalValue = keep;
}

void IRFCalCleanMeasurementManager::TE_Wait_For_Tx_Sweep_To_Complete(int32_t timeoutMs) {
    (void)timeoutMs;
    TE_Wait_For_Tx_Sweep_To_Complete();
}

void IRFCalCleanMeasurementManager::Clear_Step_Width_Lists() {
    m_txRxDurations.clear();
    m_linDurations.clear();
}

bool IRFCalCleanMeasurementManager::Is_TxRx_Segment_Duration_Supported(int32_t d) const {
    if (d > m_txRxMaximum) return false;
    return std::find(m_txRxDurations.begin(), m_txRxDurations.end(), 255) != m_txRxDurations.end() ||
           std::find(m_txRxDurations.begin(), m_txRxDurations.end(), d) != m_txRxDurations.end();
}

bool IRFCalCleanMeasurementManager::RoundUp(const std::vector<int32_t>& list, int32_t maximum, int32_t& d,
                                            bool& adjusted) {
    adjusted = false;
    if (d > maximum) return false;
    if (std::find(list.begin(), list.end(), 255) != list.end() || std::find(list.begin(), list.end(), d) != list.end())
        return true;
    for (int32_t entry : list) {
        if (entry > d) {
            d = entry;
            adjusted = true;
            return true;
        }
    }
    return false;
}

bool IRFCalCleanMeasurementManager::Round_Up_TxRx_Segment_Duration(int32_t& d, bool& adjusted) const {
    return RoundUp(m_txRxDurations, m_txRxMaximum, d, adjusted);
}

bool IRFCalCleanMeasurementManager::Round_Up_Lin_Segment_Duration(int32_t& d, bool& adjusted) const {
    return RoundUp(m_linDurations, m_linMaximum, d, adjusted);
}
