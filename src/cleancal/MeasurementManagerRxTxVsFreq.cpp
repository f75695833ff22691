// The RxTx-versus-frequency sweep of the measurement manager: composition of
// the tester's and the phone's step lists into one matrix, the phone-side
// checks of the sweep request, and the order of the run.
#include <algorithm>
#include <cstddef>
#include <sstream>
#include <type_traits>

#include "base/CApplicationException.h"
#include "cleancal/IRFCalCleanMeasurementManager.h"
#include "logging/CTimeProfiler.h"
#include "managers/testers/ManagerProfile.h"
#include "phonelib/ftm/DlixFtmApi.h"
#include "phonelib/ftm/FreqCalSweep.h"
#include "platform/Clock.h"

namespace {
namespace detail_MeasurementManagerRxTxVsFreq {
constexpr uint32_t kMeasMgr = 8;
constexpr uint32_t kPhone = 64;
constexpr const char* kClass = "IRFCalCleanMeasurementManager::";
constexpr size_t kMaxFrequencies = 16;  // FTM_TX_RX_FREQ_MAX_FREQUENCIES
constexpr size_t kMaxSegments = 20;     // FTM_TX_RX_FREQ_MAX_SEGMENTS

[[noreturn]] void Throw(std::ostringstream& m) {
    throw CApplicationException("GENERAL_EXCEPTION", m.str(), "", -1, "");
}

struct RxStep {
    double level;
    int32_t action, agc, mode;
};
struct TxStep {
    double level;
    int32_t pdm, paRange, hdet;
};
}  // namespace detail_MeasurementManagerRxTxVsFreq
}  // namespace

void IRFCalCleanMeasurementManager::Compose_RxTx_Vs_Freq_Matrix(CTE_RxTx_Vs_Freq_Cfg_Params& t,
                                                                CUUT_RxTx_Vs_Freq_Cfg_Params& u, bool stagger) {
    namespace d = detail_MeasurementManagerRxTxVsFreq;
    const char* name = "Compose_RxTx_Vs_Freq_Matrix";
    const auto sizeCheck = [&](size_t first, size_t second, const char* text) {
        if (first == second) return;
        m_message.str("");
        m_message << text << " They are " << first << " and " << second << " respectively. " << d::kClass << name;
        d::Throw(m_message);
    };
    const auto refuse = [&](const char* text) {
        m_message.str("");
        m_message << text << d::kClass << name;
        d::Throw(m_message);
    };
    const size_t dl = t.DL_Level_List.size();
    const size_t ul = t.UL_Level_List.size();
    sizeCheck(dl, u.Rx_AGC_List.size(), "Downlink level and Rx AGC lists must equal in size.");
    sizeCheck(dl, u.Rx_Action_List.size(), "Downlink level and Rx Action lists must equal in size.");
    sizeCheck(ul, u.PA_Range_List.size(), "Uplink level and PA Range lists must equal in size.");
    sizeCheck(ul, u.HDET_Action_List.size(), "Uplink level and Read HDET lists must equal in size.");
    sizeCheck(ul, u.Tx_PDM_List.size(), "Uplink level and Tx AGC lists must equal in size.");

    std::vector<d::RxStep> rx;
    rx.reserve(dl * u.Rx_Power_Mode_List.size() + 2);
    for (size_t i = 0; i < dl; ++i)
        for (int32_t p : u.Rx_Power_Mode_List) {
            if (p < 0) refuse("Rx Power Mode less than 0 is not allowed. ");
            rx.push_back({t.DL_Level_List[i], u.Rx_Action_List[i], u.Rx_AGC_List[i], p});
        }
    std::vector<d::TxStep> tx;
    tx.reserve(ul + rx.size() + 2);
    for (size_t i = 0; i < ul; ++i) tx.push_back({t.UL_Level_List[i], u.Tx_PDM_List[i], u.PA_Range_List[i], u.HDET_Action_List[i]});
    // The steps below read the first or last entry of each side.
    if (rx.empty() && (stagger || tx.size() > 0)) refuse("Number of Downlink Levels cannot be 0. ");
    const double d0 = rx.empty() ? 0.0 : rx.front().level;

    if (stagger) {
        // Rx runs one step behind Tx.
        rx.insert(rx.begin(), d::RxStep{d0, 255, rx.front().agc, rx.front().mode});
        if (tx.empty()) refuse("Number of Max Expected Power Levels cannot be 0. ");
        tx.push_back({tx.back().level, tx.back().pdm, 255, 0});
    }
    if (m_needsExtraDlTuning) {
        std::vector<d::RxStep> tuned;
        tuned.reserve(rx.size() * 2);
        double previous = d0;
        for (const d::RxStep& s : rx) {
            if (s.level != previous) {
                tuned.push_back({s.level, 255, 0, s.mode});
                previous = s.level;
            }
            tuned.push_back(s);
        }
        rx.swap(tuned);
    }
    if (tx.empty() && rx.size() > 0) refuse("Number of Max Expected Power Levels cannot be 0. ");
    while (rx.size() < tx.size()) rx.push_back({rx.back().level, 255, 0, rx.back().mode});
    while (tx.size() < rx.size()) tx.push_back({tx.back().level, 1, 255, 0});

    t.DL_Level_List.clear();
    u.Rx_Action_List.clear();
    u.Rx_AGC_List.clear();
    u.Rx_Power_Mode_List.clear();
    for (const d::RxStep& s : rx) {
        t.DL_Level_List.push_back(s.level);
        u.Rx_Action_List.push_back(s.action);
        u.Rx_AGC_List.push_back(s.agc);
        u.Rx_Power_Mode_List.push_back(s.mode);
    }
    t.UL_Level_List.clear();
    u.Tx_PDM_List.clear();
    u.PA_Range_List.clear();
    u.HDET_Action_List.clear();
    for (const d::TxStep& s : tx) {
        t.UL_Level_List.push_back(s.level);
        u.Tx_PDM_List.push_back(s.pdm);
        u.PA_Range_List.push_back(s.paRange);
        u.HDET_Action_List.push_back(s.hdet);
    }
}

void IRFCalCleanMeasurementManager::Config_RxTx_Vs_Freq(int32_t& closingTxPdm, const CTE_RxTx_Vs_Freq_Cfg_Params& tester,
                                                        const CUUT_RxTx_Vs_Freq_Cfg_Params& phone, bool stagger) {
    ManagerProfile profile("Config_RxTx_Vs_Freq", detail_MeasurementManagerRxTxVsFreq::kMeasMgr);
    Is_Equip_Present();
    m_rxTxClosingPdm = closingTxPdm;
    m_rxTxStagger = stagger;
    m_rxTxTeRequested = tester;
    m_rxTxTeComposed = m_rxTxTeRequested;
    m_rxTxUutConfig = phone;
    m_rxTxUutComposed = m_rxTxUutConfig;
    Compose_RxTx_Vs_Freq_Matrix(m_rxTxTeComposed, m_rxTxUutComposed, m_rxTxStagger);
    TE_Config_RxTx_Vs_Freq(m_rxTxTeComposed);
    UUT_Config_RxTx_Vs_Freq(m_rxTxUutComposed);
}

void IRFCalCleanMeasurementManager::UUT_Config_RxTx_Vs_Freq(const CUUT_RxTx_Vs_Freq_Cfg_Params& phone) {
    ManagerProfile profile("UUT_Config_RxTx_Vs_Freq", detail_MeasurementManagerRxTxVsFreq::kPhone);
    Check_Phone_Handle();
    m_rxTxUutConfig = phone;
}

void IRFCalCleanMeasurementManager::Do_RxTx_Vs_Freq(int32_t settleMs) {
    ManagerProfile profile("Do_RxTx_Vs_Freq", detail_MeasurementManagerRxTxVsFreq::kMeasMgr);
    Is_Equip_Present();
    TE_Start_RxTx_Vs_Freq();
    Sleep_With_Log(settleMs);
    UUT_Do_RxTx_Vs_Freq_Sweep(m_rxTxClosingPdm, m_rxTxUutComposed);
}

void IRFCalCleanMeasurementManager::Sleep_With_Log(int32_t ms) {
    if (ms == 0) return;
    platform::SleepMs(ms);
    CTimeProfiler::CTimestamp point("Sleep(" + std::to_string(ms) + " ms)", detail_MeasurementManagerRxTxVsFreq::kMeasMgr);
    GetTimeProfiler().LogPoint(point);
}

void IRFCalCleanMeasurementManager::TE_Config_RxTx_Vs_Freq(CTE_RxTx_Vs_Freq_Cfg_Params&) {
    ThrowNotImplemented(__LINE__);
}

void IRFCalCleanMeasurementManager::TE_Start_RxTx_Vs_Freq() { ThrowNotImplemented(__LINE__); }

void IRFCalCleanMeasurementManager::UUT_Do_RxTx_Vs_Freq_Sweep(int32_t& closingTxPdm,
                                                              const CUUT_RxTx_Vs_Freq_Cfg_Params& phone) {
    namespace d = detail_MeasurementManagerRxTxVsFreq;
    const char* name = "UUT_Do_RxTx_Vs_Freq_Sweep";
    ManagerProfile profile(name, d::kPhone);
    Check_Phone_Handle();
    CUUT_RxTx_Vs_Freq_Cfg_Params l = phone;
    const size_t pa = l.PA_Range_List.size();
    if (pa == 0) {
        m_message.str("");
        m_message << "PA Range list is empty, which is not allowed. " << d::kClass << name;
        d::Throw(m_message);
    }
    const auto same = [&](size_t other, const char* text) {
        if (other == pa) return;
        m_message.str("");
        m_message << text << " They have " << pa << " and " << other << " respectively. " << d::kClass << name;
        d::Throw(m_message);
    };
    same(l.Tx_PDM_List.size(), "PA Range and Tx AGC lists must have the same number of elements.");
    same(l.HDET_Action_List.size(), "PA Range and HDET Action lists must have the same number of elements.");
    same(l.Rx_Action_List.size(), "PA Range and Rx Action lists must have the same number of elements.");
    same(l.Rx_AGC_List.size(), "PA Range and Rx AGC lists must have the same number of elements.");
    same(l.Rx_Power_Mode_List.size(), "PA Range and Rx Power Mode lists must have the same number of elements.");
    // The closing step counts against the phone's segment limit.
    l.Tx_PDM_List.push_back(closingTxPdm);
    l.PA_Range_List.push_back(255);
    l.HDET_Action_List.push_back(0);
    l.Rx_Action_List.push_back(255);
    l.Rx_AGC_List.push_back(0);
    l.Rx_Power_Mode_List.push_back(0);

    const auto limit = [&](size_t count, size_t max, const char* what, const char* limitName) {
        if (count <= max) return;
        m_message.str("");
        m_message << what << count << " items exceeds " << limitName << " of " << max << " counts. " << d::kClass
                  << name;
        d::Throw(m_message);
    };
    FtmTxRxFreqCalSweep& q = m_rxTxSweepRequest;
    q = FtmTxRxFreqCalSweep{};
    q.rxChain = static_cast<uint16_t>(l.Rx_Chain);
    q.numFreqs = static_cast<uint8_t>(l.Channel_List.size());
    q.numSteps = static_cast<uint8_t>(l.Tx_PDM_List.size());
    q.stepLength = static_cast<uint16_t>(static_cast<int64_t>(l.Step_Length_ms * 32.75));
    // Each list is checked before it is copied and its values are printed for
    // the failure text. The record is packed: its arrays are written byte by
    // byte at their offsets.
    auto* record = reinterpret_cast<uint8_t*>(&q);
    const auto copy = [&](const std::vector<int32_t>& from, size_t offset, size_t width, size_t max, const char* what,
                          const char* limitName, std::string& text) {
        limit(from.size(), max, what, limitName);
        std::ostringstream os;
        for (size_t i = 0; i < from.size(); ++i) {
            const auto v = static_cast<uint32_t>(from[i]);
            for (size_t b = 0; b < width; ++b) record[offset + i * width + b] = static_cast<uint8_t>(v >> (8 * b));
            os << from[i] << " ";
        }
        text = os.str();
    };
    std::string chans, pdms, agcs, pas, hdets, actions, modes;
    const char* segments = "FTM_TX_RX_FREQ_MAX_SEGMENTS";
    using R = FtmTxRxFreqCalSweep;
    copy(l.Channel_List, offsetof(R, channels), 2, d::kMaxFrequencies, "Channel List with ",
         "FTM_TX_RX_FREQ_MAX_FREQUENCIES", chans);
    copy(l.Tx_PDM_List, offsetof(R, txAgcPdm), 2, d::kMaxSegments, "Tx PDM List with ", segments, pdms);
    copy(l.Rx_AGC_List, offsetof(R, primaryAgc), 2, d::kMaxSegments, "Rx AGC List with ", segments, agcs);
    copy(l.PA_Range_List, offsetof(R, paRange), 1, d::kMaxSegments, "PA Range List with ", segments, pas);
    copy(l.HDET_Action_List, offsetof(R, readHdet), 1, d::kMaxSegments, "Read HDET List with ", segments, hdets);
    copy(l.Rx_Action_List, offsetof(R, rxAction), 1, d::kMaxSegments, "Rx Action List with ", segments, actions);
    limit(l.Rx_Power_Mode_List.size(), d::kMaxSegments, "Rx PM List with ", segments);
    for (int32_t pm : l.Rx_Power_Mode_List) {
        if (pm >= 0) continue;
        m_message.str("");
        m_message << "Given Rx PM of" << pm << " is less than 0, which is not allowed. " << d::kClass << name;
        d::Throw(m_message);
    }
    copy(l.Rx_Power_Mode_List, offsetof(R, rxPowerMode), 1, d::kMaxSegments, "Rx PM List with ", segments, modes);
    if (!DLIX_FTM_TX_RX_FREQ_CAL_SWEEP(m_phoneHandle, &q)) {
        m_message.str("");
        m_message << "DLIX_FTM_TX_RX_FREQ_CAL_SWEEP API failed." << "\nParameters: " << "\nRxChain: " << q.rxChain
                  << "\nNumFreqs: " << static_cast<int>(q.numFreqs) << "\nNumSteps: " << static_cast<int>(q.numSteps)
                  << "\nStepLength: " << l.Step_Length_ms << "\nChans: " << chans << "\nTxPDMs: " << pdms
                  << "\nRxAGCs: " << agcs << "\nPARanges: " << pas << "\nHDETActions: " << hdets
                  << "\nRxActions: " << actions << "\nPMs: " << modes << ". " << d::kClass << name;
        d::Throw(m_message);
    }
}

void IRFCalCleanMeasurementManager::UUT_Get_RxTx_Vs_Freq_Sweep(int32_t /*unused*/,
                                                               std::vector<std::vector<RxTx_Rx_Result>>& rx,
                                                               std::vector<std::vector<int32_t>>& hdet) {
    namespace d = detail_MeasurementManagerRxTxVsFreq;
    ManagerProfile profile("UUT_Get_RxTx_Vs_Freq_Sweep", d::kPhone);
    Check_Phone_Handle();
    rx.clear();
    hdet.clear();
    const FtmTxRxFreqCalSweep& q = m_rxTxSweepRequest;
    // Never past the record's rows and columns, whatever the counts say.
    const size_t freqs = std::min<size_t>(q.numFreqs, FtmTxRxFreqCalSweep::kMaxFreqs);
    const size_t steps = std::min<size_t>(q.numSteps, FtmTxRxFreqCalSweep::kMaxSteps);
    for (size_t f = 0; f < freqs; ++f) {
        std::vector<RxTx_Rx_Result> rxRow;
        std::vector<int32_t> hdetRow;
        // The closing step carries no readings.
        for (size_t s = 0; s + 1 < steps; ++s) {
            if (q.rxAction[s] != 255)
                rxRow.push_back(RxTx_Rx_Result{static_cast<int16_t>(q.primaryRxResults[f][s]), q.rxAction[s],
                                               m_technology == 10 ? 0 : q.rxPowerMode[s]});
            if (q.readHdet[s] != 0) hdetRow.push_back(q.hdetResults[f][s]);
        }
        if (!hdetRow.empty()) hdet.push_back(std::move(hdetRow));
        if (!rxRow.empty()) rx.push_back(std::move(rxRow));
    }
}
