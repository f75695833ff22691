#include "rzc/RZCXOCalDataHandler.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/CDataSetCollection.h"
#include "base/IDataSet.h"
#include "base/ParamKey.h"
#include "base/ServiceHooks.h"
#include "phonelib/ftm/RfCalResults.h"
#include "platform/WinFormat.h"
#include "repository/IGlobalRepository.h"
#include "rzc/RZCReportText.h"
#include "rzc/XOCalStatusTexts_gen.h"
#include "sweep/SweepParams.h"

namespace detail_RZCXOCalDataHandler {

const char* const kLimitFailure = "\t LIMIT FAILURE\n";
// The trim window lives with the unit under test.
const char* const kTrimMinKey = "rzcXoPostDcTrimMin";
const char* const kTrimMaxKey = "rzcXoPostDcTrimMax";

std::string Decimal(long value)
{
    return platform::WinFormat("%ld", value);
}

// A value in default stream formatting (six significant digits).
std::string General(double value)
{
    return platform::WinFormat("%g", value);
}

} // namespace detail_RZCXOCalDataHandler

struct RZCXOCalDataHandler::LogContext {
    CDataSetCollectionList& resultLog;
    int32_t runInfoId = 0;
    int32_t lastPathId = 0;
};

const char* RZCXOCalDataHandler::XOCalStatusText(int32_t code)
{
    const int32_t last = static_cast<int32_t>(xo_status::XOCalStatusTextsCount) - 1;
    return xo_status::XOCalStatusTexts[code < 0 || code > last ? last : code];
}

bool RZCXOCalDataHandler::PostDcTrimWindow(int32_t& minimum, int32_t& maximum)
{
    using namespace detail_RZCXOCalDataHandler;
    IGlobalRepository* repo = GetGlobalRepository();
    if (!repo->HasKey(kTrimMinKey) || !repo->HasKey(kTrimMaxKey))
        return false;
    minimum = static_cast<int32_t>(repo->GetInt(kTrimMinKey));
    maximum = static_cast<int32_t>(repo->GetInt(kTrimMaxKey));
    return true;
}

bool RZCXOCalDataHandler::Collect(RfCalResults* const* result)
{
    if (result == nullptr || *result == nullptr || (*result)->xoRecord.empty())
        return false;
    Record record{};
    const std::vector<uint8_t>& raw = (*result)->xoRecord;
    std::memcpy(record.data(), raw.data(), std::min(raw.size(), kRecordSize));
    records.push_back(record);
    return true;
}

bool RZCXOCalDataHandler::ForwardSlot6(RfCalResults* const* result)
{
    Collect(result);
    return RZCDatahandler::ForwardSlot6(result);
}

bool RZCXOCalDataHandler::ForwardSlot7(RfCalResults* const* result)
{
    Collect(result);
    return RZCDatahandler::ForwardSlot7(result);
}

void RZCXOCalDataHandler::ResetSweepResults(int32_t technology, int32_t band, uint8_t subBand)
{
    records.clear();
    RZCDatahandler::ForwardSlot1(technology, band, subBand);
}

void RZCXOCalDataHandler::LogXOCalResults(CDataSetCollectionList& resultLog, int32_t technology,
                                          const std::vector<RZCSweepParamBlock>& bands)
{
    static const RZCSweepParamBlock kDefaults{};
    // A sweep without band entries logs with the default band values.
    const RZCSweepParamBlock& band = bands.empty() ? kDefaults : bands.front();
    LogContext context{resultLog};
    RefPtr<CDataSetCollection> run = RefPtr<CDataSetCollection>::MakeNew();
    run->SetName("XO Calibration: Run Info");
    RefPtr<IDataSet> runInfo = RefPtr<IDataSet>::MakeNew();
    runInfo->SetParameter<int>(ParamKey("Technology"), technology);
    context.runInfoId = runInfo->GetId();
    run->Add(runInfo);
    resultLog.Add(run);

    for (const Record& record : records) {
        LogXOCalParameters(context, band, record);
        LogXOCalMeasurements(context, band, record);
    }
    records.clear();
}

void RZCXOCalDataHandler::LogXOCalParameters(LogContext& context, const RZCSweepParamBlock& band, const Record& record)
{
    using detail_RZCXOCalDataHandler::Decimal;
    const uint8_t* r = record.data();
    const bool byFrequency = !band.common.Frequency_List.empty();

    RefPtr<CDataSetCollection> collection = RefPtr<CDataSetCollection>::MakeNew();
    collection->SetName("PARAMETERS: XO Calibration ");
    RZCReportText text("PARAMETERS: XO Calibration ");
    RefPtr<IDataSet> ds = RefPtr<IDataSet>::MakeNew();
    ds->AddReferencedLogId(context.lastPathId);
    context.lastPathId = ds->GetId();
    ds->AddReferencedLogId(context.runInfoId);

    const int technology = r[18];
    const uint16_t bandNumber = RZCReadField<uint16_t>(r + 20);
    const int subBand = r[19];
    const int32_t channel = RZCReadField<int32_t>(r + 22);
    const uint32_t signalPath = RZCReadField<uint32_t>(r + 2);
    const int rfm = RZCReadField<uint16_t>(r);
    const int antenna = RZCReadField<uint16_t>(r + 6);
    const int pll = RZCReadField<uint16_t>(r + 8);
    ds->SetParameter<int>(ParamKey("Technology"), technology);
    ds->SetParameter<unsigned short>(ParamKey("Band"), bandNumber);
    ds->SetParameter<int>(ParamKey("Sub Band"), subBand);
    if (byFrequency)
        ds->SetParameter<int>(ParamKey("Frequency", "Frequency", "KHz"), channel);
    else
        ds->SetParameter<int>(ParamKey("Channel"), channel);
    ds->SetParameter<unsigned int>(ParamKey("Signal Path"), signalPath);
    ds->SetParameter<int>(ParamKey("RFM Device"), rfm);
    ds->SetParameter<int>(ParamKey("Antenna Switch Path"), antenna);
    if (byFrequency)
        ds->SetParameter<int>(ParamKey("PLL ID"), pll);

    text.Line("Tech: ", Decimal(technology));
    text.Line("Band: ", Decimal(bandNumber));
    text.Line("SubBand: ", Decimal(subBand));
    text.Line("SigPath: ", Decimal(static_cast<long>(signalPath)));
    text.Line("RfmDev: ", Decimal(rfm));
    text.Line("Antenna Switch Path: ", Decimal(antenna));
    collection->Add(ds);
    text.Write();
    context.resultLog.Add(collection);
}

void RZCXOCalDataHandler::LogXOCalMeasurements(LogContext& context, const RZCSweepParamBlock& band, const Record& record)
{
    using namespace detail_RZCXOCalDataHandler;
    const uint8_t* r = record.data();
    const RZCXOCalParams& xo = band.xoCal;
    // The XO block's three fixed values: the initial and final temperature
    // limits (degC) and the expected DC cal state.
    const double initialLimit = xo.fixedValueA;
    const double finalLimit = xo.fixedValueB;
    const int32_t expectedDcState = xo.fixedValueC;
    const std::string status = XOCalStatusText(RZCReadField<int32_t>(r + 164));
    const std::string reason = "Failure Reason: " + status;
    const uint16_t state = RZCReadField<uint16_t>(r + 26);
    const int dutyAdjust = r[90];

    RefPtr<CDataSetCollection> collection = RefPtr<CDataSetCollection>::MakeNew();
    collection->SetName("MEASUREMENTS: XO Calibration ");
    RefPtr<IDataSet> ds = RefPtr<IDataSet>::MakeNew();
    std::string text;

    // A state or trim check: the result with both limits, its text, and on
    // failure the limit-failure line and the reason, all to the error stream.
    auto check = [&](const char* key, int value, int lower, int upper, std::string checkText) {
        ds->SetResultWithBothLimits<int>(ParamKey(key), value, lower, upper, IDataSet::kKeepResultCode);
        text = std::move(checkText);
        if (!ds->EvaluateResult(ParamKey(key))) {
            text += kLimitFailure;
            text += reason;
            core_services::WriteErrorLine(text);
        }
    };
    auto dutyCycleState = [&]() {
        const int high = state >> 8;
        check("XO Duty Cycle Cal State", high, 1, 1,
              " XO Duty Cycle Cal State received" + Decimal(high) + ", XO Duty Cycle Cal State expected 1 or 1");
    };

    if (xo.XO_Action == 5) {
        ds->SetResult<int>(ParamKey("XO Duty cycle adjustment"), dutyAdjust);
        // The whole state word against 1: only a duty-cycle-only state passes.
        check("XO Duty Cycle Cal State", state, 1, 1,
              " XO Duty Cycle Cal State received" + Decimal(state) + ", XO Duty Cycle Cal State expected 1 or 1");
        ds->SetResult<std::string>(ParamKey("XODutyCycleCal_Status"), status);
    } else {
        ds->SetParameter<double>(ParamKey("DL Level", "DL Level", "dBm"), xo.DL_Level_dBm);
        ds->SetParameter<int>(ParamKey("LNA Gain State"), xo.LNA_Gain_State);
        if (xo.Enable_XO_Duty_Cycle_Cal == 1)
            ds->SetResult<int>(ParamKey("XO Duty cycle adjustment"), dutyAdjust);
        ds->SetResult<int>(ParamKey("CalCoeffC0"), RZCReadField<int32_t>(r + 70));
        ds->SetResult<int>(ParamKey("CalCoeffC1"), RZCReadField<int32_t>(r + 66));
        ds->SetResult<int>(ParamKey("CalCoeffC2"), RZCReadField<int32_t>(r + 62));
        ds->SetResult<int>(ParamKey("CalCoeffC3"), RZCReadField<int32_t>(r + 58));
        ds->SetResult<int>(ParamKey("FTQualInd"), r[86]);

        const int trim = r[89];
        if (xo.Enable_All_Tech_XOCal == 1) {
            int32_t minimum = 0, maximum = 0;
            if (!PostDcTrimWindow(minimum, maximum)) {
                minimum = trim - 2;
                maximum = trim + 2;
                GetGlobalRepository()->SetInt(kTrimMinKey, minimum, 2);
                GetGlobalRepository()->SetInt(kTrimMaxKey, maximum, 2);
            }
            ds->SetResultWithBothLimits<int>(ParamKey("PostDCXOTrim"), trim, minimum, maximum, IDataSet::kKeepResultCode);
            text = " PostDCXOTrim" + Decimal(trim) + ", PostDCXOTrim_Min " + Decimal(minimum) + ", PostDCXOTrim_Max " +
                   Decimal(maximum);
            if (!ds->EvaluateResult(ParamKey("PostDCXOTrim"))) {
                text += kLimitFailure;
                text += "Failure Reason: XO cal Post Trim not within +-2 limit about first tech";
                core_services::WriteErrorLine(text);
            }
        } else {
            ds->SetResult<int>(ParamKey("PostDCXOTrim"), trim);
        }
        ds->SetResult<int>(ParamKey("XOCal_Operating_Therm"), RZCReadField<int32_t>(r + 78));

        // Temperatures in 1/1024 degC against the configured limit in the
        // same unit: a whole reading passes exactly when it is at most the
        // limit's floor there.
        auto temperature = [&](const char* key, int32_t value, double limit, const char* failed, const char* actual) {
            const int upper = static_cast<int>(std::floor(limit * 1024.0));
            ds->SetResultWithUpperLimit<int>(ParamKey(key), value, upper, IDataSet::kKeepResultCode);
            if (!ds->EvaluateResult(ParamKey(key))) {
                text = failed + General(limit) + actual + General(value / 1024.0) + "degC.\n" + reason;
                core_services::WriteErrorLine(text);
            }
        };
        temperature("XOTempInit", RZCReadField<int32_t>(r + 116), initialLimit, "Initial Temperature Limit Failed. Limit: ",
                    " degC. Actual Initial Temperature : ");
        temperature("XOTempFinal", RZCReadField<int32_t>(r + 128), finalLimit, "Final Temperature Limit Failed. Limit: ",
                    " degC. Actual Final Temperature : ");

        const int dcState = state & 0xFF;
        if (xo.Enable_XO_Duty_Cycle_Cal == 1) {
            check("XO DC Cal State", dcState, expectedDcState, expectedDcState,
                  " XO DC Cal State received" + Decimal(dcState) + ", XO DC Cal State expected " + Decimal(expectedDcState));
            dutyCycleState();
        } else {
            check("State", dcState, expectedDcState, expectedDcState,
                  " State received" + Decimal(dcState) + ", State expected " + Decimal(expectedDcState));
        }
        ds->SetResult<std::string>(ParamKey("XOCal_Status"), status);
    }
    collection->Add(ds);
    core_services::WriteDebugLine(text);
    context.resultLog.Add(collection);
}
