// RZC calibration sweeps: version 1 over ESC records, versions 2 and 3 over
// sequence segments (with the optional delayed response of version 3), the
// time-budgeted result fetch and the walk into the sequence segments.
#include <algorithm>
#include <cstring>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

#include "phonelib/common/CTRUX_Exception.h"
#include "phonelib/diag/DataLogFileHandler.h"
#include "phonelib/diag/Diag_FTM.h"
#include "phonelib/ftm/CalSeqSegment.h"
#include "phonelib/ftm/DiagFtmCellular.h"
#include "phonelib/ftm/CharacterizationResults.h"
#include "phonelib/ftm/DataOpcodeResults.h"
#include "phonelib/ftm/ESCSweepRecord.h"
#include "phonelib/ftm/EscDataResults.h"
#include "phonelib/ftm/RfCalResults.h"
#include "phonelib/ftm/EscSegmentPacker.h"
#include "phonelib/ftm/InflateToByteVector.h"
#include "phonelib/ftm/RadioSetupPayload.h"
#include "phonelib/ftm/SequenceBuildBodies.h"
#include "phonelib/ftm/RzcSegmentPacker.h"
#include "phonelib/ftm/SweepStreamReader.h"

namespace detail_RzcSweep {

void LogTableHeader(DataLogFileHandler& log)
{
    std::ostringstream s;
    s << std::left << std::setw(10) << "Segment" << std::setw(10) << "Interval" << std::setw(10) << "OpcodeLen" << std::setw(20)
      << "Opcode" << std::setw(21) << "OpcodeType" << std::setw(20) << "SeqBldType"
      << "SeqExecType";
    log.TextOut(LOG_RET, "%s", s.str().c_str());
    log.TextOut(LOG_RET, "%s", std::string(110, '-').c_str());
}

void LogRow(DataLogFileHandler& log, uint32_t index, uint16_t interval, uint16_t sizeWord, uint64_t opcode, const std::string& groups,
            uint16_t buildType, uint16_t execType, const uint8_t* radioSetup, const uint8_t* gsmTx)
{
    const char* buildName = buildType == 1 && radioSetup != nullptr ? GetRadioSetupTypeName(radioSetup)
                            : buildType == 10 && gsmTx != nullptr   ? GetGsmSeqTypeName(gsmTx)
                                                                    : GetSeqTypeName(buildType);
    std::ostringstream s;
    s << std::left << std::setw(10) << index << std::setw(10) << interval << std::setw(10) << GetOpcodeLength(sizeWord)
      << std::setw(20) << std::hex << opcode << std::dec << std::setw(21) << groups << std::setw(20) << buildName
      << (execType == 1 ? "RADIO_SETUP" : GetSeqTypeName(execType));
    log.TextOut(LOG_RET, "%s", s.str().c_str());
}

constexpr const char* kPrefix = "FTM_GET_RZC_SWEEP_RESULTS()";

// Walks a result stream into the segments; false at the first error.
bool ParseRzcSegmentResults(CalSeqSegment* segments, uint32_t count, const uint8_t* stream, size_t length, uint16_t* errorSegment,
                            DataLogFileHandler& log)
{
    SweepStreamReader rd(stream, length);
    bool failAtEnd = false;
    std::vector<uint32_t> identifiers;  // kept for the whole fetch
    for (uint32_t i = 0; i < count; ++i) {
        CalSeqSegment& s = segments[i];
        if (s.U8(CalSeq::kResultsFlag) == 0)
            continue;
        const int segment = static_cast<int>(i);
        const uint16_t number = rd.U16();
        if (number != i) {
            log.TextOut(LOG_RET, "%s -- ERROR: Segment Number %d of Results does not match request segment number %d", kPrefix,
                        number, segment);
            if (*errorSegment == 0)
                *errorSegment = static_cast<uint16_t>(i);
            return false;
        }
        const uint8_t entries = rd.U8();
        for (unsigned k = 0; k < entries; ++k) {
            const uint8_t type = rd.U8();
            if (type == 18 || type == 19) {
                uint32_t* block = type == 18 ? s.segResult18 : s.segResult19;
                for (int w = 0; w < 3; ++w)
                    block[w] = 0;
                for (int w = 0; w < 3; ++w)
                    block[w] = rd.U32();
                // The same words are the segment's build (18) or execute (19)
                // extension, which the result handlers read.
                std::memcpy(s.bytes.data() + (type == 18 ? CalSeq::kBuildResult : CalSeq::kExecResult), block, 12);
            } else if (type == 11) {
                const uint8_t version = rd.U8();
                rd.U8();
                const uint8_t action = rd.U8();
                if (action == 0 || action == 1 || action == 2 || action == 14) {
                    log.TextOut(LOG_RET, "%s -- [Segment %3d], respSegDataAction = %d", kPrefix, segment, action);
                } else if (action == 12) {
                    if (!s.dataResponse) {
                        log.TextOut(LOG_ERR, "%s -- [Segment %3d], ERROR: Memory not allocated for Data Opcode Result", kPrefix, segment);
                        return false;
                    }
                    if (!s.rfCalResults) {
                        log.TextOut(LOG_ERR,
                                    "FTM_GET_ESC_SWEEP_RESULTS() -- [Segment %3d] ERROR: Memory not allocated for Data Result Action "
                                    "RETURN_RF_CAL_RESULTS_AND_COMMIT_NV",
                                    segment);
                        return false;
                    }
                    ReadRfCalCounters(rd, *s.rfCalResults, version == 1 || version == 2);
                    ParseDataOpcodeResults(log, *s.rfCalResults, segment, rd, identifiers);
                } else if (action == 17) {
                    if (!s.dataRequest || !s.dataResponse) {
                        log.TextOut(LOG_ERR, "%s -- [Segment %3d], ERROR: NULL ptr for request data", kPrefix, segment);
                        return false;
                    }
                    ParseCharacterizationResults(log, s.charResults.get(), segment, rd, kPrefix);
                } else if (action == 11) {
                    if (!s.dataRequest) {
                        log.TextOut(LOG_ERR, "%s -- [Segment %3d], ERROR: NULL ptr for request data", kPrefix, segment);
                        return false;
                    }
                    if (!s.dataResponse) {
                        log.TextOut(LOG_ERR, "%s -- [Segment %3d], ERROR: Memory not allocated for Data Opcode Result", kPrefix, segment);
                        return false;
                    }
                    const int32_t requestType = s.dataRequest->RequestType();
                    if (requestType >= 2 && requestType <= 7) {
                        uint8_t block[7];  // the response's status, NV id and time
                        block[0] = s.dataResponse->status;
                        std::memcpy(block + 1, &s.dataResponse->nvId, 2);
                        std::memcpy(block + 3, &s.dataResponse->nvWriteTimeUs, 4);
                        ParseFbrxNvGenerationResult(rd, block, segment, log, kPrefix);
                        s.dataResponse->status = block[0];
                        std::memcpy(&s.dataResponse->nvId, block + 1, 2);
                        std::memcpy(&s.dataResponse->nvWriteTimeUs, block + 3, 4);
                    }
                } else {
                    log.TextOut(LOG_RET, "%s -- [Segment %3d] ERROR: Data Result Action %d is not supported", kPrefix, segment,
                                action);
                    return false;
                }
            } else if (type == 14) {
                log.TextOut(LOG_RET, "%s -- [Segment %3d] ERROR: Segment Result Type %d is not supported", kPrefix, segment, type);
                return false;
            } else {
                log.TextOut(LOG_RET, "%s -- [Segment %3d] ERROR: Segment Result Type %d is an unexpected number", kPrefix,
                            segment, type);
                return false;
            }
        }
    }
    return !failAtEnd;
}

} // namespace detail_RzcSweep

bool DiagFtmCellular::FTM_CFG_AND_EXEC_RZC_SWEEP(ESCSweepRecord* records, uint32_t count, uint8_t sweepListFlag, uint8_t option,
                                                 bool compressed)
{
    using namespace detail_RzcSweep;
    DataLogFileHandler& log = Log();
    log.TextOut(LOG_FN, "FTM_CFG_AND_EXEC_RZC_SWEEP");
    if (count == 0 || records == nullptr) {
        log.TextOut(LOG_RET, "FTM_CFG_AND_EXEC_RZC_SWEEP() -- Invalid number of segments passed");
        return false;
    }
    LogTableHeader(log);
    auto pack = [records](uint32_t i, std::vector<uint8_t>& out, uint32_t& e, std::string& error) {
        return PackEscSegment(records[i], out, e, error);
    };
    auto row = [&log, records](uint32_t i) {
        const ESCSweepRecord& r = records[i];
        uint16_t sizeWord = 0;
        uint64_t opcode = 0;
        GetEscOpcodeMask(r, sizeWord, opcode);
        LogRow(log, i, r.U16(EscRec::kInterval), r.U16(EscRec::kOpcodeSize), opcode, GetEscOpcodeTypeNames(r),
               r.U16(EscRec::kSeqBldType), r.U16(EscRec::kSeqExecType), r.bytes.data() + EscRec::kRadioSetup, r.bytes.data() + EscRec::kGsmTxBlock);
    };
    return SendCalSweep("FTM_CFG_AND_EXEC_RZC_SWEEP", pack, row, count, sweepListFlag, option, compressed, false, 0, nullptr);
}

bool DiagFtmCellular::FTM_CFG_AND_EXEC_RZC_V2_SWEEP(CalSeqSegment* segments, int version, uint32_t timeoutMs, uint32_t count,
                                                    uint8_t sweepListFlag, uint8_t option, bool delayedResponse, bool compressed)
{
    using namespace detail_RzcSweep;
    DataLogFileHandler& log = Log();
    log.TextOut(LOG_FN, version >= 3 ? "FTM_CFG_AND_EXEC_RZC_V3_SWEEP" : "FTM_CFG_AND_EXEC_RZC_V2_SWEEP");
    if (count == 0 || segments == nullptr) {
        log.TextOut(LOG_ERR, "FTM_CFG_AND_EXEC_RZC_V2/3_SWEEP() -- Invalid number of segments passed");
        return false;
    }
    LogTableHeader(log);
    auto pack = [segments](uint32_t i, std::vector<uint8_t>& out, uint32_t& e, std::string& error) {
        return PackRzcSegment(segments[i], out, e, error);
    };
    auto row = [&log, segments](uint32_t i) {
        const CalSeqSegment& s = segments[i];
        uint16_t sizeWord = 0;
        uint64_t opcode = 0;
        GetRzcOpcodeMask(s, sizeWord, opcode);
        LogRow(log, i, s.U16(CalSeq::kInterval), s.U16(CalSeq::kOpcodeSize), opcode, GetRzcOpcodeTypeNames(s),
               s.U16(CalSeq::kBuildType), s.U16(CalSeq::kExecType), s.radioSetup ? s.radioSetup->bytes.data() : nullptr,
               s.gsmTx ? s.gsmTx->bytes : nullptr);
    };
    std::vector<uint8_t> response;
    const bool result = SendCalSweep(version >= 3 ? "FTM_CFG_AND_EXEC_RZC_V3_SWEEP" : "FTM_CFG_AND_EXEC_RZC_V2_SWEEP", pack, row,
                                     count, sweepListFlag, option, compressed, delayedResponse, timeoutMs, &response);
    if (result && delayedResponse && !response.empty())
        CheckRzcImmediateResponse(segments, count, response);
    return result;
}

bool DiagFtmCellular::CheckRzcImmediateResponse(CalSeqSegment* segments, uint32_t count, const std::vector<uint8_t>& response)
{
    using namespace detail_RzcSweep;
    DataLogFileHandler& log = Log();
    if (response.size() <= 16) {
        log.TextOut(LOG_ERR, "response data is smaller than expected: %d", static_cast<int>(response.size()));
        return false;
    }
    const int8_t status = static_cast<int8_t>(response[6]);
    if (status != 0 && status != 1 && status != 2 && status != 17 && status != -127) {
        log.TextOut(LOG_ERR, "immediate response status is not expected: %d", status);
        return false;
    }
    const int8_t calStatus = static_cast<int8_t>(response[13]);
    if (calStatus != 16 && calStatus != 32) {
        log.TextOut(LOG_ERR, "cal status: %d", calStatus);
        return false;
    }
    std::vector<uint8_t> data;
    const bool compressedData = response[14] == 1;
    if (compressedData) {
        if (InflateToByteVector(data, response.data() + 15, response.size() - 15) != 0 || data.empty()) {
            log.TextOut(LOG_ERR, "resDataPtr is NULL. Stop further processing");
            return false;
        }
    } else {
        uint32_t length = 0;
        std::memcpy(&length, response.data() + 9, 4);
        // The data never reaches past what arrived.
        const size_t available = response.size() - 15;
        data.assign(response.begin() + 15, response.begin() + 15 + static_cast<long>(std::min<size_t>(length, available)));
    }
    try {
        SweepStreamReader head(data.data(), data.size());
        const uint64_t code = head.U64();
        const uint16_t firstError = head.U16();
        if (response.size() > 24 && !compressedData) {
            log.TextOut(LOG_ERR, "Err code: %d", static_cast<int>(code));
            log.TextOut(LOG_ERR, "First error segment: %d", firstError);
        }
        uint16_t errorSegment = 0;
        return ParseRzcSegmentResults(segments, count, data.data() + 10, data.size() - 10, &errorSegment, log);
    } catch (const SweepStreamShortError& e) {
        log.TextOut(LOG_RET, "%s", e.what());
        throw CTRUX_Exception("DiagFtmCellular::CheckRzcImmediateResponse", e.what(), "", -1);
    }
}

bool DiagFtmCellular::FTM_GET_RZC_SWEEP_RESULTS(CalSeqSegment* segments, uint32_t count, uint64_t* errorCode,
                                                uint16_t* errorSegment, bool compressed, uint32_t maxTimeMs, uint32_t pollMs)
{
    DataLogFileHandler& log = Log();
    log.TextOut(LOG_FN, "FTM_GET_RZC_SWEEP_RESULTS");
    if (segments == nullptr && count != 0)
        return false;
    return FetchAndWalkSweep({detail_RzcSweep::kPrefix, true, maxTimeMs, pollMs}, "DiagFtmCellular::FTM_GET_RZC_SWEEP_RESULTS",
                             compressed, errorCode, errorSegment, [&](const std::vector<uint8_t>& stream, uint16_t* errSeg) {
                                 return detail_RzcSweep::ParseRzcSegmentResults(segments, count, stream.data(), stream.size(), errSeg,
                                                                                log);
                             });
}
