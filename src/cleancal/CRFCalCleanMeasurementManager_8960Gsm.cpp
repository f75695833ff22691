// The 8960 measurement manager: GSM polar and non-polar Tx step sweeps on
// the PCAL step measurement, and the start and end of the GSM V4 frame
// sweep's Tx power sequence.
#include <cmath>
#include <cstdlib>

#include "base/CApplicationException.h"
#include "cleancal/CRFCalCleanMeasurementManager_8960.h"
#include "equipment/CIEEE488_EV.h"
#include "equipment/NumberText.h"
#include "managers/testers/C8960CommonManager.h"
#include "managers/testers/ManagerProfile.h"

namespace {
namespace detail_Manager8960Gsm {
constexpr uint32_t kMeasMgr = 8;
constexpr const char* kClass = "CRFCalCleanMeasurementManager_8960::";
}  // namespace detail_Manager8960Gsm
}  // namespace

void CRFCalCleanMeasurementManager_8960::TE_Config_GSM_Tx_Sweep_Polar(GSM_Tx_Sweep_Cfg& config) {
    ManagerProfile profile("TE_Config_GSM_Tx_Sweep_Polar", detail_Manager8960Gsm::kMeasMgr);
    Is_Equip_Present();
    CheckGsm("TE_Config_GSM_Tx_Sweep_Polar");
    bool narrow = false;
    TE_Config_GSM_PAvT(config, &narrow);
}

void CRFCalCleanMeasurementManager_8960::TE_Start_GSM_Tx_Sweep_Polar() {
    ManagerProfile profile("TE_Start_GSM_Tx_Sweep_Polar", detail_Manager8960Gsm::kMeasMgr);
    Is_Equip_Present();
    CheckGsm("TE_Start_GSM_Tx_Sweep_Polar");
    TE_Start_GSM_PAvT();
}

void CRFCalCleanMeasurementManager_8960::TE_Get_GSM_Tx_Sweep_Results_Polar(
    int32_t* expected, std::vector<std::pair<double, double>>& results) {
    ManagerProfile profile("TE_Get_GSM_Tx_Sweep_Results_Polar", detail_Manager8960Gsm::kMeasMgr);
    Is_Equip_Present();
    CheckGsm("TE_Get_GSM_Tx_Sweep_Results_Polar");
    TE_Get_GSM_PAvT(expected, results);
}

void CRFCalCleanMeasurementManager_8960::TE_Config_GSM_Tx_Sweep(GSM_Tx_Sweep_Cfg& config) {
    ManagerProfile profile("TE_Config_GSM_Tx_Sweep", detail_Manager8960Gsm::kMeasMgr);
    Is_Equip_Present();
    CheckGsm("TE_Config_GSM_Tx_Sweep");
    if (config.listMode)
        Fail(std::string("List Mode Power measurements not yet supported on Agilent 8960") +
             detail_Manager8960Gsm::kClass + "TE_Config_GSM_Tx_Sweep");
    bool narrow = true;
    TE_Config_GSM_PAvT(config, &narrow);
}

void CRFCalCleanMeasurementManager_8960::TE_Start_GSM_Tx_Sweep() {
    ManagerProfile profile("TE_Start_GSM_Tx_Sweep", detail_Manager8960Gsm::kMeasMgr);
    Is_Equip_Present();
    CheckGsm("TE_Start_GSM_Tx_Sweep");
    TE_Start_GSM_PAvT();
}

void CRFCalCleanMeasurementManager_8960::TE_Config_GSM_PAvT(GSM_Tx_Sweep_Cfg& config, bool* narrowFilter) {
    ManagerProfile profile("TE_Config_GSM_PAvT", detail_Manager8960Gsm::kMeasMgr);
    Is_Equip_Present();
    CheckGsm("TE_Config_GSM_PAvT");
    if (config.numSteps < 1 || config.numSteps > 512) {
        m_message.str("");
        m_message << "The number of steps of " << config.numSteps << " is not supported." << " Use values between "
                  << 0 << " and " << 512 << " inclusive. " << detail_Manager8960Gsm::kClass << "TE_Config_GSM_PAvT";
        FailMessage();
    }
    m_session->Query("CALL:CELL:OPERating:MODE CW;*OPC?");
    m_session->QueryFormatted("RFAnalyzer:CW:EXPected:POWer %;*OPC?", config.expectedPower);
    m_session->SendFormattedDouble("SETup:PCALibration:TIMeout:STIMe %MS",
                                   config.numSteps + 5000 + config.stepLength / 1000.0);
    m_session->Write("SETup:PCAL:TRIGger:SOUR RISE");
    if (config.useTriggerThreshold)
        m_session->SendFormattedDouble("SETup:PCAL:TRIGger:THREShold %", config.triggerThreshold);
    else
        m_session->Write("SETup:PCAL:TRIGger:THREShold 20");
    m_session->Write("SETup:PCAL:WAVeform:TYPe DISCrete");
    m_session->Write("SETup:PCAL:TRIGger:DELay 0");
    m_session->Write(narrowFilter && *narrowFilter ? "SETup:PCALibration:FILTer ENAR" : "SETup:PCALibration:FILTer WIDE");
    m_session->Write("SETup:PCAL:RESult:TYPE PCAL");
    m_session->SendFormattedInt("SETup:PCAL:STEP:COUNt %", config.numSteps);
    std::string centres, widths;
    for (int32_t i = 1; i <= config.numSteps; ++i) {
        const double centre =
            (config.triggerOffset + (i - 1) * config.stepLength + config.measLength * 0.5) / 1e6;
        centres += (i > 1 ? "," : "") + ListNumber(centre);
        widths += (i > 1 ? "," : "") + ListNumber(config.measLength / 1e6);
    }
    m_session->SendFormatted("SETup:PCAL:STEP:CENTer %", centres);
    m_session->SendFormatted("SETup:PCAL:STEP:WIDth %", widths);
}

void CRFCalCleanMeasurementManager_8960::TE_Start_GSM_PAvT() {
    ManagerProfile profile("TE_Start_GSM_PAvT", detail_Manager8960Gsm::kMeasMgr);
    Is_Equip_Present();
    CheckGsm("TE_Start_GSM_PAvT");
    m_session->Write("INIT:PCALibration:ON");
}

void CRFCalCleanMeasurementManager_8960::TE_Get_GSM_PAvT(int32_t* expected,
                                                         std::vector<std::pair<double, double>>& results) {
    namespace d = detail_Manager8960Gsm;
    ManagerProfile profile("TE_Get_GSM_PAvT", d::kMeasMgr);
    Is_Equip_Present();
    CheckGsm("TE_Get_GSM_PAvT");
    const std::vector<std::string> powers = SplitReply(m_session->Query("FETCh:PCALibration:POWer?"));
    const std::vector<std::string> phases = SplitReply(m_session->Query("FETCh:PCALibration:PHASe?"));
    uint32_t code = static_cast<uint32_t>(m_session->QueryInt("FETCh:PCALibration:INTegrity?"));
    std::vector<int32_t> tolerated{13};
    TE_Check_Integrity(code, tolerated);
    m_message.str("");
    if (powers.size() != phases.size()) {
        m_message << "Level and Phase arrays returned by equipment differ in size." << " They have " << powers.size()
                  << " and " << phases.size() << " elements respectively. " << d::kClass << "TE_Get_GSM_PAvT";
        throw CApplicationException("Phase/Amplitude Measurements Mismatch", m_message.str(), "", -1, "");
    }
    const int32_t wanted = expected ? *expected : 0;
    if (static_cast<int64_t>(powers.size()) != wanted) {
        m_message << "Unexpected number of Phase and Amplitude measurements available." << " There are "
                  << powers.size() << " available, while " << wanted << " results are expected."
                  << " Measurement indicator " << code << " = "
                  << C8960CommonManager::GetMeasurementIndicatorSummary(static_cast<int>(code)) << ". " << d::kClass
                  << "TE_Get_GSM_PAvT";
        FailMessage();
    }
    results.clear();
    if (powers.empty()) {
        m_session->Write("INIT:PCALibration:OFF");
        return;
    }
    const double first = std::atof(powers[0].c_str());
    results.emplace_back(first, 0.0);
    const double pi = std::acos(-1.0);
    for (size_t i = 1; i < powers.size(); ++i) {
        const double amplitude = std::atof(powers[i].c_str()) + first;
        const double phase = std::atof(phases[i].c_str());
        const bool noValue = code == 13 && phase == 9.91e37 && amplitude < -20.0;
        results.emplace_back(amplitude, noValue ? 0.0 : phase * pi / 180.0);
    }
    m_session->Write("INIT:PCALibration:OFF");
}

void CRFCalCleanMeasurementManager_8960::TE_Get_GSM_Tx_Sweep_Results(int32_t* expected, std::vector<double>& results,
                                                                     int32_t) {
    namespace d = detail_Manager8960Gsm;
    ManagerProfile profile("TE_Get_GSM_Tx_Sweep_Results", d::kMeasMgr);
    Is_Equip_Present();
    CheckGsm("TE_Get_GSM_Tx_Sweep_Results");
    results.clear();
    const std::vector<std::string> powers = SplitReply(m_session->Query("FETCh:PCALibration:POWer?"));
    uint32_t code = static_cast<uint32_t>(m_session->QueryInt("FETCh:PCALibration:INTegrity?"));
    const int32_t wanted = expected ? *expected : 0;
    if (static_cast<int64_t>(powers.size()) != wanted) {
        m_message.str("");
        m_message << "Unexpected number of Amplitude measurements available." << " There are " << powers.size()
                  << " available, while " << wanted << " results are expected." << " Measurement indicator " << code
                  << " = " << C8960CommonManager::GetMeasurementIndicatorSummary(static_cast<int>(code)) << ". "
                  << d::kClass << "TE_Get_GSM_Tx_Sweep_Results";
        FailMessage();
    }
    std::vector<int32_t> none;
    TE_Check_Integrity(code, none);
    results.clear();
    if (!powers.empty()) {
        const double first = std::atof(powers[0].c_str());
        results.push_back(first);
        for (size_t i = 1; i < powers.size(); ++i) results.push_back(std::atof(powers[i].c_str()) + first);
    }
    m_session->Write("INIT:PCALibration:OFF");
}

void CRFCalCleanMeasurementManager_8960::TE_Start_GSM_V4_Sweep() {
    ManagerProfile profile("TE_Start_GSM_V4_Sweep", detail_Manager8960Gsm::kMeasMgr);
    Is_Equip_Present();
    m_session->Write("INITiate:TXPower");
    // Polled until armed; a read that brings no reply at all ends the wait
    // instead of polling forever.
    for (;;) {
        const std::string reply = m_session->Query("INITiate:TXPower:GFDTUNe:ARMed?");
        if (reply.find_first_not_of(" \t\r\n") == std::string::npos)
            Fail(std::string("The test set did not answer whether the Tx power sequence is armed. ") +
                 detail_Manager8960Gsm::kClass + "TE_Start_GSM_V4_Sweep");
        if (CIEEE488_EV::ParseInt(reply) != 0) break;
    }
}

void CRFCalCleanMeasurementManager_8960::TE_End_GSM_V4_Sweep() {
    ManagerProfile profile("TE_End_GSM_V4_Sweep", detail_Manager8960Gsm::kMeasMgr);
    Is_Equip_Present();
    m_session->Write("INITiate:TXPower:OFF");
}
