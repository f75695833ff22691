// The 8960 measurement manager: the Tx step sweep, the fast-device-tune
// RxTx-versus-frequency sweep and the calibration linearizer and TxRx
// sweeps built on them.
#include <cmath>
#include <cstdlib>

#include "base/CApplicationException.h"
#include "cleancal/CRFCalCleanMeasurementManager_8960.h"
#include "cleancal/CleanCalServices.h"
#include "cleancal/IRFLinkManager.h"
#include "cleancal/RemoveDuplicateEntries.h"
#include "equipment/CIEEE488_EV.h"
#include "equipment/CModConfig.h"
#include "equipment/NumberText.h"
#include "logging/streams/CUIManagerV1_0.h"
#include "managers/testers/C8960CommonManager.h"
#include "managers/testers/ManagerProfile.h"
#include "phonelib/band/CBandHelper.h"
#include "repository/TextHelpers.h"
#include "repository/pathloss/ICalibrationManager.h"

namespace {
namespace detail_Manager8960Sweeps {
constexpr uint32_t kMeasMgr = 8;
constexpr const char* kClass = "CRFCalCleanMeasurementManager_8960::";

std::string StepTimeText(double ms) {
    if (ms == 20.0) return "MS20";
    if (ms == 40.0) return "MS40";
    if (ms == 80.0) return "MS80";
    return "";
}

bool RxTxTechnology(int32_t t) { return t == 0 || t == 1 || t == 10 || t == 11; }

// A loss of the correction table with the frequency it was taken at.
struct LossAt {
    double loss = 0.0;
    double mhz = 0.0;
};
}  // namespace detail_Manager8960Sweeps
}  // namespace

void CRFCalCleanMeasurementManager_8960::TE_Config_Tx_Sweep(TE_Tx_Sweep_Cfg& config) {
    namespace d = detail_Manager8960Sweeps;
    ManagerProfile profile("TE_Config_Tx_Sweep", d::kMeasMgr);
    Is_Equip_Present();
    const std::string name = StepPowerName("TE_Config_Tx_Sweep");
    m_session->Write("SET:" + name + ":STEP:TIME " + d::StepTimeText(config.stepDurationMs));
    const int32_t steps = std::clamp(config.stepCount, 1, 99);
    m_session->SendFormatted("SET:" + name + ":STEP:COUN %", ToStringInt(steps));
    const double step = std::clamp(-std::fabs(config.levelStep), -90.0, -0.01);
    m_session->SendFormatted("SET:" + name + ":STEP %", ToStringDouble(step));
    m_session->SendFormatted("SETUP:" + name + ":TIMEOUT:STIME % MS",
                             ToStringDouble(steps * config.stepDurationMs + 5000.0));
}

void CRFCalCleanMeasurementManager_8960::TE_Start_Tx_Sweep() {
    ManagerProfile profile("TE_Start_Tx_Sweep", detail_Manager8960Sweeps::kMeasMgr);
    Is_Equip_Present();
    m_session->Write("INIT:" + StepPowerName("TE_Start_Tx_Sweep"));
    Sleep_With_Log(100);
}

void CRFCalCleanMeasurementManager_8960::TE_Wait_For_Tx_Sweep_To_Complete(int32_t timeoutMs) {
    ManagerProfile profile("TE_Wait_For_Tx_Sweep_To_Complete", detail_Manager8960Sweeps::kMeasMgr);
    Is_Equip_Present();
    Wait_For_Meas_To_Complete(timeoutMs, StepPowerName("TE_Wait_For_Tx_Sweep_To_Complete"));
}

void CRFCalCleanMeasurementManager_8960::TE_Get_Tx_Sweep_Results(std::vector<double>& results) {
    ManagerProfile profile("TE_Get_Tx_Sweep_Results", detail_Manager8960Sweeps::kMeasMgr);
    Is_Equip_Present();
    const std::string name = StepPowerName("TE_Get_Tx_Sweep_Results");
    const double start = m_session->QueryDouble("RFANALYZER:MANUAL:POWER:SELECTED?");
    const int32_t count = m_session->QueryInt("FETCH:" + name + ":COUNT:STEP?");
    const std::vector<std::string> items = SplitReply(m_session->Query("FETC:" + name + "?"));
    results.clear();
    const double limit = TE_Get_Level_Limit();
    for (size_t i = 1; i < items.size() && static_cast<int64_t>(i) <= count; ++i) {
        if (items[i] == "9.91E37") break;
        double value = std::atof(items[i].c_str());
        if (start - value > 70.0 || value < limit) break;
        if (m_technology == 1) value -= std::fabs(m_wcdmaTxPowerOffsetDb);
        results.push_back(value);
    }
    m_session->Write("INITIATE:" + name + ":OFF");
}

void CRFCalCleanMeasurementManager_8960::TE_Config_RxTx_Vs_Freq(CTE_RxTx_Vs_Freq_Cfg_Params& config) {
    namespace d = detail_Manager8960Sweeps;
    ManagerProfile profile("TE_Config_RxTx_Vs_Freq", d::kMeasMgr);
    Is_Equip_Present();
    const std::string method = std::string(d::kClass) + "TE_Config_RxTx_Vs_Freq";
    m_message.str("");
    if (config.Step_Length_ms != 20.0 && config.Step_Length_ms != 10.0) {
        m_message << "Unsupported step width of " << config.Step_Length_ms << " ms." << " Use value 10 ms or 20 ms only. "
                  << method;
        FailMessage();
    }
    const size_t n = config.Channel_List.size();
    if (n < 1 || n > 20) {
        m_message << "Given channel list contains " << n << " channels. Use between 1 and 20 channels inclusive. "
                  << method;
        FailMessage();
    }
    Common()->Clear_Path_Loss_Table();
    std::vector<C8960CommonManager::CorrectionEntry> table;
    ICalPathProvider* paths = m_calPathManager ? m_calPathManager : cleancal_services::GetCalPathManager();
    if (!paths) cleancal_services::ThrowNotAvailable("the cal path manager");
    const int32_t inputPath = paths->GetInputCalPath(m_session);
    const int32_t outputPath = paths->GetOutputCalPath(m_session);
    const double dlOffset = (m_technology == 10 || m_technology == 11) ? 0.5 : 0.0;
    const double decimation = static_cast<double>(n) / 10.0;
    double nextPick = 0.0;
    d::LossAt worstUl, worstDl, smallestDl;
    std::string ulList, dlList;
    for (size_t i = 0; i < n; ++i) {
        const int32_t channel = config.Channel_List[i];
        const double ul = CBandHelper::CalculateULFrequency(m_band, channel, true);
        const int32_t offsetKhz = i < config.DL_Offset_List.size() ? config.DL_Offset_List[i] : 0;
        double dl = CBandHelper::CalculateDLFrequency(m_band, channel, true) + dlOffset;
        if (offsetKhz != 0) dl = CBandHelper::CalculateDLFrequency(m_band, channel, true) + offsetKhz / 1000;
        if (ul < 293.0 || ul > 2700.0) {
            m_message << "Unsupported uplink frequency of " << ul << " MHz."
                      << " Use values of 293. and 2700 MHz inclusive. Check input channel list. " << method;
            FailMessage();
        }
        if (dl < 292.0 || dl > 2700.0) {
            m_message << "Unsupported downlink frequency of " << dl << " MHz."
                      << " Use values of 292. and 2700 MHz inclusive. Check input channel list. " << method;
            FailMessage();
        }
        ulList += (i ? "," : "") + ListNumber(ul) + "MHz";
        dlList += (i ? "," : "") + ListNumber(dl) + "MHz";
        if (n <= 10 || static_cast<double>(i) >= nextPick) {
            const double ulLoss = NegatedLoss(inputPath, ul);
            table.emplace_back(ul, ulLoss);
            const double dlLoss = NegatedLoss(outputPath, dl);
            table.emplace_back(dl, dlLoss);
            if (table.size() == 2) {
                worstUl = {ulLoss, ul};
                worstDl = {dlLoss, dl};
                smallestDl = {dlLoss, dl};
            } else {
                if (std::fabs(ulLoss) > std::fabs(worstUl.loss)) worstUl = {ulLoss, ul};
                if (std::fabs(dlLoss) > std::fabs(worstDl.loss)) worstDl = {dlLoss, dl};
                if (std::fabs(dlLoss) < std::fabs(smallestDl.loss)) smallestDl = {dlLoss, dl};
            }
            nextPick += decimation;
        }
    }
    std::string txList, rxList;
    const RefPtr<C8960CommonManager> common = Common();
    for (size_t j = 0; j < config.UL_Level_List.size(); ++j) {
        const double tx = config.UL_Level_List[j];
        // Both lists are built with one entry per step; a shorter Rx list is
        // not read past its end.
        if (j >= config.DL_Level_List.size()) break;
        const double rx = config.DL_Level_List[j];
        std::string text;
        const auto check = [&](bool ok, const d::LossAt& at, const char* direction) {
            if (ok) return;
            m_message.str("");
            m_message << "8960 ERROR at " << at.mhz << " MHz " << direction << " frequency. " << text << ". "
                      << method;
            FailMessage();
        };
        check(common->IsValidULLevel(tx, worstUl.loss, text), worstUl, "uplink");
        check(common->IsValidDLLevel(rx, worstDl.loss, text), worstDl, "downlink");
        check(common->IsValidDLLevel(rx, smallestDl.loss, text), smallestDl, "downlink");
        if (j == 0) TE_Set_UL_Expected_Level(tx);
        txList += (j ? "," : "") + ListNumber(tx);
        rxList += (j ? "," : "") + ListNumber(rx);
    }
    common->Set_Path_Loss_Table(table);
    m_session->Write("INITiate:CFDTune:OFF");
    m_session->SendFormatted("SETup:CFDTune:POWer:STEP:LENGth MS%", ToStringDouble(config.Step_Length_ms));
    m_session->SendFormatted("SETup:CFDTune:POWer:STEP:COUNt %",
                             ToStringUInt(static_cast<uint32_t>(config.DL_Level_List.size())));
    m_session->SendFormatted("SETup:CFDTune:FREQuency:STEP:COUNt %", ToStringUInt(static_cast<uint32_t>(n)));
    m_session->SendFormatted("SETup:CFDTune:MS:TX:POWer:STEP %", txList);
    m_session->SendFormatted("SETup:CFDTune:MS:RX:POWer:STEP %", rxList);
    m_session->Write("SETup:CFDTune:MS:TX:POWer:STEP:STARt 0");
    m_session->Write("SETup:CFDTune:MS:RX:POWer:STEP:STARt 0");
    m_session->SendFormatted("SETup:CFDTune:MS:TX:FREQuency:STEP %", ulList);
    m_session->SendFormatted("SETup:CFDTune:MS:RX:FREQuency:STEP %", dlList);
    m_session->Write("SETup:CFDTune:MS:TX:FREQuency:STEP:STARt 0");
    m_session->Write("SETup:CFDTune:MS:RX:FREQuency:STEP:STARt 0");
    m_session->SendFormatted(
        "SETup:CFDTune:TIMeout:STIMe %MS",
        ToStringDouble(config.Step_Length_ms * static_cast<double>(config.UL_Level_List.size() * n) + 5000.0));
    const bool firstOffset = !config.DL_Offset_List.empty() && config.DL_Offset_List[0] != 0;
    if (m_technology == 10 || m_technology == 11 || (m_technology == 1 && firstOffset))
        m_session->Query("SETup:CFDTune:MS:RX:MODulation:STATe 0;*OPC?");
}

void CRFCalCleanMeasurementManager_8960::TE_Start_RxTx_Vs_Freq() {
    ManagerProfile profile("TE_Start_RxTx_Vs_Freq", detail_Manager8960Sweeps::kMeasMgr);
    Is_Equip_Present();
    if (!detail_Manager8960Sweeps::RxTxTechnology(m_technology))
        TechnologyNotSupported(m_technology, "TE_Start_RxTx_Vs_Freq");
    m_session->Write("INITiate:CFDTune");
    Sleep_With_Log(100);
    for (int i = 0; i < 10; ++i) {
        Sleep_With_Log(10);
        if (m_session->QueryInt("INITiate:CFDTune:ARM?") != 0) break;
    }
}

void CRFCalCleanMeasurementManager_8960::TE_Get_RxTx_Vs_Freq_Results(int32_t& expected,
                                                                     std::vector<std::vector<double>>& results) {
    namespace d = detail_Manager8960Sweeps;
    ManagerProfile profile("TE_Get_RxTx_Vs_Freq_Results", d::kMeasMgr);
    Is_Equip_Present();
    if (!d::RxTxTechnology(m_technology)) TechnologyNotSupported(m_technology, "TE_Get_RxTx_Vs_Freq_Results");
    const std::vector<std::string> items = SplitReply(m_session->Query("FETCh:CFDTune?"));
    const size_t n = items.size();
    if (n == 0) Fail("No results returned for FDTune Fetch");
    const int32_t integrity = std::atoi(items[0].c_str());
    m_message.str("");
    if (integrity == 30) {
        m_message << " Measurement indicator " << items[0] << " = "
                  << C8960CommonManager::GetMeasurementIndicatorSummary(30) << ". ";
        FailMessage();
    }
    const int32_t steps = m_session->QueryInt("SETup:CFDTune:POWer:STEP:COUNt?");
    const int64_t wanted = static_cast<int64_t>(expected) * steps;
    if (n < 4 || static_cast<uint64_t>(n - 4) < static_cast<uint64_t>(wanted)) {
        m_message << "The measurement does not have enough results. " << " Measurement indicator " << items[0] << " = "
                  << C8960CommonManager::GetMeasurementIndicatorSummary(integrity) << ". ";
        if (n > 3)
            m_message << " Number of measurements expected is " << wanted << "."
                      << " Number of measurements available is " << items[3] << ". ";
        m_message << d::kClass << "TE_Get_RxTx_Vs_Freq_Results";
        FailMessage();
    }
    const int32_t frequencies = static_cast<int32_t>(std::atof(items[1].c_str()));
    const int32_t perFrequency = static_cast<int32_t>(std::atof(items[2].c_str()));
    if (frequencies != expected) {
        m_message << "Number of expected and actual measured frequencies differs." << " There are " << expected
                  << " and " << frequencies << " respectively. " << d::kClass << "TE_Get_RxTx_Vs_Freq_Results";
        FailMessage();
    }
    results.clear();
    for (int32_t f = 0; f < frequencies; ++f) {
        std::vector<double> inner;
        for (int32_t s = 0; s < perFrequency; ++s) {
            // Values past the end of the reply are not read.
            const size_t at = 4 + static_cast<size_t>(f) * static_cast<size_t>(std::max(perFrequency, 0)) +
                              static_cast<size_t>(s);
            if (at >= n) break;
            double value = std::atof(items[at].c_str());
            if (m_technology == 1) value -= std::fabs(m_wcdmaTxPowerOffsetDb);
            inner.push_back(value);
        }
        results.push_back(inner);
    }
}

void CRFCalCleanMeasurementManager_8960::TE_Close_RxTx_Measurement() {
    ManagerProfile profile("TE_Close_RxTx_Measurement", detail_Manager8960Sweeps::kMeasMgr);
    Is_Equip_Present();
    m_session->Write("INITiate:CFDTune:OFF");
}

void CRFCalCleanMeasurementManager_8960::TE_Get_Cal_RxTx_Vs_Freq_Results(int32_t expected,
                                                                         std::vector<std::vector<double>>& results,
                                                                         int32_t) {
    ManagerProfile profile("TE_Get_Cal_RxTx_Vs_Freq_Results", detail_Manager8960Sweeps::kMeasMgr);
    Is_Equip_Present();
    TE_Get_RxTx_Vs_Freq_Results(expected, results);
    m_session->Write("INITiate:CFDTune:OFF");
}

void CRFCalCleanMeasurementManager_8960::TE_Config_Cal_Lin_Sweep(std::vector<TE_Segment>& segments,
                                                                 int32_t& startIndex, double&) {
    namespace d = detail_Manager8960Sweeps;
    ManagerProfile profile("TE_Config_Cal_Lin_Sweep", d::kMeasMgr);
    Is_Equip_Present();
    const std::string method = std::string(d::kClass) + "TE_Config_Cal_Lin_Sweep";
    if (segments.empty())
        Fail("Test Equipment Parameters are empty. Make sure all parameters are populated correctly." + method);
    if (startIndex < 0 || static_cast<size_t>(startIndex) >= segments.size()) {
        m_message.str("");
        m_message << "Start segment " << startIndex << " lies outside the " << segments.size() << " segments. "
                  << method;
        FailMessage();
    }
    const std::string name = StepPowerName("TE_Config_Cal_Lin_Sweep");
    CModConfig modulation(m_personality == 0 ? 22u : 23u);
    const TE_Segment& s = segments[static_cast<size_t>(startIndex)];
    Common()->ClearStatus();
    IRFLinkManager* link = Link();
    link->TE_Set_DL_Mod_Type(&modulation);
    if (CBandHelper::IsTimeDivisionBand(m_band)) {
        bool off = false;
        link->TE_Set_DL_State(off);
    }
    const double ul = CBandHelper::CalculateULFrequency(m_band, s.channel, true);
    const double dl = CBandHelper::CalculateDLFrequency(m_band, s.channel, true) +
                      ((m_technology == 10 || m_technology == 11) ? 0.5 : 0.0);
    m_session->Write("RFANalyzer:CONTrol:MEASurement:FREQuency:AUTO OFF");
    m_session->QueryFormatted("CALL:CELL:RFGENERATOR:FREQUENCY %MHz;*OPC?", dl);
    m_session->QueryFormatted("RFANalyzer:MANual:MEASurement:MFREQuency %MHz;*OPC?", ul);
    const RefPtr<C8960CommonManager> common = Common();
    common->Clear_Path_Loss_Table();
    ICalPathProvider* paths = m_calPathManager ? m_calPathManager : cleancal_services::GetCalPathManager();
    if (!paths) cleancal_services::ThrowNotAvailable("the cal path manager");
    common->Set_Path_Loss_Table({{ul, NegatedLoss(paths->GetInputCalPath(m_session), ul)}});
    m_session->Write("RFAN:CONT:POW:AUTO OFF");
    m_session->QueryFormatted("RFANALYZER:MANUAL:POWER:SELECTED %;*OPC?", s.expectedUlPowerDbm);
    m_session->Write("SETUP:" + name + ":STEP:TIME " + d::StepTimeText(s.segmentLengthMs));
    const int32_t count = std::clamp(static_cast<int32_t>(segments.size()) - startIndex, 1, 100);
    m_session->SendFormatted("SETUP:" + name + ":STEP:COUN %", ToStringInt(count - 1));
    m_session->SendFormatted("SETUP:" + name + ":TIMEOUT:STIME % MS",
                             ToStringDouble(count * s.segmentLengthMs + 5000.0));
    double step = -std::fabs(s.levelStepDb);
    if (step > -0.01) step = -0.2;
    if (step < -90.0) step = -90.0;
    m_session->SendFormatted("SETUP:" + name + ":STEP:LEVEL % DB", ToStringDouble(step));
}

void CRFCalCleanMeasurementManager_8960::TE_Start_Cal_Lin_Sweep() {
    ManagerProfile profile("TE_Start_Cal_Lin_Sweep", detail_Manager8960Sweeps::kMeasMgr);
    TE_Start_Tx_Sweep();
}

void CRFCalCleanMeasurementManager_8960::TE_Get_Cal_Lin_Sweep_Results(std::vector<double>& results) {
    namespace d = detail_Manager8960Sweeps;
    ManagerProfile profile("TE_Get_Cal_Lin_Sweep_Results", d::kMeasMgr);
    Is_Equip_Present();
    const std::string name = StepPowerName("TE_Get_Cal_Lin_Sweep_Results");
    m_session->QueryDouble("RFANALYZER:MANUAL:POWER:SELECTED?");
    const int32_t count = m_session->QueryInt("FETCH:" + name + ":COUNT:STEP?");
    const std::string reply = m_session->Query("FETC:" + name + "?");
    const std::vector<std::string> items = SplitReply(reply);
    results.clear();
    const std::string integrity = items.empty() ? std::string() : items[0];
    if (integrity != "+0")
        GetUIManager()->WriteDebug("Warning: non-zero integrity indicator {" + integrity + "}." + reply, true);
    // A reply with fewer items than the step count is refused rather than
    // read past its end.
    if (count > 0 && items.size() < static_cast<size_t>(count) + 1) {
        bool ended = false;
        for (size_t i = 1; i < items.size(); ++i) ended = ended || items[i] == "9.91E37";
        if (!ended) {
            m_session->Write("INITIATE:" + name + ":OFF");
            m_message.str("");
            m_message << "The step measurement returned " << (items.empty() ? 0 : items.size() - 1)
                      << " results, while " << count << " steps were counted. " << d::kClass
                      << "TE_Get_Cal_Lin_Sweep_Results";
            FailMessage();
        }
    }
    for (size_t i = 1; i < items.size() && static_cast<int64_t>(i) <= count; ++i) {
        if (items[i] == "9.91E37") break;
        double value = std::atof(items[i].c_str());
        if (m_technology == 1) value -= std::fabs(m_wcdmaTxPowerOffsetDb);
        results.push_back(value);
    }
    m_session->Write("INITIATE:" + name + ":OFF");
}

void CRFCalCleanMeasurementManager_8960::TE_Config_Cal_TxRx_Sweep(std::vector<TE_Segment>& segments,
                                                                  int32_t& startIndex, double&, int32_t extraSteps,
                                                                  int32_t, int32_t pilotOnly) {
    namespace d = detail_Manager8960Sweeps;
    ManagerProfile profile("TE_Config_Cal_TxRx_Sweep", d::kMeasMgr);
    Is_Equip_Present();
    if (startIndex < 0 || static_cast<size_t>(startIndex) >= segments.size()) {
        m_message.str("");
        m_message << "Start segment " << startIndex << " lies outside the " << segments.size() << " segments. "
                  << d::kClass << "TE_Config_Cal_TxRx_Sweep";
        FailMessage();
    }
    if (pilotOnly) GetUIManager()->WriteDebug("Pilot-only feature not supported on Agilent 8960", true);
    const std::vector<TE_Segment> s(segments.begin() + startIndex, segments.end());
    CTE_RxTx_Vs_Freq_Cfg_Params config;
    for (size_t i = 0; i < s.size(); ++i) {
        if (i > 0 && s[i].channel == s[i - 1].channel && s[i].channel2 == s[i - 1].channel2) continue;
        config.Channel_List.push_back(s[i].channel);
        config.DL_Offset_List.push_back(s[i].frequencyOffsetKHz);
        config.Aux_List.push_back(s[i].rfMode);
    }
    RemoveDuplicateEntries(config.Aux_List);
    if (config.Aux_List.size() > 1) GetUIManager()->WriteError("Multi-band sweeps not supported on Agilent 8960", true);
    size_t p = 1;
    while (p < s.size() && s[p].channel == s[0].channel && s[p].channel2 == s[0].channel2) ++p;
    for (size_t i = 0; i < p; ++i) {
        config.UL_Level_List.push_back(s[i].expectedUlPowerDbm);
        config.DL_Level_List.push_back(s[i].dlLevelDbm);
    }
    if (extraSteps > 1) {
        ICalPathProvider* paths = m_calPathManager ? m_calPathManager : cleancal_services::GetCalPathManager();
        if (!paths) cleancal_services::ThrowNotAvailable("the cal path manager");
        if (!m_calibrationManager) cleancal_services::ThrowNotAvailable("the path-loss calibration manager");
        const double loss = m_calibrationManager->GetLoss(
            paths->GetInputCalPath(m_session), CBandHelper::CalculateULFrequency(m_band, config.Channel_List[0], true));
        for (int32_t e = 0; e < extraSteps - 1; ++e) {
            config.UL_Level_List.push_back(std::fabs(loss) - 73.0 + 3.0);
            config.DL_Level_List.push_back(s[p - 1].dlLevelDbm);
        }
    }
    config.Step_Length_ms = s[0].segmentLengthMs;
    Common()->ClearStatus();
    TE_Config_RxTx_Vs_Freq(config);
}

void CRFCalCleanMeasurementManager_8960::TE_Start_Cal_TxRx_Sweep() {
    ManagerProfile profile("TE_Start_Cal_TxRx_Sweep", detail_Manager8960Sweeps::kMeasMgr);
    TE_Start_RxTx_Vs_Freq();
}
