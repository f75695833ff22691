#include "sweep/agents/CESCSweepAgentSeqCalConnected_V2_MatrixMode.h"

#include <memory>

#include "cleancal/IRFCalCleanMeasurementManager.h"
#include "logging/CTimeProfiler.h"
#include "sweep/CMatrixModeSequence.h"

namespace detail_CESCSweepAgentSeqCalConnected_V2_MatrixMode {
constexpr uint32_t kProfileCategory = 4;
} // namespace detail_CESCSweepAgentSeqCalConnected_V2_MatrixMode

CESCSweepAgentSeqCalConnected_V2_MatrixMode::~CESCSweepAgentSeqCalConnected_V2_MatrixMode() = default;

void CESCSweepAgentSeqCalConnected_V2_MatrixMode::TransformSegmentList(sweep& entry, ErrorList&)
{
    auto sequence = std::make_unique<CMatrixModeSequence>();
    sequence->Transform(entry);
}

void CESCSweepAgentSeqCalConnected_V2_MatrixMode::TE_Configure_Sweep(CESCParams& params, uint16_t i)
{
    static const char* const kWhere = "CESCSweepAgentSeqCalConnected_V2_MatrixMode::TE_Configure_Sweep";
    CTimeProfiler::CTimestamp ts(kWhere, detail_CESCSweepAgentSeqCalConnected_V2_MatrixMode::kProfileCategory);
    CheckSweepIndex(params, i, kWhere);
    if (size_t(i) >= params.paramBlock.sweeps.size())
        Fail(std::string("Invalid Sweep Index: ") + std::to_string(i) + "passed. Maximum allowed Index is: " +
             std::to_string(int64_t(params.paramBlock.sweeps.size()) - 1) + kWhere);
    Set_Rx_Path(0, params.paramBlock.sweeps[i].rxOptions.Enable_Downlink_Aux_Port ? 2 : 1, 0);
    const sweep& sw = params.sweeps[i];
    if (sw.keyedTesterSteps.empty())
        return;
    IRFCalCleanMeasurementManager::TE_Frame_Map frames;
    for (const auto& [frame, timings] : sw.keyedTesterSteps)
        for (const ESCSegmentTiming& t : timings)
            frames[frame].push_back(ToTesterSegment(t));
    RequireMeasurementManager(kWhere).TE_Config_Cal_Sweep_Matrix_Mode(frames, 0, 0, 1, false, false);
}

void CESCSweepAgentSeqCalConnected_V2_MatrixMode::TE_Fetch_Sweep_Results(CESCParams& params, uint16_t i)
{
    static const char* const kWhere = "CESCSweepAgentSeqCalConnected_V2_MatrixMode::TE_Fetch_Sweep_Results";
    CTimeProfiler::CTimestamp ts(kWhere, detail_CESCSweepAgentSeqCalConnected_V2_MatrixMode::kProfileCategory);
    CheckSweepIndex(params, i, kWhere);
    if (size_t(i) >= params.paramBlock.sweeps.size() || params.paramBlock.sweeps[i].rxOptions.Enable_Sweep_Mode == 0)
        return;
    std::vector<std::vector<double>> results;
    RequireMeasurementManager(kWhere).TE_Get_Cal_Sweep_Results_Matrix_Mode(results, 1);
    std::vector<ESCSegmentTiming>& timings = params.sweeps[i].testerSteps;
    size_t n = 0;
    for (size_t t = 0; t < timings.size(); ++t)
        if (timings[t].execute != 0) {
            n = t;
            break;
        }
    for (const std::vector<double>& frame : results) {
        for (double v : frame) {
            if (n < timings.size())
                timings[n].testerResult = v;
            ++n;
        }
        ++n;  // the unmeasured first timing of the next frame
    }
}
