// The MT8820 measurement manager: the object, the measurement wait, the
// measurement-software version and what depends on it, set-up, the level
// rules, the downlink loss rules, the loss table and the operations the
// tester does not offer.
#include "cleancal/CRFCalCleanMeasurementManager_8820.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <set>
#include <sstream>

#include "base/CApplicationException.h"
#include "cleancal/CRFLinkManagerFactory.h"
#include "cleancal/CleanCalServices.h"
#include "cleancal/IRFLinkManager.h"
#include "equipment/CIEEE488_EV.h"
#include "logging/streams/CUIManagerV1_0.h"
#include "managers/testers/C8820CommonManager.h"
#include "managers/testers/ManagerProfile.h"
#include "phonelib/band/CBandHelper.h"
#include "platform/Clock.h"
#include "repository/pathloss/CalibrationRecords.h"
#include "repository/pathloss/ICalibrationManager.h"

namespace {
namespace detail_Manager8820 {
constexpr uint32_t kMeasMgr = 8;
constexpr uint32_t kLossTable = 16;
constexpr const char* kClass = "CRFCalCleanMeasurementManager_8820::";
constexpr const char* kVersionSource = "Components\\Managers\\DEVudCleanMeasurementManager_8820";

std::unique_ptr<CRFCalCleanMeasurementManager_8820>& Instance() {
    static std::unique_ptr<CRFCalCleanMeasurementManager_8820> instance;
    return instance;
}

bool AtLeast(int32_t major, int32_t minor, int32_t patch, int32_t a, int32_t b, int32_t c) {
    if (major != a) return major > a;
    if (minor != b) return minor > b;
    return patch >= c;
}

// A path's loss at f: interpolated inside its points, the end point's loss
// outside them.
double LossAt(ICalibrationManager& cal, int32_t path, const LossTable& points, double f) {
    if (points.empty()) return 0.0;
    if (f < points.begin()->first) return points.begin()->second;
    if (f > points.rbegin()->first) return points.rbegin()->second;
    return cal.GetLoss(path, f);
}
}  // namespace detail_Manager8820
}  // namespace

CRFCalCleanMeasurementManager_8820* CRFCalCleanMeasurementManager_8820::GetInstance() {
    auto& instance = detail_Manager8820::Instance();
    if (!instance) instance = std::make_unique<CRFCalCleanMeasurementManager_8820>();
    return instance.get();
}

void CRFCalCleanMeasurementManager_8820::ReleaseInstance() { detail_Manager8820::Instance().reset(); }

CRFCalCleanMeasurementManager_8820::CRFCalCleanMeasurementManager_8820() = default;
CRFCalCleanMeasurementManager_8820::~CRFCalCleanMeasurementManager_8820() = default;

RefPtr<C8820CommonManager> CRFCalCleanMeasurementManager_8820::Common() {
    return C8820CommonManager::GetInstance(m_session);
}

IRFLinkManager* CRFCalCleanMeasurementManager_8820::Link() {
    return m_link ? m_link : CRFLinkManagerFactory::getObject();
}

void CRFCalCleanMeasurementManager_8820::FailMessage() {
    throw CApplicationException("GENERAL_EXCEPTION", m_message.str(), "", -1, "");
}

void CRFCalCleanMeasurementManager_8820::Refuse(const char* text, const char* method) const {
    throw CApplicationException("GENERAL_EXCEPTION", text, std::string(detail_Manager8820::kClass) + method, -1, "");
}

void CRFCalCleanMeasurementManager_8820::TechnologyNotSupported(int32_t technology, const char* method) {
    m_message.str("");
    m_message << "Technology " << CBandHelper::TechnologyToString(technology) << " not yet supported. "
              << detail_Manager8820::kClass << method;
    FailMessage();
}

std::string CRFCalCleanMeasurementManager_8820::ListNumber(double value) {
    std::ostringstream o;
    o << value;
    return o.str();
}

int32_t CRFCalCleanMeasurementManager_8820::Wait_For_Meas_To_Complete(int32_t allowanceMs) {
    const int64_t limit = std::max<int64_t>(0, static_cast<int64_t>(allowanceMs) + 5000);
    Common()->ClearStatus();
    const int64_t start = platform::NowMs();
    for (;;) {
        const int32_t running = m_session->QueryInt("SWP?");
        if (running != 0) Sleep_With_Log(10);
        const int64_t elapsed = platform::NowMs() - start;
        if (running == 0) return static_cast<int32_t>(elapsed);
        if (elapsed >= limit) break;
    }
    m_message.str("");
    m_message << "Measurement did not complete." << " in the allowed timeout of " << limit << " ms. "
              << detail_Manager8820::kClass << "Wait_For_Meas_To_Complete";
    FailMessage();
}

void CRFCalCleanMeasurementManager_8820::GetMeasSoftwareVersion(int32_t, int32_t& model, int32_t& major,
                                                                int32_t& minor, int32_t& patch) {
    const std::string idn = m_session->Query("*IDN?");
    const bool b = idn.find("MT8820B") != std::string::npos;
    const bool c = idn.find("MT8820C") != std::string::npos;
    const char* name = nullptr;
    if (!b && !c) {
        model = 0;
        switch (m_personality) {
            case 0: name = "MX882002A"; break;
            case 1:
            case 10: name = "MX882000B"; break;
            case 2: name = "MX882001A"; break;
            default: break;
        }
    } else {
        model = b ? 1 : 2;
        switch (m_personality) {
            case 0: name = "MX882002C"; break;
            case 1: name = "MX882000C"; break;
            case 2: name = "MX882001C"; break;
            case 10: name = "MX882012C"; break;
            case 11: name = "MX882007C"; break;
            default: break;
        }
    }
    if (!name)
        throw CApplicationException("GENERAL_EXCEPTION", "Unexpected technology supplied",
                                    detail_Manager8820::kVersionSource, model == 0 ? 3079 : 3060, "");
    ReadSoftwareVersion(m_session->Query(std::string("MCSV? ") + name), major, minor, patch);
}

void CRFCalCleanMeasurementManager_8820::ReadSoftwareVersion(std::string reply, int32_t& major, int32_t& minor,
                                                             int32_t& patch) {
    for (char& ch : reply)
        if (ch == 'S' || ch == '#' || ch == '.') ch = ' ';
    std::istringstream in(reply);
    for (int32_t* field : {&major, &minor, &patch}) {
        int32_t v = 0;
        if (!(in >> v)) return;
        *field = v;
    }
}

void CRFCalCleanMeasurementManager_8820::UpdatePreDistCmdStyle() {
    if (m_preDistCmdStyle != 2) return;
    int32_t model = 0, major = 0, minor = 0, patch = 0;
    GetMeasSoftwareVersion(m_technology, model, major, minor, patch);
    if (model == 1)
        m_preDistCmdStyle = (major > 10 || (major == 10 && minor > 21) || (major == 10 && minor == 21 && patch > 14))
                                ? 0
                                : 1;
    else
        m_preDistCmdStyle = 1;
}

double CRFCalCleanMeasurementManager_8820::GetMaxLossDLFrequency(const std::vector<int32_t>& channels) {
    if (!m_calPathManager || !m_calibrationManager) cleancal_services::ThrowNotAvailable("the station's cal paths");
    const int32_t path = m_calPathManager->GetOutputCalPath(m_session);
    double best = -std::numeric_limits<double>::infinity();
    double mhz = 0.0;
    for (int32_t ch : channels) {
        const double f = CBandHelper::CalculateDLFrequency(m_band, ch, true);
        const double loss = m_calibrationManager->GetLoss(path, f);
        if (loss > best) {
            best = loss;
            mhz = f;
        }
    }
    return mhz;
}

double CRFCalCleanMeasurementManager_8820::GetDLLossSpread(const std::vector<int32_t>& channels) {
    if (!m_calPathManager || !m_calibrationManager) cleancal_services::ThrowNotAvailable("the station's cal paths");
    const int32_t path = m_calPathManager->GetOutputCalPath(m_session);
    double high = -std::numeric_limits<double>::infinity();
    double low = std::numeric_limits<double>::infinity();
    for (int32_t ch : channels) {
        const double loss = m_calibrationManager->GetLoss(path, CBandHelper::CalculateDLFrequency(m_band, ch, true));
        high = std::max(high, loss);
        low = std::min(low, loss);
    }
    if (channels.empty()) return 0.0;
    return std::ceil((high - low) * 10.0) / 10.0;
}

bool CRFCalCleanMeasurementManager_8820::FitsLevelControlRange(const std::vector<double>& levels,
                                                               const std::vector<int32_t>& channels) {
    double span = 0.0;
    if (!levels.empty()) {
        const auto [lo, hi] = std::minmax_element(levels.begin(), levels.end());
        span = *hi - *lo;
    }
    return GetDLLossSpread(channels) + span < 29.8;
}

void CRFCalCleanMeasurementManager_8820::TE_GSM_Set_Format(int32_t& format, int32_t& tsc, int32_t& mcs) {
    ManagerProfile profile("TE_GSM_Set_Format", detail_Manager8820::kMeasMgr);
    Is_Equip_Present();
    const std::string method = std::string(detail_Manager8820::kClass) + "TE_GSM_Set_Format";
    m_message.str("");
    if (m_technology != 2) {
        m_message << "Technology " << CBandHelper::TechnologyToString(m_technology) << " is incorrect for this method."
                  << " Use technology " << CBandHelper::TechnologyToString(2) << ". " << method;
        FailMessage();
    }
    if (tsc < 0 || tsc > 7) {
        m_message << "Given TSC index of " << tsc << " not yet supported." << " Use values between 0 and 7 inclusive. "
                  << method;
        FailMessage();
    }
    m_session->SendFormattedInt("TSPAT TSC%", tsc);
    if (format == 2) {
        m_session->Query("OPEMODE GSM;*OPC?");
    } else if (format == 3) {
        m_session->Query("OPEMODE EGPRS;*OPC?");
        m_session->Write("USFBLER_MEAS OFF");
        m_session->SendFormattedInt("CS MCS%", mcs);
    } else {
        m_message << "Given GSM format of " << format << " not yet supported." << " Use 2 (GSM) or 3 (EGPRS). "
                  << method;
        FailMessage();
    }
}

void CRFCalCleanMeasurementManager_8820::TE_Set_UL_Expected_Level(double level) {
    ManagerProfile profile("TE_Set_UL_Expected_Level", detail_Manager8820::kMeasMgr);
    Is_Equip_Present();
    const int32_t t = m_technology;
    if (t != 0 && t != 1 && t != 2 && t != 10 && t != 11) TechnologyNotSupported(t, "TE_Set_UL_Expected_Level");
    m_session->QueryFormattedDouble("ILVL %;*OPC?", level);
    m_ulExpectedLevel = level;
}

double CRFCalCleanMeasurementManager_8820::TE_Get_Level_Limit() { return std::fabs(Link()->TE_Get_UL_Loss()) - 72.0; }

double CRFCalCleanMeasurementManager_8820::TE_Get_Expected_Level(double level) {
    double result = std::max(level + 40.0, TE_Get_Level_Limit() + 40.0);
    if (m_technology == 1 && result < -15.0) result = -15.0;
    return result;
}

bool CRFCalCleanMeasurementManager_8820::TE_RxTx_Needs_Extra_DL_Tuning_Segment() {
    ManagerProfile profile("TE_RxTx_Needs_Extra_DL_Tuning_Segment", detail_Manager8820::kMeasMgr);
    Is_Equip_Present();
    int32_t model = 0, major = 0, minor = 0, patch = 0;
    GetMeasSoftwareVersion(m_technology, model, major, minor, patch);
    m_needsExtraDlTuning = !((model == 1 || model == 2) && major >= 22);
    return m_needsExtraDlTuning;
}

void CRFCalCleanMeasurementManager_8820::TE_Check_Short_Seg_Length_Feat_Supp() {
    ManagerProfile profile("TE_Check_Short_Seg_Length_Feat_Supp", detail_Manager8820::kMeasMgr);
    Is_Equip_Present();
    int32_t model = 0, major = 0, minor = 0, patch = 0;
    GetMeasSoftwareVersion(m_technology, model, major, minor, patch);
    if (model == 0 || major < 22) {
        m_txRxDurations.push_back(20);
        m_linDurations.push_back(20);
        m_shortSegSupported = false;
    } else if (model == 1) {
        for (int32_t d : {1, 2, 5, 10, 20, 30, 40, 50, 60, 70, 80}) {
            m_txRxDurations.push_back(d);
            m_linDurations.push_back(d);
        }
        m_shortSegSupported = true;
    } else {
        m_txRxDurations.push_back(255);
        m_linDurations.push_back(255);
        m_shortSegSupported = true;
    }
    const bool fixed80 = model == 2 && major >= 22;
    m_linMaximum = fixed80 ? 80 : m_linDurations.back();
    m_txRxMaximum = fixed80 ? 80 : m_txRxDurations.back();
}

void CRFCalCleanMeasurementManager_8820::TE_Get_Capabilities() {
    ManagerProfile profile("TE_Get_Capabilities", detail_Manager8820::kMeasMgr);
    Is_Equip_Present();
    int32_t model = 0, major = 0, minor = 0, patch = 0;
    GetMeasSoftwareVersion(m_technology, model, major, minor, patch);
    const bool c = model == 2;
    TE_Capabilities& caps = m_capabilities;
    caps.featureFlags1to4[0] = 1;
    caps.featureFlags1to4[1] = 1;
    caps.featureFlags1to4[2] = c ? 1 : 0;  // level list
    caps.featureFlags1to4[3] = 0;          // fixed segment duration
    caps.value1 = c ? 1600 : 100;          // linearizer steps
    caps.value2 = c ? 1600 : 780;          // TxRx steps
    caps.level = -30.0;
    caps.value3 = 10;
    caps.featureFlags5to10[0] = c ? 1 : 0;
    if (c && m_technology == 2) caps.featureFlags5to10[1] = detail_Manager8820::AtLeast(major, minor, patch, 22, 11, 9) ? 1 : 0;
    caps.featureFlags5to10[2] = 0;
    caps.featureFlags5to10[3] = 0;
    caps.featureFlags5to10[5] = 1;
    if (c) caps.listModeSupport = 0;
    caps.gsmFrameSweepSupport = c && detail_Manager8820::AtLeast(major, minor, patch, 23, 3, 2) ? 1 : 0;
    caps.gsmFrameSweepFlag = c ? 1 : 0;
    const uint16_t frames = c ? (detail_Manager8820::AtLeast(major, minor, patch, 22, 19, 2) ? 200 : 100) : 0;
    caps.frameValues[0] = frames;
    caps.frameValues[1] = c ? 1 : 0;
    caps.frameValues[2] = c ? 7 : 0;
    caps.maxCallBoxFrames = frames;
    caps.byteTable.clear();
    if (c) m_maxMatrixModeFrames = 100;
}

void CRFCalCleanMeasurementManager_8820::TE_Set_LTE_Power_Meas_Bandwidth(uint32_t code) {
    ManagerProfile profile("TE_Set_LTE_Power_Meas_Bandwidth", detail_Manager8820::kMeasMgr);
    Is_Equip_Present();
    if (m_personality != 10) return;
    static const char* const kTexts[] = {"1.4MHz", "3MHz", "5MHz", "10MHz", "15MHz", "20MHz"};
    if (code > 5)
        throw CApplicationException("GENERAL_EXCEPTION", "Unexpected LTE BW supplied",
                                    detail_Manager8820::kVersionSource, 3336, "");
    m_session->SendFormatted("BANDWIDTH %", kTexts[code]);
    m_session->QueryFormatted("MPMEAS_FLT BW%;*OPC?", kTexts[code]);
}

void CRFCalCleanMeasurementManager_8820::TE_Set_DL_Off() {
    bool off = false;
    Link()->TE_Set_DL_State(off);
}

void CRFCalCleanMeasurementManager_8820::LoadLossTable() {
    namespace d = detail_Manager8820;
    ManagerProfile profile("LoadLossTable", d::kLossTable);
    if (!m_calPathManager || !m_calibrationManager) cleancal_services::ThrowNotAvailable("the station's cal paths");
    ICalibrationManager& cal = *m_calibrationManager;
    const int32_t input = m_calPathManager->GetInputCalPath(m_session);
    const int32_t output = m_calPathManager->GetOutputCalPath(m_session);
    int32_t aux = output;
    LossTable in, out, auxPoints;
    cal.GetLossTable(input, in);
    cal.GetLossTable(output, out);
    try {
        aux = m_calPathManager->GetAuxOutputCalPath(m_session);
        cal.GetLossTable(aux, auxPoints);
    } catch (const CApplicationException&) {
        auxPoints.clear();
    }
    if (in.empty() || out.empty())
        throw CApplicationException("GENERAL_EXCEPTION",
                                    "Failed to obtain station cal offsets for call box path.  Please ensure the set "
                                    "cal config test node was run.",
                                    "", -1, "");
    if (auxPoints.empty()) {
        aux = output;
        auxPoints = out;
        static bool warned = false;
        if (!warned) {
            warned = true;
            IUIManager* ui = GetUIManager();
            ui->WriteError("Station cal file does not have a distinct path defined for the 8820C aux output. ", true);
            ui->WriteError("Main output losses will be used for both Main/Aux ports. ", true);
            ui->WriteError("This is not a valid assumption if the Main->UUT and Aux->UUT paths don't have equal "
                           "actual losses. ",
                           true);
        }
    }
    std::vector<double> freqs;
    {
        std::set<double> all;
        for (const LossTable* t : {&in, &out, &auxPoints})
            for (const auto& [f, loss] : *t) all.insert(f);
        freqs.assign(all.begin(), all.end());
    }
    while (freqs.size() > 100) {
        std::vector<double> kept;
        for (size_t i = 0; i < freqs.size(); ++i)
            if (i % 2 == 0 || i + 1 == freqs.size()) kept.push_back(freqs[i]);
        freqs.swap(kept);
    }
    RefPtr<C8820CommonManager> common = Common();
    const double highest = common->Has6GHzOption() ? 6000.0 : common->Has3800MHzOption() ? 3800.0 : 2700.0;
    std::vector<C8820CommonManager::ExternalLoss> rows;
    for (double f : freqs) {
        if (f < 0.4 || f > highest) continue;
        rows.push_back({f, d::LossAt(cal, input, in, f), d::LossAt(cal, output, out, f),
                        d::LossAt(cal, aux, auxPoints, f)});
    }
    common->Clear_Path_Loss_Table();
    common->Set_Path_Loss_Table(rows, 1);
    m_lossTableCalConfig = cal.GetConfiguration();
    m_lossTableReloadPending = false;
}

void CRFCalCleanMeasurementManager_8820::UpdateULOffsets() {
    ManagerProfile profile("UpdateULOffsets", detail_Manager8820::kLossTable);
    if (!m_calibrationManager) cleancal_services::ThrowNotAvailable("the path-loss calibration manager");
    if (m_calibrationManager->GetConfiguration() != m_lossTableCalConfig || m_lossTableReloadPending) LoadLossTable();
}

void CRFCalCleanMeasurementManager_8820::UpdateDLOffsets() {
    ManagerProfile profile("UpdateDLOffsets", detail_Manager8820::kLossTable);
    if (!m_calibrationManager) cleancal_services::ThrowNotAvailable("the path-loss calibration manager");
    if (m_calibrationManager->GetConfiguration() != m_lossTableCalConfig || m_lossTableReloadPending) LoadLossTable();
}

void CRFCalCleanMeasurementManager_8820::TE_Wait_For_Tx_Sweep_To_Complete(int32_t durationMs) {
    ManagerProfile profile("TE_Wait_For_Tx_Sweep_To_Complete", detail_Manager8820::kMeasMgr);
    Is_Equip_Present();
    const int32_t p = m_personality;
    if (p != 0 && p != 1 && p != 10 && p != 11) TechnologyNotSupported(p, "TE_Wait_For_Tx_Sweep_To_Complete");
    Wait_For_Meas_To_Complete(durationMs);
}

// Operations the MT8820 does not offer.
void CRFCalCleanMeasurementManager_8820::TE_Config_GSM_Self_Cal_Sweep() {
    Refuse("Call box not supported for GSM Self Cal", "TE_Config_GSM_Self_Cal_Sweep");
}
void CRFCalCleanMeasurementManager_8820::TE_Get_GSM_Self_Cal_Sweep_Results() {
    Refuse("Call box not supported for GSM Self Cal", "TE_Get_GSM_Self_Cal_Sweep_Results");
}
void CRFCalCleanMeasurementManager_8820::TE_Store_CB_State() {
    Refuse("Call box doesn't support this feature!", "TE_Store_CB_State");
}
void CRFCalCleanMeasurementManager_8820::TE_Load_Stored_CB_State() {
    Refuse("Call box doesn't support this feature!", "TE_Load_Stored_CB_State");
}
void CRFCalCleanMeasurementManager_8820::TE_Config_GSM_RxFtmSeqCal() {
    Refuse("Call box not supported for GSM RxFTMSeqCal", "TE_Config_GSM_RxFtmSeqCal");
}
void CRFCalCleanMeasurementManager_8820::TE_Close_GSM_RxFtmSeqCal_Measure() {
    Refuse("Call box not supported for GSM RxFTMSeqCal", "TE_Close_GSM_RxFtmSeqCal_Measure");
}
void CRFCalCleanMeasurementManager_8820::TE_Start_GSM_RxFtmSeqCal() {
    Refuse("Call box not supported for GSM RxFTMSeqCal", "TE_Start_GSM_RxFtmSeqCal");
}
void CRFCalCleanMeasurementManager_8820::TE_Config_Cal_TxRx_Sweep_Retrigger() {
    m_message.str("");
    m_message << "Retrigger not supported for 8820." << "\n" << detail_Manager8820::kClass
              << "TE_Config_Cal_TxRx_Sweep_Retrigger";
    FailMessage();
}
void CRFCalCleanMeasurementManager_8820::TE_Config_Cal_TxRx_Sweep_Retrigger(std::vector<TE_Segment>&, int32_t&,
                                                                            double&, int32_t, int32_t, int32_t) {
    TE_Config_Cal_TxRx_Sweep_Retrigger();
}

// Measurements and sweeps not built for the MT8820 in this build.
void CRFCalCleanMeasurementManager_8820::TE_Config_Tx_Power_Meas() { ThrowNotImplemented(__LINE__); }
double CRFCalCleanMeasurementManager_8820::TE_Measure_Tx_Power() { ThrowNotImplemented(__LINE__); }
void CRFCalCleanMeasurementManager_8820::TE_Measure_ACLR() { ThrowNotImplemented(__LINE__); }
void CRFCalCleanMeasurementManager_8820::TE_Measure_Power_ACLR() { ThrowNotImplemented(__LINE__); }
void CRFCalCleanMeasurementManager_8820::TE_Measure_InterModulation() { ThrowNotImplemented(__LINE__); }
void CRFCalCleanMeasurementManager_8820::TE_Config_Tx_Sweep() { ThrowNotImplemented(__LINE__); }
void CRFCalCleanMeasurementManager_8820::TE_Start_Tx_Sweep() { ThrowNotImplemented(__LINE__); }
void CRFCalCleanMeasurementManager_8820::TE_Wait_For_Tx_Sweep_To_Complete() { ThrowNotImplemented(__LINE__); }
void CRFCalCleanMeasurementManager_8820::TE_Get_Tx_Sweep_Results(std::vector<double>&) {
    ThrowNotImplemented(__LINE__);
}
void CRFCalCleanMeasurementManager_8820::TE_Get_RxTx_Vs_Freq_Results() { ThrowNotImplemented(__LINE__); }
void CRFCalCleanMeasurementManager_8820::TE_Start_GSM_V4_Sweep() { ThrowNotImplemented(__LINE__); }
void CRFCalCleanMeasurementManager_8820::TE_End_GSM_V4_Sweep() { ThrowNotImplemented(__LINE__); }
