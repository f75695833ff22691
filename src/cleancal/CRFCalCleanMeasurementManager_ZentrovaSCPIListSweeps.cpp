// The ZSCPI calibration sweeps in list mode: the generator list of an
// Rx-only sweep, the analyzer power list of a linearizer sweep, both lists
// of a combined sweep, their start and the fetch of the measured powers.
#include <algorithm>
#include <cmath>
#include <sstream>

#include "base/CApplicationException.h"
#include "cleancal/CRFCalCleanMeasurementManager_ZentrovaSCPI.h"
#include "cleancal/CleanCalServices.h"
#include "cleancal/IRFLinkManager.h"
#include "equipment/CIEEE488_EV.h"
#include "equipment/NumberText.h"
#include "logging/LogUtilities.h"
#include "managers/testermanagers/CZentrovaSCPICommonManager.h"
#include "managers/testers/ManagerProfile.h"
#include "phonelib/band/CBandHelper.h"
#include "platform/WinFormat.h"
#include "repository/IGlobalRepository.h"
#include "repository/TextHelpers.h"
#include "repository/pathloss/ICalibrationManager.h"

namespace {
namespace detail_ZentrovaSCPIListSweeps {
constexpr uint32_t kMeasMgr = 8;
constexpr const char* kClass = "CRFCalCleanMeasurementManager_ZentrovaSCPI::";

// A number as the lists write it: general notation, six significant digits.
std::string G(double value) { return platform::WinFormatDouble("%g", value); }

std::string CallProcessorName() {
    static const std::string key = std::string("Call_Processor") + "1" + "name";
    IGlobalRepository* r = GetGlobalRepository();
    return r->HasKey(key) ? ToLowerAscii(r->GetString(key)) : std::string();
}

// The worst loss of the segments so far: the first segment of the vector
// always sets it, later ones when their loss is larger in magnitude.
struct WorstLoss {
    double loss = 0.0;
    double frequency = 0.0;
    void See(size_t index, double l, double f) {
        if (index == 0 || std::fabs(l) > std::fabs(loss)) {
            loss = l;
            frequency = f;
        }
    }
};
}  // namespace detail_ZentrovaSCPIListSweeps
}  // namespace

void CRFCalCleanMeasurementManager_ZentrovaSCPI::CheckSegmentFrequency(double mhz, double highest,
                                                                       const char* direction, double namedHighest,
                                                                       const std::string& method) {
    if (mhz >= 0.4 && mhz <= highest) return;
    m_message.str("");
    m_message << "Unsupported " << direction << " frequency of " << mhz << " MHz." << " Use values of 0.4 and "
              << namedHighest << " MHz inclusive. Check input channel list. " << method;
    Fail(m_message.str());
}

void CRFCalCleanMeasurementManager_ZentrovaSCPI::CheckSegmentLevel(bool uplink, double level, double worstLoss,
                                                                   double worstMHz, const std::string& method) {
    std::string reason;
    if (uplink ? Common()->IsValidULLevel(level, worstLoss, reason) : Common()->IsValidDLLevel(level, worstLoss, reason))
        return;
    m_message.str("");
    m_message << "Zentrova SCPI ERROR at " << worstMHz << " MHz " << (uplink ? "uplink" : "downlink") << " frequency. "
              << reason << ". " << method;
    Fail(m_message.str());
}

void CRFCalCleanMeasurementManager_ZentrovaSCPI::TE_Config_Cal_Rx_Sweep_Impl(std::vector<TE_Segment>& segments,
                                                                             int32_t& startIndex, double&, int32_t,
                                                                             int32_t options) {
    namespace d = detail_ZentrovaSCPIListSweeps;
    ManagerProfile profile("TE_Config_Cal_Rx_Sweep_Impl", d::kMeasMgr);
    Is_Equip_Present();
    const std::string method = std::string(d::kClass) + "TE_Config_Cal_Rx_Sweep_Impl";
    const bool modulated = (options & 0xFF) != 0;
    const bool alternate = ((options >> 8) & 0xFF) != 0;
    Link()->TE_Preset();
    LoadLossTable();
    m_session->Write("ZNTV:SOURce:LIST:INITiate");
    Wait();
    TE_Config_DL_Waveform(m_technology, alternate, modulated, !modulated);
    const size_t start = startIndex < 0 ? 0 : static_cast<size_t>(startIndex);
    const long remaining = static_cast<long>(segments.size()) - static_cast<long>(start);
    const long n = std::clamp<long>(remaining, 1, 4000);
    m_session->SendFormatted("ZNTV:SOURce:LIST:SEGMent:COUNt %", ToStringInt(static_cast<int>(n + 1)));
    if (!m_calPathManager) Fail("The cal path manager is not available. " + method);
    const int32_t rxPath = m_calPathManager->GetOutputCalPath(m_session);
    std::ostringstream freq, duration, level, state, waveform;
    freq << "ZNTV:SOURce:LIST:SEGMent:FREQuency ";
    duration << "ZNTV:SOURce:LIST:SEGMent:DURation ";
    level << "ZNTV:SOURce:LIST:SEGMent:POWer ";
    state << "ZNTV:SOURce:LIST:SEGMent:STATe ";
    waveform << "ZNTV:SOURce:LIST:SEGMent:WAVEform ";
    const double highest = Common()->Get_TE_Max_Frequency() / 1e6;
    double offset = 0.0;
    d::WorstLoss worst;
    double lowest = -110.0;
    const double segmentDuration = start < segments.size() ? segments[start].segmentLengthMs * 0.001 : 0.0;
    for (size_t i = start; i < segments.size(); ++i) {
        const TE_Segment& s = segments[i];
        if (s.frequencyOffsetKHz != 0) offset = s.frequencyOffsetKHz / 1000.0;
        const double f = CBandHelper::CalculateDLFrequency(CBandHelper::RFModeToNVMode(s.rfMode), s.channel, true) +
                         offset;
        CheckSegmentFrequency(f, highest, "downlink", highest, method);
        worst.See(i, RoundToDecimalPlaces(m_calibrationManager->GetLoss(rxPath, f), 2), f);
        lowest = std::min(lowest, s.dlLevelDbm);
        CheckSegmentLevel(false, s.dlLevelDbm, worst.loss, worst.frequency, method);
        if (i == start) {
            freq << d::G(f * 1e6) << "," << d::G(f * 1e6);
            level << d::G(lowest) << "," << d::G(s.dlLevelDbm);
            state << "OFF,ON";
            waveform << "'CW','CW'";
            duration << d::G(segmentDuration) << "," << d::G(segmentDuration);
        } else {
            freq << "," << d::G(f * 1e6);
            level << "," << d::G(s.dlLevelDbm);
            state << ", ON";
            waveform << ",'CW'";
            duration << "," << d::G(segmentDuration);
        }
    }
    for (const std::ostringstream* list : {&freq, &level, &state, &waveform, &duration}) m_session->Write(list->str());
    bool off = false;
    Link()->TE_Set_DL_State(off);
}

void CRFCalCleanMeasurementManager_ZentrovaSCPI::TE_Config_Cal_Lin_Sweep(std::vector<TE_Segment>& segments,
                                                                         int32_t& startIndex, double&) {
    namespace d = detail_ZentrovaSCPIListSweeps;
    ManagerProfile profile("TE_Config_Cal_Lin_Sweep", d::kMeasMgr);
    Is_Equip_Present();
    const std::string method = std::string(d::kClass) + "TE_Config_Cal_Lin_Sweep";
    TE_Capabilities capabilities;
    Get_TE_Capabilities(capabilities);
    const size_t start = startIndex < 0 ? 0 : static_cast<size_t>(startIndex);
    size_t end = segments.size();
    bool cut = false;
    const std::string name = d::CallProcessorName();
    if (name == "cmw500" || name == "cmw100" || name == "anritsu mt8870a" || name == "mt8870a") {
        for (size_t i = segments.size(); i > start; --i) {
            if (segments[i - 1].secondaryTesterAction) {
                end = i;
                cut = true;
                break;
            }
        }
    }
    if (CBandHelper::IsTimeDivisionBand(m_band)) {
        bool off = false;
        Link()->TE_Set_DL_State(off);
    }
    if (!m_calPathManager) Fail("The cal path manager is not available. " + method);
    const int32_t txPath = m_calPathManager->GetInputCalPath(m_session);
    const double version = Version();
    std::ostringstream freq, level, operation;
    freq << "ZNTV:SENSe:LIST:SEGMent:FREQuency:CENTer ";
    level << (version >= 1.7 ? "ZNTV:SENSe:LIST:SEGMent:RLEVel " : "ZNTV:SENSe:LIST:SEGMent:RLEVl ");
    operation << "ZNTV:SENSe:LIST:SEGMent:OPERation ";
    m_resultBoundaries.clear();
    m_MeasuredSegmentCounts.clear();
    int32_t channel = start < segments.size() ? segments[start].channel : 0;
    int32_t channel2 = start < segments.size() ? segments[start].channel2 : 0;
    int32_t run = 0;
    int32_t measured = 0;
    const double highest = Common()->Get_TE_Max_Frequency() / 1e6;
    d::WorstLoss worst;
    for (size_t i = start; i < end; ++i) {
        const TE_Segment& s = segments[i];
        const double f = CBandHelper::CalculateULFrequency(CBandHelper::RFModeToNVMode(s.rfMode), s.channel, true);
        CheckSegmentFrequency(f, highest, "uplink", 6000.0, method);
        worst.See(i, RoundToDecimalPlaces(m_calibrationManager->GetLoss(txPath, f), 2), f);
        if (s.channel != channel || s.channel2 != channel2) {
            m_resultBoundaries.push_back(run);
            m_MeasuredSegmentCounts.push_back(measured);
            run = 0;
            measured = 0;
            channel = s.channel;
            channel2 = s.channel2;
        }
        CheckSegmentLevel(true, s.expectedUlPowerDbm, worst.loss, worst.frequency, method);
        if (i > start) {
            freq << ",";
            level << ",";
            operation << ",";
        }
        freq << d::G(f * 1e6);
        level << d::G(s.expectedUlPowerDbm);
        const int flag = static_cast<int>(cut ? s.secondaryTesterAction : s.testerAction);
        operation << flag;
        ++run;
        // Without the operation list (before version 1.3) every segment is measured.
        if (flag != 0 || version < 1.3) ++measured;
    }
    m_resultBoundaries.push_back(run);
    m_MeasuredSegmentCounts.push_back(measured);
    Common()->ClearStatus();
    m_session->Write(freq.str());
    Common()->CheckForErrors();
    m_session->Write(level.str());
    if (version >= 1.3) m_session->Write(operation.str());
    UpdateULOffsets();
    UpdateDLOffsets();
    const double segmentDuration = start < segments.size() ? segments[start].segmentLengthMs : 0.0;
    if (!capabilities.featureFlags1to4[3])
        Set_List_Segment_Timing(segmentDuration, 0.1 * segmentDuration, 0.8 * segmentDuration);
    m_session->SendFormatted(version >= 1.6 ? "ZNTV:SENSe:LIST:SEGMent:COUNt %" : "ZNTV:SENSe:LIST:SEGMent:COUNT %",
                             ToStringInt(static_cast<int>(end) - static_cast<int>(start)));
    Set_Filter_Type(m_technology, start < segments.size() ? static_cast<uint32_t>(segments[start].bandwidth) : 0u);
    m_session->Write("ZNTV:SENSe:TRIGger:TYPE IF");
    m_session->Write("ZNTV:SENSe:TRIGger:MODE RISING");
    Set_Trigger_Level(-m_LevelHeadroom);
    m_session->SendFormatted("ZNTV:SENSe:TRIGger:OFFSet %", ToStringInt(0));
}

void CRFCalCleanMeasurementManager_ZentrovaSCPI::TE_Config_Cal_TxRx_Sweep(std::vector<TE_Segment>& segments,
                                                                          int32_t& startIndex, double& startTime,
                                                                          int32_t, int32_t modulatedFlag,
                                                                          int32_t alternateFlag) {
    namespace d = detail_ZentrovaSCPIListSweeps;
    ManagerProfile profile("TE_Config_Cal_TxRx_Sweep", d::kMeasMgr);
    Is_Equip_Present();
    const std::string method = std::string(d::kClass) + "TE_Config_Cal_TxRx_Sweep";
    const bool modulated = (modulatedFlag & 0xFF) != 0;
    const bool alternate = (alternateFlag & 0xFF) != 0;
    TE_Config_Cal_Lin_Sweep(segments, startIndex, startTime);
    TE_Config_DL_Waveform(m_technology, alternate, modulated, !modulated);
    const size_t start = startIndex < 0 ? 0 : static_cast<size_t>(startIndex);
    const long remaining = static_cast<long>(segments.size()) - static_cast<long>(start);
    m_session->SendFormatted("ZNTV:SOURce:LIST:SEGMent:COUNt %",
                             ToStringInt(static_cast<int>(std::clamp<long>(remaining, 1, 2000))));
    m_session->SendFormatted("ZNTV:SOURce:LIST:SEGMent:DURation %",
                             ToStringDouble(start < segments.size() ? segments[start].segmentLengthMs : 0.0));
    const int32_t rxPath = m_calPathManager->GetOutputCalPath(m_session);
    std::ostringstream freq, level, state, operation;
    freq << "ZNTV:SOURce:LIST:SEGMent:FREQuency ";
    level << "ZNTV:SOURce:LIST:SEGMent:POWer ";
    state << "ZNTV:SOURce:LIST:SEGMent:STATe ";
    operation << "ZNTV:SENSe:LIST:SEGMent:OPERation ";
    double offset = 0.0;
    if (!modulated && !segments.empty() && segments[0].frequencyOffsetKHz != 0)
        offset = segments[0].frequencyOffsetKHz / 1000.0;
    const double highest = Common()->Get_TE_Max_Frequency() / 1e6;
    d::WorstLoss worst;
    bool secondary = false;
    for (size_t i = start; i < segments.size(); ++i) {
        const TE_Segment& s = segments[i];
        secondary = secondary || s.secondaryTesterAction;
        const double f = CBandHelper::CalculateDLFrequency(CBandHelper::RFModeToNVMode(s.rfMode), s.channel, true) +
                         offset;
        CheckSegmentFrequency(f, highest, "downlink", 6000.0, method);
        worst.See(i, RoundToDecimalPlaces(m_calibrationManager->GetLoss(rxPath, f), 2), f);
        CheckSegmentLevel(false, s.dlLevelDbm, worst.loss, worst.frequency, method);
        const int flag = static_cast<int>(s.testerAction);
        if (i == start) {
            freq << d::G(f * 1e6);
            level << d::G(s.dlLevelDbm);
            state << "ON";
            operation << flag;
        } else {
            freq << ", " << d::G(f * 1e6);
            level << ", " << d::G(s.dlLevelDbm);
            state << ", ON";
            operation << "," << flag;
        }
    }
    UpdateDLOffsets();
    m_session->Write(freq.str());
    m_session->Write(level.str());
    m_session->Write(state.str());
    if (Version() >= 1.3 && !secondary) m_session->Write(operation.str());
}

void CRFCalCleanMeasurementManager_ZentrovaSCPI::TE_Config_Cal_TxRx_Sweep_Retrigger() {
    Fail(std::string("Retrigger not supported for Zentrova SCPI.") + "\n" +
         detail_ZentrovaSCPIListSweeps::kClass + "TE_Config_Cal_TxRx_Sweep_Retrigger");
}

void CRFCalCleanMeasurementManager_ZentrovaSCPI::TE_Config_Cal_TxRx_Sweep_Retrigger(std::vector<TE_Segment>&,
                                                                                    int32_t&, double&, int32_t,
                                                                                    int32_t, int32_t) {
    TE_Config_Cal_TxRx_Sweep_Retrigger();
}

void CRFCalCleanMeasurementManager_ZentrovaSCPI::TE_Config_DL_Waveform(int32_t technology, bool alternateWaveform,
                                                                       bool modulated, bool cw) {
    const double version = Version();
    const bool quoted = version >= 1.8;
    const std::string plain = "ZNTV:SOURce:LIST:SEGMent:WAVEform ";
    std::string head = quoted ? plain + "'" : plain;
    std::string name;
    if (cw) {
        name = "CW";
    } else if (technology == 0) {
        if (quoted) head = "ZNTV:CDMA:SOURce:LIST:SEGMent:WAVEform '";
        name = "CDMA2000";
    } else if (technology == 1) {
        if (quoted) head = "ZNTV:WCDMa:SOURce:LIST:SEGMent:WAVEform '";
        name = alternateWaveform && version >= 1.51 ? "WCDMA_R99_CPICH" : "WCDMA_R99";
    } else if (technology == 2) {
        if (quoted) head = "ZNTV:GSM:SOURce:LIST:SEGMent:WAVEform '";
        name = "GMSK";
    } else if (technology == 10) {
        name = modulated && Common()->Get_ZNTV_SCPI_Version_TechSpecific(10) >= 1.1 ? "LTE_PRD_TEST_1" : "CW";
    } else if (technology == 11) {
        name = modulated && Common()->Get_ZNTV_SCPI_Version_TechSpecific(11) >= 1.2 ? "TDSCDMA_PRD_TEST" : "CW";
    } else {
        m_message.str("");
        m_message << "Technology " << CBandHelper::TechnologyToString(technology) << " not yet supported. "
                  << detail_ZentrovaSCPIListSweeps::kClass << "TE_Config_DL_Waveform";
        Fail(m_message.str());
    }
    m_message.str("");
    m_message << head << name << (quoted ? "'" : "");
    m_session->Write(m_message.str());
    Wait();
}

void CRFCalCleanMeasurementManager_ZentrovaSCPI::TE_Start_Cal_Rx_Sweep() {
    ManagerProfile profile("TE_Start_Cal_Rx_Sweep", detail_ZentrovaSCPIListSweeps::kMeasMgr);
    Is_Equip_Present();
    RequireTechnology(kListTechnologies, "TE_Start_Cal_Rx_Sweep");
    m_session->Write("ZNTV:SOURce:LIST:INITiate");
    Wait();
}

void CRFCalCleanMeasurementManager_ZentrovaSCPI::TE_Start_Tx_Sweep() {
    ManagerProfile profile("TE_Start_Tx_Sweep", detail_ZentrovaSCPIListSweeps::kMeasMgr);
    Is_Equip_Present();
    RequireTechnology(kPowerListTechnologies, "TE_Start_Tx_Sweep");
    m_session->Write(Version() >= 1.9 ? "ZNTV:POWer:LIST:INITiate" : "ZNTV:INIT:POWer:LIST");
    Wait();
}

void CRFCalCleanMeasurementManager_ZentrovaSCPI::TE_Start_List_Mode_Sweep() {
    ManagerProfile profile("TE_Start_List_Mode_Sweep", detail_ZentrovaSCPIListSweeps::kMeasMgr);
    Is_Equip_Present();
    RequireTechnology(kListTechnologies, "TE_Start_List_Mode_Sweep");
    const bool v19 = Version() >= 1.9;
    m_message.str("");
    m_message << (v19 ? "ZNTV:SOURce:LIST:INITiate" : "ZNTV:INIT:SOURce:LIST");
    m_session->Write(m_message.str());
    Wait();
    m_message.str("");
    m_message << (v19 ? "ZNTV:POWer:LIST:INITiate" : "ZNTV:INIT:POWer:LIST");
    m_session->Write(m_message.str());
    Wait();
}

void CRFCalCleanMeasurementManager_ZentrovaSCPI::TE_Start_Cal_Lin_Sweep() { TE_Start_Tx_Sweep(); }

void CRFCalCleanMeasurementManager_ZentrovaSCPI::TE_Start_Cal_TxRx_Sweep() { TE_Start_List_Mode_Sweep(); }

void CRFCalCleanMeasurementManager_ZentrovaSCPI::TE_Get_Cal_Lin_Sweep_Results(std::vector<double>& results) {
    TE_Get_Tx_Sweep_Results(results, 0);
}

void CRFCalCleanMeasurementManager_ZentrovaSCPI::TE_Get_Tx_Sweep_Results(std::vector<double>& results) {
    TE_Get_Tx_Sweep_Results(results, 0);
}

void CRFCalCleanMeasurementManager_ZentrovaSCPI::TE_Get_Tx_Sweep_Results(std::vector<double>& results, int32_t) {
    namespace d = detail_ZentrovaSCPIListSweeps;
    ManagerProfile profile("TE_Get_Tx_Sweep_Results", d::kMeasMgr);
    Is_Equip_Present();
    RequireTechnology(kPowerListTechnologies, "TE_Get_Tx_Sweep_Results");
    const std::string method = std::string(d::kClass) + "TE_Get_Tx_Sweep_Results";
    const std::string reply =
        m_session->Query(Version() >= 1.8 ? "ZNTV:FETCh:SENSe:POWer:LIST?" : "ZNTV:FETCH:SENSe:POWer:LIST?");
    const std::vector<std::string> fields = SplitString(reply, ',');
    results.clear();
    for (size_t k = 0; 2 * k + 1 < fields.size(); ++k) {
        int32_t code = 0;
        double power = 0.0;
        ReadPowerListPair(fields, k, method, code, power);
        if (code != 0) {
            m_message.str("");
            m_message << "Measurement index " << k << "reports " << CZentrovaSCPICommonManager::GetMeasurementStatusText(code)
                      << ". " << method;
            Fail(m_message.str());
        }
        results.push_back(power);
    }
}

void CRFCalCleanMeasurementManager_ZentrovaSCPI::ReadPowerListPair(const std::vector<std::string>& fields, size_t k,
                                                                    const std::string& method, int32_t& code,
                                                                    double& power) {
    m_message.str("");
    if (!ReadInt(fields[2 * k], code)) {
        m_message << "Measurement index " << k << " has no status code: \"" << Shown(fields[2 * k]) << "\". " << method;
        Fail(m_message.str());
    }
    if (!ReadDouble(fields[2 * k + 1], power)) {
        m_message << "Measurement index " << k << " has no power: \"" << Shown(fields[2 * k + 1]) << "\". " << method;
        Fail(m_message.str());
    }
}

void CRFCalCleanMeasurementManager_ZentrovaSCPI::Set_Trigger_Level(const double& level) {
    m_session->SendFormatted(Version() >= 1.8 ? "ZNTV:SENSe:TRIGger:LEVel %" : "ZNTV:SENSe:TRIGger:LEVEl %",
                             ToStringDouble(level));
}

void CRFCalCleanMeasurementManager_ZentrovaSCPI::Set_List_Segment_Timing(double segmentDuration,
                                                                         double measurementOffset,
                                                                         double measurementDuration) {
    m_session->SendFormatted("ZNTV:SENSe:LIST:SEGMent:DURation %", ToStringDouble(segmentDuration));
    m_session->SendFormatted(Version() >= 1.5 ? "ZNTV:SENSe:LIST:MOFFset %" : "ZNTV:SENSe:LIST:MOFFSet %",
                             ToStringDouble(measurementOffset));
    m_session->SendFormatted("ZNTV:SENSe:LIST:MDURation %", ToStringDouble(std::max(measurementDuration, 0.1)));
}
