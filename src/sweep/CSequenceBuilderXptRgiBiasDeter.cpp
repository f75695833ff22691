#include "sweep/CSequenceBuilderXptRgiBiasDeter.h"

#include "sweep/BuilderMessage.h"
#include "sweep/XptCharBlocks.h"

void CSequenceBuilderXptRgiBiasDeter::AppendSquenceActivities(SweepContext& context, ESCSweepParams& params, sweep& sw,
                                                              ESCSweepInfo& info, std::vector<std::string>& errors)
{
    static const char* const where = "CSequenceBuilderXptRgiBiasDeter::AppendSquenceActivities";
    static const RZCTxSweepParams none;
    const RZCTxSweepParams& tx = params.currentTx != nullptr ? *params.currentTx : none;
    if (context.segmentKind != 1)
        return;
    const bool connected = params.sweepType == 1000;
    if (connected && (context.bandIndex < 0 || size_t(context.bandIndex) >= params.bands.size())) {
        errors.push_back(BuilderMessage("Invalid Band Index: ", context.bandIndex, " passed.", where, "325"));
        return;
    }
    if (connected && params.bands[size_t(context.bandIndex)].xptRgiBias.enabled == 1)
        m_mode = 0;
    else if (params.sweepType == 1001 && tx.enableRgiBiasChar == 1)
        m_mode = 1;
    info.header[6] = 0;
    info.header[7] = 0;
    uint8_t block[XptCharBlock::kBuildSize] = {};
    if (m_mode == 0) {
        if (context.bandIndex < 0 || size_t(context.bandIndex) >= params.bands.size()) {
            errors.push_back(BuilderMessage("Invalid Band Index: ", context.bandIndex, " passed.", where, "325"));
            return;
        }
        const RZCXptRgiBiasSection& band = params.bands[size_t(context.bandIndex)].xptRgiBias;
        const XptRgiBiasCharParams& p = band.params;
        const std::string error = FillXptRgiBiasCharParams(block, p);
        if (!error.empty()) {
            errors.push_back(BuilderMessage(error, where));
            return;
        }
        const uint16_t duration = band.segmentDurationUs;
        auto step = [&](double power, uint8_t measure) {
            sw.testerSteps.emplace_back();
            ESC_InitSegmentTiming(sw.testerSteps.back(), context.channel, power, duration, -115.0, context.rfMode,
                                  band.testerMeasures, band.testerMeasures, measure, 0, -1);
        };
        const int32_t id = context.AdvanceSegmentNumber();
        step((p.expectedPowers.empty() ? 0.0 : p.expectedPowers.front()) + 5.0, 0);
        AppendXptCharBuildRecord(sw, duration, id, block);
        for (size_t i = 0; i < p.rgis.size(); ++i) {
            double power = i < p.expectedPowers.size() ? p.expectedPowers[i] : 0.0;
            for (size_t j = 0; j < p.biases.size(); ++j) {
                step(power, 1);
                uint8_t exec[XptCharBlock::kExecSize] = {};
                FillXptRgiBiasExec(exec, 1000, uint16_t(i), uint16_t(j));
                AppendXptCharExecRecord(sw, duration, id, exec, false);
                if (power <= 26.0)
                    power += 1.0;
            }
        }
        context.extra[kExecuteCountIndex] += int32_t(p.rgis.size() * p.biases.size());
        return;
    }
    const XptRgiBiasCharParams& p = tx.xptRgiBias;
    const std::string error = FillXptRgiBiasCharParams(block, p);
    if (!error.empty()) {
        errors.push_back(BuilderMessage(error, where));
        return;
    }
    const int32_t id = context.AdvanceSegmentNumber();
    AppendXptCharBlankStep(sw);
    AppendXptCharBuildRecord(sw, p.buildDurationUs, id, block);
    for (size_t i = 0; i < p.rgis.size(); ++i) {
        for (size_t j = 0; j < p.biases.size(); ++j) {
            AppendXptCharBlankStep(sw);
            uint8_t exec[XptCharBlock::kExecSize] = {};
            FillXptRgiBiasExec(exec, 1001, uint16_t(i), uint16_t(j));
            AppendXptCharExecRecord(sw, p.executeDurationUs, id, exec, false);
        }
    }
}
