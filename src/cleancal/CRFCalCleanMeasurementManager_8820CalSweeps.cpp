// The MT8820 measurement manager: the calibration linearizer sweep, the
// calibration TxRx sweep (configuration, downlink modulation, start and
// results) and the matrix-mode sweep, all on the tester's Tx/Rx
// frequency-sweep measurement (the older model's linearizer uses the
// multi-point measurement).
#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "base/CApplicationException.h"
#include "cleancal/CRFCalCleanMeasurementManager_8820.h"
#include "cleancal/CleanCalServices.h"
#include "cleancal/IRFLinkManager.h"
#include "equipment/CIEEE488_EV.h"
#include "logging/LogUtilities.h"
#include "logging/streams/CUIManagerV1_0.h"
#include "managers/testers/C8820CommonManager.h"
#include "managers/testers/ManagerProfile.h"
#include "phonelib/band/CBandHelper.h"
#include "platform/Clock.h"
#include "repository/TextHelpers.h"
#include "repository/pathloss/ICalibrationManager.h"

namespace {
namespace detail_Manager8820CalSweeps {
constexpr uint32_t kMeasMgr = 8;
constexpr const char* kClass = "CRFCalCleanMeasurementManager_8820::";
constexpr int32_t kCdma = 0, kWcdma = 1, kLte = 10, kTdscdma = 11;

// The older model: its linearizer sweep holds at most 100 steps.
bool OlderModel(const TE_Capabilities& c) { return c.value1 == 100; }
bool LevelList(const TE_Capabilities& c) { return c.featureFlags1to4[2] != 0; }
bool FixedSegDuration(const TE_Capabilities& c) { return c.featureFlags1to4[3] != 0; }
bool FullCommandSet(const TE_Capabilities& c) { return c.value2 == 1600; }

std::vector<std::string> SplitReply(std::string reply) {
    while (!reply.empty() && (reply.back() == '\n' || reply.back() == '\r')) reply.pop_back();
    return SplitString(reply, ',');
}

// The largest, and the smallest, loss magnitude of a sweep's channels with
// the frequency it was taken at.
struct LossAt {
    double loss = 0.0;
    double mhz = 0.0;
};
}  // namespace detail_Manager8820CalSweeps
}  // namespace

bool CRFCalCleanMeasurementManager_8820::TakeChannelResults(const std::string& reply, int64_t channels, int64_t real,
                                                            int64_t padding, std::vector<std::vector<double>>& results,
                                                            size_t& available) {
    const std::vector<std::string> items = detail_Manager8820CalSweeps::SplitReply(reply);
    available = items.size();
    if (channels < 0 || real < 0 || padding < 0) return false;
    const int64_t needed = channels * real + (channels > 0 ? (channels - 1) * padding : 0);
    if (static_cast<int64_t>(items.size()) < needed) return false;
    results.clear();
    size_t next = 0;
    for (int64_t c = 0; c < channels; ++c) {
        std::vector<double> values;
        for (int64_t k = 0; k < real; ++k) values.push_back(std::atof(items[next++].c_str()));
        results.push_back(std::move(values));
        next += static_cast<size_t>(padding);
    }
    return true;
}

void CRFCalCleanMeasurementManager_8820::StartFrequencies(const TE_Segment& start, double& dl, double& ul) {
    dl = CBandHelper::CalculateDLFrequency(m_band, start.channel, true);
    ul = CBandHelper::CalculateULFrequency(m_band, start.channel, true);
    if (CBandHelper::IsTimeDivisionBand(m_band)) {
        bool off = false;
        Link()->TE_Set_DL_State(off);
    }
    if (m_technology == detail_Manager8820CalSweeps::kLte || m_technology == detail_Manager8820CalSweeps::kTdscdma)
        dl += 0.5;
}

void CRFCalCleanMeasurementManager_8820::TE_Config_Cal_Lin_Sweep(std::vector<TE_Segment>& segments,
                                                                 int32_t& startIndex, double& timeOffset) {
    namespace d = detail_Manager8820CalSweeps;
    ManagerProfile profile("TE_Config_Cal_Lin_Sweep", d::kMeasMgr);
    Is_Equip_Present();
    TE_Capabilities caps;
    Get_TE_Capabilities(caps);
    if (m_personality == d::kTdscdma) {
        if (d::OlderModel(caps)) {
            m_session->Query("MEASOBJ MPMEAS;*OPC?");
        } else {
            m_session->Query("MOD OFF;*OPC?");
            m_session->Query("MEASOBJ TXRX_CONT;*OPC?");
        }
    }
    if (d::OlderModel(caps)) {
        TE_Config_Cal_Lin_Sweep_8820B(segments, startIndex, timeOffset);
        return;
    }
    // The caller keeps the start inside the list; a start past its end is
    // refused rather than read.
    if (startIndex < 0 || static_cast<size_t>(startIndex) >= segments.size()) {
        m_message.str("");
        m_message << "Start segment " << startIndex << " lies outside the " << segments.size() << " segments. "
                  << d::kClass << "TE_Config_Cal_Lin_Sweep";
        FailMessage();
    }
    if (m_personality == d::kCdma) m_session->Query("SCRSEL MPMEAS;*OPC?");
    const TE_Segment& start = segments[static_cast<size_t>(startIndex)];
    double dl = 0.0, ul = 0.0;
    StartFrequencies(start, dl, ul);
    if (m_personality == d::kWcdma && (start.bandwidth == 6 || start.bandwidth == 7)) ul -= 1.2;
    if (m_personality != d::kCdma && m_personality != d::kWcdma && m_personality != d::kLte &&
        m_personality != d::kTdscdma) {
        m_message.str("");
        m_message << "TECHNOLOGY " << '"' << CBandHelper::TechnologyToString(m_technology) << '"'
                  << " not yet supported. " << d::kClass << "TE_Config_Cal_Lin_Sweep";
        FailMessage();
    }
    m_session->Write("REGTX_RX_FREQ " + ListNumber(dl) + " ," + ListNumber(ul));
    if (!m_calPathManager || !m_calibrationManager) cleancal_services::ThrowNotAvailable("the station's cal paths");
    (void)m_calibrationManager->GetLoss(m_calPathManager->GetInputCalPath(m_session), ul);
    UpdateULOffsets();
    (void)m_calibrationManager->GetLoss(m_calPathManager->GetOutputCalPath(m_session), dl);
    UpdateDLOffsets();
    // The input level and its changes within the sweep (at most 16).
    const double first = start.expectedUlPowerDbm;
    std::vector<std::pair<size_t, double>> changes;
    double last = first;
    for (size_t k = static_cast<size_t>(startIndex); k < segments.size(); ++k) {
        if (segments[k].expectedUlPowerDbm == last) continue;
        last = segments[k].expectedUlPowerDbm;
        if (changes.size() == 16) {
            m_message.str("");
            m_message << "8820 cannot do more than 16 input level changes. Make sure there are less than 16 sweeps "
                         "being combined."
                      << d::kClass << "TE_Config_Cal_Lin_Sweep";
            FailMessage();
        }
        changes.emplace_back(k - static_cast<size_t>(startIndex), last);
    }
    if (d::LevelList(caps)) {
        std::string text = "REGMTXREF ON," + ListNumber(first);
        for (const auto& [position, level] : changes) text += "," + std::to_string(position) + "," + ListNumber(level);
        m_session->Write(text);
    } else {
        m_session->Write("ILVL " + ListNumber(first));
    }
    m_session->Write("REGMRXPWR -70, -70");
    if (!d::FixedSegDuration(caps)) m_session->SendFormattedDouble("TX_RX_SEG_DURATION %", start.segmentLengthMs);
    m_session->Write("TX_RX_TRG_TYPE RISE_CONFIG");
    m_session->SendFormattedDouble("TX_RX_TRG_LVL %", -30.0);
    m_session->Write(start.segmentLengthMs >= 2.0 ? "TX_RX_MW 10 ,75" : "TX_RX_MW 20 ,50");
    m_calSweepSegmentCount = static_cast<int32_t>(segments.size()) - startIndex;
}

void CRFCalCleanMeasurementManager_8820::TE_Config_Cal_Lin_Sweep_8820B(std::vector<TE_Segment>& segments,
                                                                       int32_t& startIndex, double&) {
    namespace d = detail_Manager8820CalSweeps;
    const char* method = "TE_Config_Cal_Lin_Sweep_8820B";
    if (segments.empty() || startIndex < 0 || static_cast<size_t>(startIndex) >= segments.size()) {
        m_message.str("");
        m_message << "Test Equipment Parameters are empty. Make sure all parameters are populated correctly."
                  << d::kClass << method;
        FailMessage();
    }
    if (m_personality == d::kCdma) m_session->Query("SCRSEL MPMEAS;*OPC?");
    const TE_Segment& start = segments[static_cast<size_t>(startIndex)];
    double dl = 0.0, ul = 0.0;
    StartFrequencies(start, dl, ul);
    if (m_personality == d::kCdma) {
        m_session->SendFormattedDouble("RXFREQ %MHZ", dl);
        m_session->SendFormattedDouble("TXFREQ %MHZ", ul);
    } else if (m_personality == d::kWcdma || m_personality == d::kLte || m_personality == d::kTdscdma) {
        m_session->SendFormattedDouble("DLFREQ %MHZ", dl);
        m_session->SendFormattedDouble("ULFREQ %MHZ", ul);
    } else {
        m_message.str("");
        m_message << "TECHNOLOGY " << '"' << CBandHelper::TechnologyToString(m_technology) << '"'
                  << " not yet supported. " << d::kClass << method;
        FailMessage();
    }
    if (!m_calPathManager || !m_calibrationManager) cleancal_services::ThrowNotAvailable("the station's cal paths");
    (void)m_calibrationManager->GetLoss(m_calPathManager->GetInputCalPath(m_session), ul);
    UpdateULOffsets();
    (void)m_calibrationManager->GetLoss(m_calPathManager->GetOutputCalPath(m_session), dl);
    UpdateDLOffsets();
    TE_Capabilities caps;
    Get_TE_Capabilities(caps);
    m_session->SendFormattedDouble("ILVL %", start.expectedUlPowerDbm);
    if (!d::FixedSegDuration(caps)) m_session->SendFormattedDouble("MPMEAS_STEPTIME %", start.segmentLengthMs);
    const int32_t steps = std::clamp(static_cast<int32_t>(segments.size()) - startIndex, 10, 100);
    m_session->SendFormattedInt("MPMEAS_NUMSTEP %", steps);
    m_session->Write("MPMEAS_TRG_TYPE RISE_CONFIG");
    m_session->SendFormattedDouble("MPMEAS_TRG_LVL %", -30.0);
    m_session->SendFormattedDouble("MPMEAS_TIMEOUT %MS", steps * start.segmentLengthMs + 5000.0);
}

namespace {
namespace detail_Manager8820CalSweeps {
// Arms the frequency sweep for `steps` steps on `channels` channels and
// waits (busy, at most 5000 ms) until the tester reports it ready.
void ArmFrequencySweep(CIEEE488_EV& session, std::ostringstream& text, int32_t steps, int32_t channels,
                       const char* method) {
    text.str("");
    text << steps << "," << channels;
    session.SendFormatted("SNGLSTX_RX_FREQ %", text.str());
    const int64_t start = platform::NowMs();
    while (session.QueryInt("TX_RX_FREQ_READY?") == 0) {
        if (platform::NowMs() - start >= 5000) {
            text.str("");
            text << "Box sweep is not ready. Bailing out" << kClass << method;
            throw CApplicationException("GENERAL_EXCEPTION", text.str(), "", -1, "");
        }
    }
}
}  // namespace detail_Manager8820CalSweeps
}  // namespace

void CRFCalCleanMeasurementManager_8820::TE_Start_Cal_Lin_Sweep() {
    namespace d = detail_Manager8820CalSweeps;
    ManagerProfile profile("TE_Start_Cal_Lin_Sweep", d::kMeasMgr);
    TE_Capabilities caps;
    Get_TE_Capabilities(caps);
    if (d::OlderModel(caps)) {
        TE_Start_Tx_Sweep();
        Sleep_With_Log(300);
        return;
    }
    Is_Equip_Present();
    d::ArmFrequencySweep(*m_session, m_message, m_calSweepSegmentCount + 1, 1, "TE_Start_Cal_Lin_Sweep");
}

void CRFCalCleanMeasurementManager_8820::TE_Get_Cal_Lin_Sweep_Results(std::vector<double>& results) {
    namespace d = detail_Manager8820CalSweeps;
    const char* method = "TE_Get_Cal_Lin_Sweep_Results";
    ManagerProfile profile(method, d::kMeasMgr);
    TE_Capabilities caps;
    Get_TE_Capabilities(caps);
    Is_Equip_Present();
    if (d::OlderModel(caps)) {
        TE_Get_Tx_Sweep_Results(results);
    } else {
        const int status = Common()->QueryMeasurementStatus();
        if (status != 0) {
            m_message.str("");
            m_message << "The measurement on the box failed." << " Measurement indicator " << status << " = "
                      << C8820CommonManager::GetMeasurementStatusText(status) << "." << d::kClass << method;
            FailMessage();
        }
        std::vector<std::vector<double>> values;
        size_t available = 0;
        if (!TakeChannelResults(m_session->Query("TX_RX_FREQ?"), 1, std::max(m_calSweepSegmentCount, 0), 0, values,
                                available)) {
            m_message.str("");
            m_message << "The measurement does not have enough results." << " Measurement indicator " << status
                      << " = " << C8820CommonManager::GetMeasurementStatusText(status) << "."
                      << " Number of measurements expected is " << m_calSweepSegmentCount << "."
                      << " Number of measurements available is " << available << ". " << d::kClass << method;
            FailMessage();
        }
        results = std::move(values.front());
    }
    m_session->Write("SCRSEL FMEAS");
    if (m_personality != d::kLte) m_session->Write("LVLCONT OFF");
}

void CRFCalCleanMeasurementManager_8820::TE_Config_Cal_Modulation_On(int32_t, bool modulationOn, bool cpichOnly) {
    namespace d = detail_Manager8820CalSweeps;
    const int32_t t = m_technology;
    if (t == d::kCdma || t == d::kLte || t == d::kWcdma) {
        m_session->Query("MOD OFF;*OPC?");
        if (!modulationOn) return;
        m_session->Query("MOD ON;*OPC?");
        if (t != d::kWcdma || !cpichOnly) return;
        GetUIManager()->WriteDebug("USING CPICH-ONLY WAVEFORM FOR RX FCOMP", true);
        for (const char* c : {"PCCPCH OFF;*OPC?", "SCH OFF;*OPC?", "PICH OFF;*OPC?", "DDPCH OFF;*OPC?",
                              "SCCPCH OFF;*OPC?", "AICH OFF;*OPC?", "DDPDCH OFF;*OPC?", "DDPCCH OFF;*OPC?"})
            m_session->Query(c);
        return;
    }
    if (t == d::kTdscdma) {
        if (!modulationOn) {
            m_session->Query("MOD OFF;*OPC?");
            return;
        }
        m_message.str("");
        m_message << "Continuous modulated down link signal in technology " << CBandHelper::TechnologyToString(t)
                  << " is not supported in 8820C. Please consider using CW tone. " << d::kClass
                  << "TE_Config_Cal_Modulation_On";
        FailMessage();
    }
    TechnologyNotSupported(t, "TE_Config_Cal_Modulation_On");
}

void CRFCalCleanMeasurementManager_8820::SendMeasurementFilter(int32_t bandwidthCode) {
    namespace d = detail_Manager8820CalSweeps;
    const char* command = nullptr;
    if (m_technology == d::kWcdma) {
        command = "TX_RX_FLT RRC;*OPC?";
    } else if (m_technology == d::kLte) {
        switch (bandwidthCode) {
            case 0: command = "TX_RX_FLT BW1.4MHz;*OPC?"; break;
            case 1: command = "TX_RX_FLT BW3MHz;*OPC?"; break;
            case 2: command = "TX_RX_FLT BW5MHz;*OPC?"; break;
            case 3: command = "TX_RX_FLT BW10MHz;*OPC?"; break;
            case 4: command = "TX_RX_FLT BW15MHz;*OPC?"; break;
            case 5:
            case 6:
            case 7:
            case 128: command = "TX_RX_FLT BW20MHz;*OPC?"; break;
            default: command = "TX_RX_FLT BW10MHz;*OPC?"; break;
        }
    } else if (m_technology == d::kTdscdma) {
        if (m_personality == d::kWcdma)
            command = "TX_RX_FLT RRC;*OPC?";
        else if (m_personality == d::kLte)
            command = "TX_RX_FLT BW10MHz;*OPC?";
        else if (m_personality == d::kTdscdma)
            command = "TX_RX_FLT BW5MHz;*OPC?";
    }
    if (command) m_session->Query(command);
}

void CRFCalCleanMeasurementManager_8820::SendTxRxLists(const std::vector<FrequencyStep>& frequencies,
                                                       const std::vector<PowerStep>& powers, const TE_Segment& start,
                                                       bool modulationOn, bool matrix, const char* method) {
    namespace d = detail_Manager8820CalSweeps;
    const std::string where = std::string(d::kClass) + method;
    const size_t maxSteps = matrix ? 100 : 60;
    if (frequencies.empty() || frequencies.size() > maxSteps) {
        m_message.str("");
        m_message << "Given channel list contains " << frequencies.size() << " channels. Use between 1 and "
                  << maxSteps << " channels inclusive. " << where;
        FailMessage();
    }
    if (!m_calPathManager || !m_calibrationManager) cleancal_services::ThrowNotAvailable("the station's cal paths");
    const int32_t ulPath = m_calPathManager->GetInputCalPath(m_session);
    const int32_t dlPath = m_calPathManager->GetOutputCalPath(m_session);
    m_calSweepChannelCount = static_cast<int32_t>(frequencies.size());
    RefPtr<C8820CommonManager> common = Common();
    std::vector<std::string> groups(matrix ? 10 : 6);
    d::LossAt ulMax, dlMax, dlMin;
    for (size_t k = 0; k < frequencies.size(); ++k) {
        const FrequencyStep& step = frequencies[k];
        const int32_t band = CBandHelper::RFModeToNVMode(step.rfMode);
        double ul = CBandHelper::CalculateULFrequency(band, step.channel, true);
        if (!matrix) {
            if (start.bandwidth == 6 || start.bandwidth == 7)
                ul -= 1.2;
            else if (start.bandwidth == 128)
                ul = CBandHelper::CalculateULFrequency(band, step.channel - 1, true);
        }
        double dl = CBandHelper::CalculateDLFrequency(band, step.channel, true);
        if (!matrix || !modulationOn) dl += step.dlOffsetKhz / 1000.0;
        const bool six = common->Has6GHzOption();
        const bool high = common->Has3800MHzOption();
        const double limit = six ? 6000.0 : high ? 3800.0 : 2700.0;
        for (const auto& [mhz, kind] : {std::pair<double, const char*>{ul, "uplink"}, {dl, "downlink"}}) {
            if (mhz >= 0.4 && mhz <= limit) continue;
            m_message.str("");
            m_message << "Unsupported " << kind << " frequency of " << mhz << " MHz." << " Use values of 0.4 and "
                      << limit << " MHz inclusive. Check input channel list. " << where;
            FailMessage();
        }
        groups[k / 10] += "," + ListNumber(dl) + "," + ListNumber(ul);
        const double ulLoss = RoundToDecimalPlaces(m_calibrationManager->GetLoss(ulPath, ul), 2);
        const double dlLoss = RoundToDecimalPlaces(m_calibrationManager->GetLoss(dlPath, dl), 2);
        if (k == 0) {
            ulMax = {ulLoss, ul};
            dlMax = dlMin = {dlLoss, dl};
            continue;
        }
        if (std::fabs(ulLoss) > std::fabs(ulMax.loss)) ulMax = {ulLoss, ul};
        if (std::fabs(dlLoss) > std::fabs(dlMax.loss)) dlMax = {dlLoss, dl};
        if (std::fabs(dlLoss) < std::fabs(dlMin.loss)) dlMin = {dlLoss, dl};
    }
    UpdateULOffsets();
    UpdateDLOffsets();
    m_calSweepSegmentCount = static_cast<int32_t>(powers.size());
    std::string dlList1, dlList2, ulList;
    double largestUl = powers.empty() ? 0.0 : powers.front().ul;
    std::vector<double> dlLevels;
    for (size_t p = 0; p < powers.size(); ++p) {
        const double u = powers[p].ul;
        const double dlv = powers[p].dl;
        largestUl = std::max(largestUl, u);
        std::string message;
        if (!common->IsValidULLevel(u, ulMax.loss, message)) {
            m_message.str("");
            m_message << "8820 ERROR at " << ulMax.mhz << " MHz uplink frequency. " << message << ". " << where;
            FailMessage();
        }
        for (const d::LossAt* loss : {&dlMax, &dlMin}) {
            message.clear();
            if (common->IsValidDLLevel(dlv, loss->loss, message)) continue;
            m_message.str("");
            m_message << "8820 ERROR at " << loss->mhz << " MHz downlink frequency. " << message << ". " << where;
            FailMessage();
        }
        dlLevels.push_back(dlv);
        if (p < 36)
            dlList1 += (dlList1.empty() ? "" : ",") + ListNumber(dlv);
        else if (matrix || p < 72)
            dlList2 += (dlList2.empty() ? "" : ",") + ListNumber(dlv);
        if (p == 0)
            ulList = ListNumber(u);
        else if (u != powers[p - 1].ul)
            ulList += "," + std::to_string(p) + "," + ListNumber(u);
    }
    TE_Capabilities caps;
    Get_TE_Capabilities(caps);
    if (d::LevelList(caps))
        m_session->QueryFormatted("REGMTXREF ON,%;*OPC?", ulList);
    else
        TE_Set_UL_Expected_Level(largestUl);
    for (size_t g = 0; g < groups.size(); ++g) {
        if (groups[g].empty()) continue;
        const std::string templ = g == 0 ? "REGTX_RX_FREQ %;*OPC?" : "REGTX_RX_FREQ" + std::to_string(g + 1) + " %;*OPC?";
        m_session->QueryFormatted(templ, groups[g].substr(1));
    }
    if (!dlList1.empty()) m_session->QueryFormatted("REGMRXPWR %;*OPC?", dlList1);
    if (!dlList2.empty()) m_session->QueryFormatted("REGMRXPWR2 %;*OPC?", dlList2);
    m_session->QueryFormattedDouble("TX_RX_SEG_DURATION %;*OPC?", start.segmentLengthMs);
    if (m_personality != d::kLte) {
        std::vector<int32_t> channels;
        for (const FrequencyStep& f : frequencies) channels.push_back(f.channel);
        if (d::FullCommandSet(caps)) {
            m_session->Write("LVLCONT OFF");
        } else if (FitsLevelControlRange(dlLevels, channels)) {
            m_session->QueryFormattedDouble("RXFREQ %MHZ;*OPC?", GetMaxLossDLFrequency(channels));
            m_session->QueryFormattedDouble("OLVL %;*OPC?",
                                            *std::max_element(dlLevels.begin(), dlLevels.end()) + 0.2);
            m_session->Write("LVLCONT ON");
        } else {
            m_session->Write("LVLCONT OFF");
            IUIManager* ui = GetUIManager();
            ui->WriteError("Warning: rx power range exceeds fixed attenuator range for MT8820", true);
            ui->WriteError("Switching during rx/tx sweep can decrease life of mechanical attenuator", true);
            ui->WriteError("Reduced rx range is recommended", true);
        }
    }
    bool on = true;
    Link()->TE_Set_DL_State(on);
    m_session->Write("TX_RX_TRG_TYPE RISE_CONFIG");
    m_session->SendFormattedDouble("TX_RX_TRG_LVL %", -30.0);
    if (!d::FullCommandSet(caps)) return;
    SendMeasurementFilter(start.bandwidth);
    const bool wide = start.segmentLengthMs >= 2.0;
    m_session->Write(std::string("TX_RX_MW ") + (wide ? "10" : "20") + (matrix ? " ," : ",") + (wide ? "75" : "50"));
}

void CRFCalCleanMeasurementManager_8820::TE_Config_Cal_TxRx_Sweep(std::vector<TE_Segment>& segments,
                                                                  int32_t& startIndex, double&, int32_t extraSegments,
                                                                  int32_t modulationOn, int32_t cpichOnly) {
    namespace d = detail_Manager8820CalSweeps;
    const char* method = "TE_Config_Cal_TxRx_Sweep";
    ManagerProfile profile(method, d::kMeasMgr);
    if (startIndex < 0 || static_cast<size_t>(startIndex) >= segments.size()) {
        m_message.str("");
        m_message << "Start segment " << startIndex << " lies outside the " << segments.size() << " segments. "
                  << d::kClass << method;
        FailMessage();
    }
    const size_t first = static_cast<size_t>(startIndex);
    const TE_Segment& start = segments[first];
    std::vector<FrequencyStep> frequencies;
    std::vector<PowerStep> powers;
    bool leading = true;
    for (size_t k = first; k < segments.size(); ++k) {
        const TE_Segment& s = segments[k];
        const bool opens = k == first || s.channel != segments[k - 1].channel || s.channel2 != segments[k - 1].channel2;
        if (opens) {
            const int32_t offset = s.frequencyOffsetKHz != 0 ? s.frequencyOffsetKHz : segments[0].frequencyOffsetKHz;
            frequencies.push_back({s.channel, s.rfMode, offset});
        }
        if (leading && (s.channel != start.channel || s.channel2 != start.channel2)) leading = false;
        if (leading) powers.push_back({s.expectedUlPowerDbm, s.dlLevelDbm});
    }
    for (int32_t e = 1; e < extraSegments; ++e) powers.push_back(powers.back());
    Is_Equip_Present();
    if (m_personality == d::kCdma)
        m_session->Write("SCRSEL MPMEAS");
    else if (m_personality == d::kWcdma || m_personality == d::kLte || m_personality == d::kTdscdma)
        m_session->Write("SCRSEL FMEAS");
    else
        TechnologyNotSupported(m_technology, method);
    m_session->Write("CALLPROC OFF");
    const int32_t t = m_technology;
    if (t == d::kTdscdma)
        m_session->Query("MOD OFF;*OPC?");
    else if (t == d::kCdma || t == d::kWcdma || t == d::kLte)
        TE_Config_Cal_Modulation_On(0, modulationOn != 0, cpichOnly != 0);
    else
        TechnologyNotSupported(t, method);
    if (m_personality == d::kTdscdma) m_session->Query("MEASOBJ TXRX_CONT;*OPC?");
    SendTxRxLists(frequencies, powers, start, modulationOn != 0, false, method);
}

void CRFCalCleanMeasurementManager_8820::TE_Config_Cal_Sweep_Matrix_Mode(TE_Frame_Map& frames, int32_t, int32_t,
                                                                         int32_t, bool modulationOn, bool cpichOnly) {
    namespace d = detail_Manager8820CalSweeps;
    const char* method = "TE_Config_Cal_Sweep_Matrix_Mode";
    ManagerProfile profile(method, d::kMeasMgr);
    auto firstTe = frames.end();
    for (auto it = frames.begin(); it != frames.end() && firstTe == frames.end(); ++it)
        for (const TE_Segment& s : it->second)
            if (s.testerAction != 0) {
                firstTe = it;
                break;
            }
    // Without a frame where the tester acts there is nothing to measure.
    if (firstTe == frames.end()) {
        m_message.str("");
        m_message << "No frame of the matrix-mode sweep holds a tester action. " << d::kClass << method;
        FailMessage();
    }
    std::vector<FrequencyStep> frequencies;
    for (auto it = firstTe; it != frames.end(); ++it)
        if (!it->second.empty())
            frequencies.push_back(
                {it->second.front().channel, it->second.front().rfMode, it->second.front().frequencyOffsetKHz});
    m_tuningChanges = static_cast<int32_t>(frequencies.size()) - 1;
    if (static_cast<int64_t>(frames.size()) - firstTe->first > m_maxMatrixModeFrames) {
        m_message.str("");
        m_message << "Max number of frames (" << m_maxMatrixModeFrames << ") for a Matrix Mode sweep is exeeded. "
                  << d::kClass << method;
        FailMessage();
    }
    Is_Equip_Present();
    std::vector<PowerStep> powers;
    for (size_t k = 1; k < firstTe->second.size(); ++k)
        powers.push_back({firstTe->second[k].expectedUlPowerDbm, firstTe->second[k].dlLevelDbm});
    if (m_personality == d::kCdma)
        m_session->Write("SCRSEL MPMEAS");
    else if (m_personality == d::kWcdma || m_personality == d::kLte || m_personality == d::kTdscdma)
        m_session->Write("SCRSEL FMEAS");
    else
        TechnologyNotSupported(m_technology, method);
    m_session->Write("CALLPROC OFF");
    TE_Config_Cal_Modulation_On(0, modulationOn, cpichOnly);
    if (m_personality == d::kTdscdma) m_session->Query("MEASOBJ TXRX_CONT;*OPC?");
    // The segment length comes from the first frame's first segment, the
    // filter bandwidth from frame 0 (the first frame when there is none).
    TE_Segment start;
    const auto lowest = std::find_if(frames.begin(), frames.end(), [](const auto& f) { return !f.second.empty(); });
    if (lowest != frames.end()) start = lowest->second.front();
    const auto zero = frames.find(0);
    if (zero != frames.end() && !zero->second.empty()) start.bandwidth = zero->second.front().bandwidth;
    SendTxRxLists(frequencies, powers, start, modulationOn, true, method);
}

void CRFCalCleanMeasurementManager_8820::TE_Start_Cal_TxRx_Sweep() {
    namespace d = detail_Manager8820CalSweeps;
    ManagerProfile profile("TE_Start_Cal_TxRx_Sweep", d::kMeasMgr);
    TE_Capabilities caps;
    Get_TE_Capabilities(caps);
    if (d::OlderModel(caps)) {
        TE_Start_RxTx_Vs_Freq();
        Sleep_With_Log(100);
        return;
    }
    Is_Equip_Present();
    d::ArmFrequencySweep(*m_session, m_message, m_calSweepSegmentCount + 1, m_calSweepChannelCount,
                         "TE_Start_Cal_TxRx_Sweep");
}

void CRFCalCleanMeasurementManager_8820::TE_Get_Cal_RxTx_Vs_Freq_Results(int32_t channels,
                                                                         std::vector<std::vector<double>>& results,
                                                                         int32_t extraSegments) {
    namespace d = detail_Manager8820CalSweeps;
    const char* method = "TE_Get_Cal_RxTx_Vs_Freq_Results";
    ManagerProfile profile(method, d::kMeasMgr);
    const int32_t p = m_personality;
    if (p != d::kCdma && p != d::kWcdma && p != d::kLte && p != d::kTdscdma) TechnologyNotSupported(p, method);
    Is_Equip_Present();
    const int status = Common()->QueryMeasurementStatus();
    const std::string statusText = C8820CommonManager::GetMeasurementStatusText(status);
    if (status == 2) {
        m_message.str("");
        m_message << "WARNING: The measurement on the box shows level over. Ignoring the indicator and using the "
                     "results"
                  << " Measurement indicator " << status << " = " << statusText << "." << d::kClass << method;
        GetUIManager()->WriteError(m_message.str(), true);
    } else if (status != 0) {
        m_message.str("");
        m_message << "The measurement on the box failed." << " Measurement indicator " << status << " = "
                  << statusText << "." << d::kClass << method;
        FailMessage();
    }
    const int64_t padding = extraSegments >= 2 ? extraSegments - 1 : 0;
    const int64_t real = std::max<int64_t>(0, m_calSweepSegmentCount - padding);
    const int64_t count = std::max<int32_t>(channels, 0);
    size_t available = 0;
    if (!TakeChannelResults(m_session->Query("TX_RX_FREQ?"), count, real, padding, results, available)) {
        // Every value read must be there: the real steps of every channel
        // and the padding between them.
        m_message.str("");
        m_message << "The measurement does not have enough results." << " Measurement indicator " << status << " = "
                  << statusText << "." << " Number of measurements expected is "
                  << count * real + (count > 0 ? (count - 1) * padding : 0) << "."
                  << " Number of measurements available is " << available << ". " << d::kClass << method;
        FailMessage();
    }
    if (p != d::kLte) m_session->Write("LVLCONT OFF");
    m_session->Write("SCRSEL FMEAS");
    bool off = false;
    Link()->TE_Set_DL_State(off);
}
