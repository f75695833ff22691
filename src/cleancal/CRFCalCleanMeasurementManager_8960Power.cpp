// The 8960 measurement manager: Tx channel power with re-levelling, ACLR,
// power with ACLR, and ORFS due to modulation.
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "base/CApplicationException.h"
#include "cleancal/CRFCalCleanMeasurementManager_8960.h"
#include "cleancal/IRFLinkManager.h"
#include "equipment/CIEEE488_EV.h"
#include "equipment/NumberText.h"
#include "managers/testers/C8960CommonManager.h"
#include "managers/testers/ManagerProfile.h"
#include "phonelib/band/CBandHelper.h"
#include "repository/TextHelpers.h"

namespace {
namespace detail_Manager8960Power {
constexpr uint32_t kMeasMgr = 8;
constexpr const char* kClass = "CRFCalCleanMeasurementManager_8960::";

// Reads "value separator value separator ..." into the fields in order; a
// value that cannot be read leaves its field and the rest unchanged.
void ReadFields(const std::string& reply, std::initializer_list<double*> fields) {
    std::istringstream in(reply);
    for (double* field : fields) {
        double v = 0.0;
        if (!(in >> v)) return;
        if (field) *field = v;
        in.get();
    }
}
}  // namespace detail_Manager8960Power
}  // namespace

void CRFCalCleanMeasurementManager_8960::TE_Config_Tx_Power_Meas() {
    ManagerProfile profile("TE_Config_Tx_Power_Meas", detail_Manager8960Power::kMeasMgr);
    Is_Equip_Present();
    std::vector<const char*> commands;
    if (m_personality == 0)
        commands = {"SETUP:CPOWER:COUNT:STATE OFF;*OPC?", "SETUP:CPOWER:CONTINUOUS OFF;*OPC?"};
    else if (m_personality == 1 || m_personality == 10)
        commands = {"SETUP:WCPOWER:COUNT:STATE OFF;*OPC?", "SETUP:WCPOWER:CONTINUOUS OFF;*OPC?",
                    "SETUP:WCPOWER:FILTER ON;*OPC?"};
    else if (m_personality == 11)
        commands = {"SETUP:TCPOWER:COUNT:STATE OFF;*OPC?", "SETUP:TCPOWER:CONTINUOUS OFF;*OPC?",
                    "SETUP:TCPOWER:FILTER:RRC ON;*OPC?", "SETUP:TCPOWER:TRIGGER:SOURCE IMM;*OPC?",
                    "SETUP:TCPOWER:SPECial 8;*OPC?"};
    else
        TechnologyNotSupported(m_personality, "TE_Config_Tx_Power_Meas");
    for (const char* c : commands) m_session->Query(c);
}

double CRFCalCleanMeasurementManager_8960::TE_Measure_Tx_Power() {
    namespace d = detail_Manager8960Power;
    ManagerProfile profile("TE_Measure_Tx_Power", d::kMeasMgr);
    Is_Equip_Present();
    std::string name;
    if (m_personality == 0)
        name = "CPOWER";
    else if (m_personality == 1 || m_personality == 10)
        name = "WCPOWER";
    else if (m_personality == 11)
        name = "TCPOWER";
    else
        TechnologyNotSupported(m_personality, "TE_Measure_Tx_Power");
    if ((m_technology == 0 && m_algorithmType == 23) ||
        (m_personality == 0 && Link()->Get_Link_Info().modulationType == 21))
        name = "ATXPower";

    double level = m_ulExpectedLevel;
    int32_t attempts = 0;
    const int32_t retryLimit = static_cast<int32_t>(std::ceil(m_timeBudget / 9.0));
    int32_t status = -1;
    double power = 0.0;
    for (;;) {
        Common()->ClearStatus();
        m_session->QueryFormatted("INITIATE:%;*OPC?", name);
        Wait_For_Meas_To_Complete(1000, name);
        m_message.str("");
        m_message << "FETCH:" << name << "?";
        const std::vector<std::string> fields = SplitString(m_session->QueryTrimmed(m_message.str()), ',');
        if (fields.size() < 2) {
            m_message.str("");
            m_message << "Tx Power measurement response from equipment must have 2 elements, it only has "
                      << fields.size() << " elements. " << d::kClass << "TE_Measure_Tx_Power";
            FailMessage();
        }
        power = std::atof(fields[1].c_str());
        status = std::atoi(fields[0].c_str());
        ++attempts;
        if (status == 0) break;
        if (status == 5) {
            level += 9.0;
            TE_Set_UL_Expected_Level(level);
        } else if (status == 6) {
            level -= 9.0;
            TE_Set_UL_Expected_Level(level);
        }
        if (attempts > retryLimit) break;
    }
    m_session->SendFormatted("INITIATE:%:OFF", name);
    if (status == 0) return power;
    m_message.str("");
    m_message << "Tx Power measurement status is something other than normal termination. It is " << status << ": "
              << C8960CommonManager::GetMeasurementIndicatorSummary(status) << ". Retried the measurement "
              << attempts << " times. " << d::kClass << "TE_Measure_Tx_Power";
    FailMessage();
}

double CRFCalCleanMeasurementManager_8960::TE_Measure_Power_ACLR(TE_Power_ACLR_Params& params,
                                                                  TE_ACLR_Results& results) {
    ManagerProfile profile("TE_Measure_Power_ACLR", detail_Manager8960Power::kMeasMgr);
    Is_Equip_Present();
    if (params.technology == 1 && params.bandwidthType == 3) {
        m_message.str("");
        m_message << "Technology " << CBandHelper::TechnologyToString(m_technology) << " DC-HSUPA not yet supported. "
                  << detail_Manager8960Power::kClass << "TE_Measure_Power_ACLR";
        FailMessage();
    }
    TE_Config_Tx_Power_Meas();
    TE_Set_UL_Expected_Level(params.expectedLevel + params.levelMargin);
    const double power = TE_Measure_Tx_Power();
    TE_Set_UL_Expected_Level(power + params.levelMargin);
    TE_Measure_ACLR(params.aclrAverages, results);
    return power;
}

void CRFCalCleanMeasurementManager_8960::TE_Measure_ACLR(int32_t averages, TE_ACLR_Results& r) {
    namespace d = detail_Manager8960Power;
    r.eutraValid = 0;
    ManagerProfile profile("TE_Measure_ACLR", d::kMeasMgr);
    Is_Equip_Present();
    Common()->ClearStatus();
    double unused = 0.0;
    if (m_technology == 0) {
        m_session->SendCmdParam(21, "ON");
        m_session->SendCmdParam(20, ToStringInt(averages));
        m_session->SendCmdParam(23, "OFF");
        m_session->SendCmdParam(22, ToStringInt(averages));
        m_session->SendCmd(19);
        Wait_For_Meas_To_Complete(30000, "CTXS");
        const std::string reply = m_session->QueryCmd(18);
        m_session->SendCmd(17);
        d::ReadFields(reply, {&unused, &unused, &r.aclrMinus1, &r.aclrPlus1, &r.aclrMinus2, &r.aclrPlus2});
    } else if (m_technology == 1) {
        m_session->SendCmdParam(985, ToStringInt(averages));
        m_session->SendCmd(986);
        m_session->SendCmd(869);
        Wait_For_Meas_To_Complete(30000, "WACL");
        const std::string reply = m_session->QueryCmd(890);
        m_session->QueryCmdInt(963);
        m_session->SendCmd(853);
        d::ReadFields(reply, {&r.aclrMinus1, &r.aclrPlus1, &r.aclrMinus2, &r.aclrPlus2});
    } else if (m_technology == 11) {
        m_session->Query("SETup:TACL:CONTinuous OFF;*OPC?");
        m_session->QueryFormatted("SETup:TACL:COUNt:SNUMber %;*OPC?", averages);
        m_session->Query("SETUP:TACLeakage:SPECial 8;*OPC?");
        m_session->Write("INITIATE:TACL");
        Wait_For_Meas_To_Complete(30000, "TACL");
        const std::string reply = m_session->Query("FETCh:TACL:ALL?");
        m_session->Write("INITIATE:TACL:OFF");
        d::ReadFields(reply, {&unused, &unused, &unused, &unused, &unused, &unused, &r.aclrMinus1, &r.aclrPlus1,
                              &r.aclrMinus2, &r.aclrPlus2});
    } else {
        m_message.str("");
        m_message << "Technology " << CBandHelper::TechnologyToString(m_technology) << " not supported. " << d::kClass
                  << "TE_Measure_ACLR";
        FailMessage();
    }
}

void CRFCalCleanMeasurementManager_8960::TE_Config_ORFS(TE_ORFS_Config& config) {
    namespace d = detail_Manager8960Power;
    ManagerProfile profile("TE_Config_ORFS", d::kMeasMgr);
    Is_Equip_Present();
    CheckGsm("TE_Config_ORFS");
    m_message.str("");
    if (config.samples < 1 || config.samples > 999) {
        m_message << "ORFS Due-To-Mod measurement samples of " << config.samples
                  << " is not supported. The given number of samples is multiplied"
                  << " by the number of active ORFS DTM offsets and that result"
                  << " must be between 1 and 999 inclusive. " << d::kClass << "TE_Config_ORFS";
        FailMessage();
    }
    const size_t count = config.offsetsKHz.size();
    if (count < 1 || count > 22) {
        m_message << "ORFS Due-To-Mod number of offsets of " << count
                  << " is not supported. Use number of offsets between 1 and 22 inclusive. " << d::kClass
                  << "TE_Config_ORFS";
        FailMessage();
    }
    for (const char* c : {"SETup:ORFSpectrum:LIMit:SOURce ETSI", "SETup:ORFSpectrum:CONTinuous OFF",
                          "SETup:ORFSpectrum:TRIGger:SOURce AUTO", "SETup:ORFSpectrum:TRIGger:DELay 0S",
                          "SETup:ORFSpectrum:FAST OFF", "SETup:ORFSpectrum:FILTer:TYPE ANALog"})
        m_session->Write(c);
    m_measTimeoutMs = config.samples * 5.5 + 5000.0;
    m_session->SendFormattedDouble("SETup:ORFSpectrum:TIMeout %MS", m_measTimeoutMs);
    m_session->SendFormattedInt("SET:ORFS:MOD:COUN:SNUM %", config.samples);
    std::string list;
    for (size_t i = 0; i < count; ++i) list += (i ? "," : "") + ListNumber(config.offsetsKHz[i]) + "KHZ";
    m_session->SendFormatted("SETup:ORFSpectrum:MODulation:FREQuency %", list);
    m_session->SendFormattedInt("SET:ORFS:SWIT:COUN:SNUM %", 1);
    m_session->Write("SET:ORFS:SWIT:FREQ:ALL OFF");
}

void CRFCalCleanMeasurementManager_8960::TE_Measure_ORFS() {
    ManagerProfile profile("TE_Measure_ORFS", detail_Manager8960Power::kMeasMgr);
    Is_Equip_Present();
    CheckGsm("TE_Measure_ORFS");
    Common()->ClearStatus();
    m_session->Write("INIT:ORFS");
    Wait_For_Meas_To_Complete(static_cast<int32_t>(m_measTimeoutMs), "ORFS");
    m_session->Write("INIT:ORFS:OFF");
}

void CRFCalCleanMeasurementManager_8960::TE_Get_ORFS(int32_t& expected, std::vector<double>& results) {
    ManagerProfile profile("TE_Get_ORFS", detail_Manager8960Power::kMeasMgr);
    Is_Equip_Present();
    CheckGsm("TE_Get_ORFS");
    const std::vector<std::string> fields =
        SplitString(m_session->QueryTrimmed("FETCH:ORFSPECTRUM:MODULATION:ALL?"), ',');
    const int32_t integrity = m_session->QueryInt("FETCh:ORFSpectrum:INTegrity?");
    const uint32_t available = static_cast<uint32_t>(fields.size()) - 1u;
    if (fields.empty() || available < static_cast<uint32_t>(expected)) {
        m_message.str("");
        m_message << "The measurement does not have enough results." << " Measurement indicator " << integrity << " = "
                  << C8960CommonManager::GetMeasurementIndicatorSummary(integrity) << "."
                  << " Number of measurements expected is " << expected << "."
                  << " Number of measurements available is " << static_cast<int32_t>(available) << ". "
                  << detail_Manager8960Power::kClass << "TE_Get_ORFS";
        FailMessage();
    }
    results.clear();
    for (size_t i = 1; i < fields.size(); ++i) results.push_back(std::atof(fields[i].c_str()));
}
