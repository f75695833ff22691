#include "cleancal/SignalGeneratorLinkManagers.h"

#include <cmath>

#include "base/CApplicationException.h"
#include "cleancal/CleanCalServices.h"
#include "equipment/CIEEE488_EV.h"
#include "managers/testers/ManagerProfile.h"
#include "phonelib/band/CBandHelper.h"
#include "platform/Clock.h"
#include "repository/TextHelpers.h"
#include "repository/pathloss/ICalibrationManager.h"

namespace {
namespace detail_SignalGeneratorLinkManagers {
constexpr uint32_t kRfLinkMgr = 4096;

// The generators' common managers are not part of this build yet.
[[noreturn]] void CommonManagerMissing(const char* manager) { cleancal_services::ThrowNotAvailable(manager); }

double OutputLoss(CIEEE488_EV* session, ICalibrationManager* calibration, double mhz) {
    ICalPathProvider* paths = cleancal_services::GetCalPathManager();
    if (!calibration)
        throw CApplicationException("GENERAL_EXCEPTION", "No calibration manager: the path loss cannot be looked up.",
                                    "", -1, "");
    return calibration->GetLoss(paths->GetOutputCalPath(session), mhz);
}
}  // namespace detail_SignalGeneratorLinkManagers
}  // namespace

// ---- no call processor ----

IRFLinkManager* CRFLinkManager_NoCP::GetInstance() {
    static CRFLinkManager_NoCP instance;
    return &instance;
}

void CRFLinkManager_NoCP::Refuse(const char* operation) {
    throw CApplicationException("GENERAL_EXCEPTION",
                                std::string("Call Processor 1 not present! \n") + "CRFLinkManager_NoCP::" + operation, "",
                                -1, "");
}

// ---- MS2830 ----

IRFLinkManager* CRFLinkManager_2830::GetInstance() {
    static CRFLinkManager_2830 instance;
    return &instance;
}

void CRFLinkManager_2830::TE_Set_Technology(int32_t&, std::string&, std::string&) {
    ManagerProfile profile("CRFLinkManager_2830::TE_Set_Technology", detail_SignalGeneratorLinkManagers::kRfLinkMgr);
    Is_Equip_Present();
    detail_SignalGeneratorLinkManagers::CommonManagerMissing("C2830CommonManager::SwitchApplication");
}

void CRFLinkManager_2830::TE_Set_DL_State(bool&) {
    ManagerProfile profile("CRFLinkManager_2830::TE_Set_DL_State", detail_SignalGeneratorLinkManagers::kRfLinkMgr);
    Is_Equip_Present();
    detail_SignalGeneratorLinkManagers::CommonManagerMissing("C2830CommonManager::SetGeneratorOutputState");
}

void CRFLinkManager_2830::TE_Set_DL_Level(double& level) {
    ManagerProfile profile("CRFLinkManager_2830::TE_Set_DL_Level", detail_SignalGeneratorLinkManagers::kRfLinkMgr);
    Is_Equip_Present();
    if (level == m_linkInfo.dlLevel) return;
    // Read as a query: an unread "*OPC?" reply would answer the next query.
    m_session->QueryFormatted("POW %;*OPC?", level);
    platform::SleepMs(200);
    m_linkInfo.dlLevel = level;
}

void CRFLinkManager_2830::TE_Set_DL_Frequency(double& mhz, bool) {
    ManagerProfile profile("CRFLinkManager_2830::TE_Set_DL_Frequency", detail_SignalGeneratorLinkManagers::kRfLinkMgr);
    Is_Equip_Present();
    if (mhz == m_linkInfo.dlFrequency) return;
    m_session->QueryFormatted("FREQ %MHZ;*OPC?", mhz);
    const double loss = detail_SignalGeneratorLinkManagers::OutputLoss(m_session, m_calibrationManager, mhz);
    m_session->Query("POW:OFFS:STAT ON;*OPC?");
    m_session->QueryFormatted("POW:OFFS %;*OPC?", -loss);
    m_lossFrequency = mhz;
    m_linkInfo.dlFrequency = mhz;
}

void CRFLinkManager_2830::TE_Preset() {
    ManagerProfile profile("CRFLinkManager_2830::TE_Preset", detail_SignalGeneratorLinkManagers::kRfLinkMgr);
    Is_Equip_Present();
    Reset_Link_Info();
    m_session->Query("SYST:LANG SCPI;*OPC?");
    m_session->Write("INST:SYST SG,ACT");
    WaitForOperationComplete();
    std::string package, waveform;
    switch (m_technology) {
        case 0: package = "CDMA2000"; waveform = "FWD_RC1-2_9channel"; break;
        case 1: package = "W-CDMA(UE Rx Test)"; waveform = "DL_RMC_12_2kbps_RX"; break;
        case 2:
        case 10: package = "GSM"; waveform = "GMSK_LB_TypeC_Burst"; break;
        default:
            m_message.str("");
            m_message << "Technology \"" << CBandHelper::TechnologyToString(m_technology) << "\" not yet supported. "
                      << "CRFLinkManager_2830::TE_Preset";
            ThrowMessage();
    }
    LoadWaveform(package, waveform);
    m_session->Write("OUTP:MOD ON");
    WaitForOperationComplete();
    detail_SignalGeneratorLinkManagers::CommonManagerMissing("C2830CommonManager::ClearStatus");
}

void CRFLinkManager_2830::WaitForOperationComplete() {
    const double timeoutSeconds = m_session->GetTimeout();
    const uint32_t limitMs = timeoutSeconds > 0 ? static_cast<uint32_t>(std::ceil(timeoutSeconds * 1000.0)) : 0;
    const uint32_t start = platform::GetTickCount();
    for (;;) {
        if (m_session->QueryDouble("*OPC?") == 1.0) return;
        if (platform::GetTickCount() - start >= limitMs) {
            m_message.str("");
            m_message << "The tester did not report operation complete (\"*OPC?\" answering 1) within the session "
                         "time-out of "
                      << limitMs << " ms. CRFLinkManager_2830::WaitForOperationComplete";
            ThrowMessage();
        }
    }
}

void CRFLinkManager_2830::LoadWaveform(const std::string& package, const std::string& waveform) {
    const double count = m_session->QueryDouble("MEM:WAVEFORM:COUNT?");
    bool found = false;
    for (int i = 0; i < count && !found; ++i) {
        const std::vector<std::string> items =
            SplitString(m_session->QueryFormatted("MEMORY:WAVEFORM:NAME? %", i), ',');
        if (items.size() < 2) continue;  // no name: counts as no match
        std::string name = items[1];
        const size_t crlf = name.find("\r\n");
        if (crlf != std::string::npos) name.resize(crlf);
        // A session that ends replies with a line feed alone leaves it here.
        if (!name.empty() && name.back() == '\n') name.pop_back();
        found = name == "\"" + waveform + "\"";
    }
    const std::string pair = "\"" + package + "\",\"" + waveform + "\"\n";
    if (!found) {
        m_session->Write("MEM:DEL:ALL");
        m_session->Write("MMEM:LOAD:WAV " + pair);
        WaitForOperationComplete();
    }
    m_session->Write("RAD:ARB:WAV " + pair);
    WaitForOperationComplete();
}

// ---- EXG ----

IRFLinkManager* CRFLinkManager_EXG::GetInstance() {
    static CRFLinkManager_EXG instance;
    return &instance;
}

void CRFLinkManager_EXG::TE_Set_Technology(int32_t&, std::string&, std::string&) {
    ManagerProfile profile("CRFLinkManager_EXG::TE_Set_Technology", detail_SignalGeneratorLinkManagers::kRfLinkMgr);
    Is_Equip_Present();
    detail_SignalGeneratorLinkManagers::CommonManagerMissing("CEXGCommonManager::SwitchApplication");
}

void CRFLinkManager_EXG::TE_Preset() {
    ManagerProfile profile("CRFLinkManager_EXG::TE_Preset", detail_SignalGeneratorLinkManagers::kRfLinkMgr);
    Is_Equip_Present();
    Reset_Link_Info();
    detail_SignalGeneratorLinkManagers::CommonManagerMissing("CEXGCommonManager::ClearStatus");
}

void CRFLinkManager_EXG::TE_Set_DL_State(bool&) {
    ManagerProfile profile("CRFLinkManager_EXG::TE_Set_DL_State", detail_SignalGeneratorLinkManagers::kRfLinkMgr);
    Is_Equip_Present();
    detail_SignalGeneratorLinkManagers::CommonManagerMissing("CEXGCommonManager::SetGeneratorOutputState");
}

void CRFLinkManager_EXG::TE_Set_DL_Level(double& level) {
    ManagerProfile profile("CRFLinkManager_EXG::TE_Set_DL_Level", detail_SignalGeneratorLinkManagers::kRfLinkMgr);
    Is_Equip_Present();
    if (level == m_linkInfo.dlLevel) return;
    m_session->QueryFormatted("POW %DBM;*OPC?", level);
    platform::SleepMs(200);
    m_linkInfo.dlLevel = level;
}

void CRFLinkManager_EXG::TE_Set_DL_Frequency(double& mhz, bool) {
    ManagerProfile profile("CRFLinkManager_EXG::TE_Set_DL_Frequency", detail_SignalGeneratorLinkManagers::kRfLinkMgr);
    Is_Equip_Present();
    if (mhz == m_linkInfo.dlFrequency) return;
    m_session->QueryFormatted("FREQ %MHZ;*OPC?", mhz);
    const double loss = detail_SignalGeneratorLinkManagers::OutputLoss(m_session, m_calibrationManager, mhz);
    m_session->QueryFormatted("POWER:IMM:OFFSET -%DB;*OPC?", loss);
    m_lossFrequency = mhz;
    m_linkInfo.dlFrequency = mhz;
}
