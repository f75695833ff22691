// The phone side of a sweep: the record list sent and started, the
// per-record results fetched and checked with the Rx post-processing after
// them, and the insertion of no-operation records.
#include <algorithm>
#include <cstdint>

#include "logging/CTimeProfiler.h"
#include "phone/SUITE_PhoneHandleManager.h"
#include "phonelib/ftm/DlixFtmApi.h"
#include "platform/Clock.h"
#include "repository/IGlobalRepository.h"
#include "sweep/ESCHelperFunctions.h"
#include "sweep/handler/CESCMeasHandler.h"
#include "sweep/handler/HandlerShared.h"

using esc_handler::kProfileCategory;

void CESCMeasHandler::UUT_Cfg_And_Execute_Sweep(CESCParams& params, uint16_t index)
{
    CTimeProfiler::CTimestamp ts("CESCMeasHandler::UUT_Cfg_And_Execute_Sweep", kProfileCategory);
    esc_handler::CheckIndex(params, index);
    DLIX_HANDLE handle = SUITE_PhoneHandleManager::GetPhoneHandle(0xFFFF, 30000, -1);
    sweep& s = params.sweeps[index];
    const ESCSweepInfo& info = params.sweepInfos[index];
    const uint8_t lastSweep = params.KeepOpen() == 1 ? 0 : (size_t(index) + 1 == params.sweeps.size() ? 1 : 0);
    const uint8_t option = info.requestOption != 0 ? 1 : 0;
    const uint32_t count = uint32_t(s.records.size());
    if (info.compressedRequest != 0) {
        if (DLIX_FTM_CFG_AND_EXEC_ESC_SWEEP_COMPRESSED(handle, s.records.data(), count, lastSweep, option) == 0)
            Fail("DLIX_FTM_CFG_AND_EXEC_ESC_SWEEP_COMPRESSED API failed.CESCMeasHandler::UUT_Cfg_And_Execute_Sweep");
    } else if (DLIX_FTM_CFG_AND_EXEC_ESC_SWEEP(handle, s.records.data(), count, lastSweep, option) == 0) {
        Fail("DLIX_FTM_CFG_AND_EXEC_ESC_SWEEP API failed.CESCMeasHandler::UUT_Cfg_And_Execute_Sweep");
    }
}

void CESCMeasHandler::UUT_Fetch_Sweep_Results(CESCParams& params, uint16_t index)
{
    CTimeProfiler::CTimestamp ts("CESCMeasHandler::UUT_Fetch_Sweep_Results", kProfileCategory);
    esc_handler::CheckIndex(params, index);
    sweep& s = params.sweeps[index];
    ESCSweepInfo& info = params.sweepInfos[index];
    const uint16_t type = s.sweepNumber;
    if (type == 13 || (type == 112 && esc_handler::TesterAction(info) == 0))
        return;
    bool expected = false;
    for (const ESCSweepRecord& r : s.records)
        if (r.U8(EscRec::kExpectResults) != 0) {
            expected = true;
            break;
        }
    if (!expected) {
        m_message.str(std::string());
        m_message << "No Results from phone expected for current sweep.";
        WriteDebug(m_message.str());
        return;
    }
    int64_t delayMs = 0;
    IGlobalRepository* repo = GetGlobalRepository();
    if (repo != nullptr && repo->HasKey("EscResultFetchAddtionalDelay_ms"))
        delayMs = repo->GetInt("EscResultFetchAddtionalDelay_ms");
    if (size_t(index) + 1 == params.sweeps.size())
        delayMs += int64_t(info.finalFetchDelayUs / 1000u);
    platform::SleepMs(std::max<int64_t>(delayMs + 10, 0));

    DLIX_HANDLE handle = SUITE_PhoneHandleManager::GetPhoneHandle(0xFFFF, 30000, -1);
    uint64_t errorWord = 0;
    uint16_t segment = 0;
    const uint32_t count = uint32_t(s.records.size());
    const bool ok =
        (info.compressedResults != 0
             ? DLIX_FTM_GET_ESC_SWEEP_RESULTS_COMPRESSED(handle, s.records.data(), count, &errorWord, &segment)
             : DLIX_FTM_GET_ESC_SWEEP_RESULTS(handle, s.records.data(), count, &errorWord, &segment)) != 0;
    if (!ok)
        Fail("DLIX_FTM_GET_ESC_SWEEP_RESULTS API failed.CESCMeasHandler::UUT_Fetch_Sweep_Results");
    if (errorWord != 0)
        Fail("Error Code from DLIX_FTM_GET_ESC_SWEEP_RESULTS API = " + ESC_SegmentErrorText(errorWord) +
             " for Segment number " + std::to_string(segment) + " in sweep " + std::to_string(index) + "." +
             "CESCMeasHandler::UUT_Fetch_Sweep_Results");

    if (type == 105 || type == 110 || type == 114) {
        if (params.skipBandRxCharApply == 0)
            for (ESCRxCharSettings& band : info.BandRxChars)
                Apply_Rx_Char_Data(s, info, band.Block, band.RefChannel, band.RfMode, band.Band, band.Instance);
    } else if (info.RxChar.Apply == 1) {
        ESCRxCharSettings& rx = info.RxChar;
        Apply_Rx_Char_Data(s, info, rx.Block, rx.RefChannel, rx.RfMode, rx.Band, rx.Instance);
    }
    if (!info.rxOffsetsDb.empty())
        Apply_Enable_Delta_Loss(s, info);
    if (info.fbrxGainOffsetMode == 2)
        ApplyFBRxGainOffsetDeltas(params, index);
}

void CESCMeasHandler::Insert_NoOp_Records(RecordList& records, RecordPos& current, uint16_t count)
{
    if (current == records.end())
        Fail("Insert_NoOp_Records: no record at the position.");
    DLIX_HANDLE handle = SUITE_PhoneHandleManager::GetPhoneHandle(0xFFFF, 30000, -1);
    ESCSweepRecord copy = *current;
    copy.Set<uint8_t>(EscRec::kNoOpSegment, 1);
    DLIX_FTM_GENERATE_ESC_OPCODE(handle, &copy);
    for (uint16_t k = 0; k < count; ++k)
        current = records.insert(current + 1, copy);
}

void CESCMeasHandler::Insert_NoOp_Records_With_TE_Segments(RecordList& records, RecordPos& current,
                                                           SegmentList& segments, SegmentPos& currentSegment,
                                                           uint16_t count)
{
    if (current == records.end() || currentSegment == segments.end())
        Fail("Insert_NoOp_Records_With_TE_Segments: no record or segment at the position.");
    DLIX_HANDLE handle = SUITE_PhoneHandleManager::GetPhoneHandle(0xFFFF, 30000, -1);
    ESCSweepRecord copy = *current;
    copy.Set<uint8_t>(EscRec::kConfigSegment, 0);
    copy.Set<uint8_t>(EscRec::kNoOpSegment, 1);
    DLIX_FTM_GENERATE_ESC_OPCODE(handle, &copy);
    ESCSegmentTiming segment = *currentSegment;
    segment.expectedUplinkDbm = 28.0;
    segment.downlinkDbm = -115.0;
    for (uint16_t k = 0; k < count; ++k) {
        current = records.insert(current + 1, copy);
        currentSegment = segments.insert(currentSegment + 1, segment);
    }
}
