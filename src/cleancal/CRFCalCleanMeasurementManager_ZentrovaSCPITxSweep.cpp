// The ZSCPI analyzer power list after a calibration sweep: the timed wait
// for its completion and the checked read-out of its powers.
#include <algorithm>
#include <limits>

#include "cleancal/CRFCalCleanMeasurementManager_ZentrovaSCPI.h"
#include "equipment/CIEEE488_EV.h"
#include "managers/testermanagers/CZentrovaSCPICommonManager.h"
#include "managers/testers/ManagerProfile.h"
#include "repository/TextHelpers.h"

namespace {
namespace detail_ZentrovaSCPITxSweep {
constexpr uint32_t kMeasMgr = 8;
constexpr const char* kClass = "CRFCalCleanMeasurementManager_ZentrovaSCPI::";
}  // namespace detail_ZentrovaSCPITxSweep
}  // namespace

void CRFCalCleanMeasurementManager_ZentrovaSCPI::TE_Wait_For_Tx_Sweep_To_Complete(int32_t allowanceMs) {
    ManagerProfile profile("TE_Wait_For_Tx_Sweep_To_Complete", detail_ZentrovaSCPITxSweep::kMeasMgr);
    Is_Equip_Present();
    RequireTechnology(kPowerListTechnologies, "TE_Wait_For_Tx_Sweep_To_Complete");
    // Twice the allowance, kept within the wait's 32-bit range.
    const int64_t twice = 2 * static_cast<int64_t>(allowanceMs);
    const int64_t limited = std::clamp<int64_t>(twice, std::numeric_limits<int32_t>::min(),
                                                std::numeric_limits<int32_t>::max());
    Wait_For_Meas_To_Complete(static_cast<int32_t>(limited), "POWer");
}

void CRFCalCleanMeasurementManager_ZentrovaSCPI::TE_Get_RxTx_Vs_Freq_Results(int32_t& count,
                                                                             std::vector<std::vector<double>>& results) {
    namespace d = detail_ZentrovaSCPITxSweep;
    ManagerProfile profile("TE_Get_RxTx_Vs_Freq_Results", d::kMeasMgr);
    Is_Equip_Present();
    RequireTechnology(kPowerListTechnologies, "TE_Get_RxTx_Vs_Freq_Results");
    const std::string method = std::string(d::kClass) + "TE_Get_RxTx_Vs_Freq_Results";
    const std::string reply =
        m_session->Query(Version() >= 1.8 ? "ZNTV:FETCh:SENSe:POWer:LIST?" : "ZNTV:FETCH:SENSe:POWer:LIST?");
    const std::vector<std::string> fields = SplitString(reply, ',');
    results.clear();
    std::vector<double> powers;
    for (size_t k = 0; 2 * k + 1 < fields.size(); ++k) {
        // A field without a number fails the fetch rather than giving a
        // power of 0 dBm.
        int32_t code = 0;
        double power = 0.0;
        ReadPowerListPair(fields, k, method, code, power);
        if (code != 0) {
            m_message.str("");
            m_message << " Measurement indicator : " << code << " = "
                      << CZentrovaSCPICommonManager::GetMeasurementStatusText(code) << ". " << method;
            Fail(m_message.str());
        }
        powers.push_back(power);
    }
    // One inner list per channel run of the configured analyzer list when
    // the runs account for every reading (a reading per segment, or per
    // measured segment); otherwise all in one list.
    auto total = [](const std::vector<int32_t>& runs) {
        size_t sum = 0;
        for (int32_t run : runs) sum += run > 0 ? static_cast<size_t>(run) : 0;
        return sum;
    };
    const std::vector<int32_t>* runs = nullptr;
    if (m_resultBoundaries.size() > 1 && total(m_resultBoundaries) == powers.size())
        runs = &m_resultBoundaries;
    else if (m_MeasuredSegmentCounts.size() > 1 && total(m_MeasuredSegmentCounts) == powers.size())
        runs = &m_MeasuredSegmentCounts;
    if (runs != nullptr) {
        auto at = powers.begin();
        for (int32_t run : *runs) {
            const auto next = at + std::max<int32_t>(run, 0);
            results.emplace_back(at, next);
            at = next;
        }
    } else {
        results.push_back(std::move(powers));
    }
    (void)count;
    Common()->Clear_Path_Loss_Table();
    // The tables are gone from the tester: the next measurement loads them
    // again instead of measuring without losses.
    m_applyPathLoss = true;
}

void CRFCalCleanMeasurementManager_ZentrovaSCPI::TE_Get_Cal_RxTx_Vs_Freq_Results(
    int32_t count, std::vector<std::vector<double>>& results, int32_t) {
    TE_Get_RxTx_Vs_Freq_Results(count, results);
}
