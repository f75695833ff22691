#include "phonelib/ftm/RzcSegmentPacker.h"

#include <algorithm>

#include "phonelib/ftm/CalSeqSegment.h"
#include "phonelib/ftm/ESCSweepRecord.h"
#include "phonelib/ftm/EscSegmentPacker.h"
#include "phonelib/ftm/AptSequencePayload.h"
#include "phonelib/ftm/RadioSetupPayload.h"
#include "phonelib/ftm/SequenceBuildBodies.h"

namespace detail_RzcSegmentPacker {

bool PackSeqBuild(const CalSeqSegment& s, SweepByteWriter& w, std::string& error)
{
    const uint16_t type = s.U16(CalSeq::kBuildType);
    if (type == 1) {
        if (!s.radioSetup) {
            error = "radio set-up build segment without its radio set-up block";
            return false;
        }
        std::vector<uint8_t> body;
        SweepByteWriter b{body};
        if (!PackRadioSetupBody(s.radioSetup->bytes.data(), b, error))
            return false;
        w.Bytes(s.bytes.data() + CalSeq::kBuild, 10);
        w.Bytes(body.data(), body.size());
        return true;
    }
    if (type == 6) {
        if (!s.apt) {
            error = "APT build segment without its APT block";
            return false;
        }
        std::vector<uint8_t> body;
        SweepByteWriter b{body};
        if (!PackAptBody(s.apt->bytes.data(), &s.apt->groups, b, error))
            return false;
        w.Bytes(s.bytes.data() + CalSeq::kBuild, 10);
        w.Bytes(body.data(), body.size());
        return true;
    }
    if (type == 9 || type == 10 || type == 11 || type == 13 || type == 14) {
        const bool present = (type == 9 && s.fbrxGain) || (type == 10 && s.gsmTx) || (type == 11 && s.xptDelay) ||
                             (type == 13 && s.rxTrigger) || (type == 14 && s.xoCal);
        if (!present) {
            error = "sequence build type " + std::to_string(type) + " without its parameter block";
            return false;
        }
        w.Bytes(s.bytes.data() + CalSeq::kBuild, 10);
        if (type == 9)
            PackFbrxGainBody(s.fbrxGain->bytes, w.out);
        else if (type == 11)
            PackXptDelayBody(s.xptDelay->bytes, w);
        else if (type == 10)
            PackGsmTxCalBody(s.gsmTx->bytes, w);
        else if (type == 13)
            PackRxTriggerBody(*s.rxTrigger, w);
        else
            PackXoCalBody(*s.xoCal, w);
        return true;
    }
    if (type == 2) {
        if (!s.rxGainBuild) {
            error = "multi-Rx build segment without its Rx gain block";
            return false;
        }
        w.Bytes(s.bytes.data() + CalSeq::kBuild, 10);
        PackMultiRxRzcBody(s.rxGainBuild->bytes, w.out);
        return true;
    }
    const bool headOnly = type == 3 || type == 4 || type == 5 || type == 12 || type == 15 || type == 16 || type == 18 ||
                          type == 19 || type == 20 || type == 21 || type == 0 || type > 21;
    if (!headOnly) {
        error = "sequence build type " + std::to_string(type) + " is not available in this build yet";
        return false;
    }
    w.Bytes(s.bytes.data() + CalSeq::kBuild, 10);
    return true;
}

bool PackSeqExec(const CalSeqSegment& s, SweepByteWriter& w, std::string& error)
{
    const uint16_t type = s.U16(CalSeq::kExecType);
    if (type == 8 && !s.charExec) {
        error = "characterization execute segment without its parameter block";
        return false;
    }
    w.Bytes(s.bytes.data() + CalSeq::kExec, 10);
    if (type == 8) {
        PackCharExecBody(s.charExec->bytes, w);
        return true;
    }
    switch (type) {
    case 1:
        w.U8(s.U8(CalSeq::kExecType1Value));
        break;
    case 6:
        w.U8(s.U8(CalSeq::kExecType1Value));
        w.U8(s.U8(CalSeq::kExecType6Value));
        break;
    case 7:
    case 11:
        w.U8(0);
        break;
    case 9:
        if (s.fbrxExec)
            PackFbrxExecBody(reinterpret_cast<const uint8_t*>(s.fbrxExec.get()), w);
        break;
    default:
        break;
    }
    return true;
}

} // namespace detail_RzcSegmentPacker

bool PackRzcSegment(const CalSeqSegment& s, std::vector<uint8_t>& out, uint32_t& expectedResult, std::string& error)
{
    using namespace detail_RzcSegmentPacker;
    const size_t start = out.size();
    const uint16_t sizeWord = s.U16(CalSeq::kOpcodeSize);
    const uint64_t opcode = s.Get<uint64_t>(CalSeq::kOpcode);
    const uint32_t op = static_cast<uint32_t>(opcode);
    expectedResult = 0;
    bool ok = PackOpcodeHeader(sizeWord, opcode, s.U16(CalSeq::kInterval), out);
    if (!ok)
        error = "opcode size word " + std::to_string(sizeWord) + " asks for an opcode field wider than 64 bits";
    if (ok && (op & ESC_OP_RADIO_CFG)) {
        error = "opcode bit 8 carries no payload in a sequence segment";
        ok = false;
    }
    SweepByteWriter w{out};
    if (ok && (sizeWord & 2)) {
        if (op & ESC_OP_DATA) {
            if (!s.dataRequest) {
                error = "DATA opcode without a data request";
                ok = false;
            } else {
                uint32_t e = 0;
                ok = PackRzcDataOpcode(*s.dataRequest, s.fbrxGainPaths.get(), s.dataItems, out, e, error);
                expectedResult += e + 3;
            }
        }
        if (ok && (op & ESC_OP_POLLING)) {
            if (!s.polling) {
                error = "POLLING opcode without a polling record";
                ok = false;
            } else {
                PackPollingRecord(*s.polling, w);
            }
        }
    }
    if (ok && (sizeWord & 8)) {
        if (op & ESC_OP_SEQ_BLD) {
            ok = PackSeqBuild(s, w, error);
            expectedResult += 13;
        }
        if (ok && (op & ESC_OP_SEQ_EXEC)) {
            ok = PackSeqExec(s, w, error);
            expectedResult += 13;
        }
    }
    if (ok && out.size() - start > 50000) {
        error = "packed segment exceeds the 50000-byte segment area";
        ok = false;
    }
    if (!ok) {
        out.resize(start);
        expectedResult = 0;
    }
    return ok;
}

void GetRzcOpcodeMask(const CalSeqSegment& s, uint16_t& sizeWord, uint64_t& opcode)
{
    sizeWord = 2;
    opcode = 0;
    if (s.U8(CalSeq::kNoOp) != 0)
        return;
    uint32_t mask = 0;
    if (s.dataRequest && s.dataRequest->isDataRequest != 0)
        mask |= ESC_OP_DATA;
    if (s.U16(CalSeq::kBuildType) != 0) {
        sizeWord = 10;
        mask |= ESC_OP_SEQ_BLD;
    }
    if (s.U16(CalSeq::kExecType) != 0) {
        sizeWord |= 8;
        mask |= ESC_OP_SEQ_EXEC;
    }
    if (s.polling && s.polling->eventMask != 0) {
        sizeWord |= 2;
        mask |= ESC_OP_POLLING;
    }
    opcode = sizeWord == 2 ? mask : (mask | kEscOpcodeBit62);
}

bool GenerateRzcOpcode(CalSeqSegment* segment)
{
    if (segment == nullptr)
        return false;
    uint16_t sizeWord = 2;
    uint64_t opcode = 0;
    GetRzcOpcodeMask(*segment, sizeWord, opcode);
    segment->Set<uint16_t>(CalSeq::kOpcodeSize, sizeWord);
    segment->Set<uint64_t>(CalSeq::kOpcode, opcode);
    return true;
}

namespace detail_RzcSegmentPacker {

std::string JoinGroups(bool build, bool exec, bool data, bool polling)
{
    std::string text;
    auto add = [&text](bool present, const char* name) {
        if (!present)
            return;
        if (!text.empty())
            text += "||";
        text += name;
    };
    add(build, "SEQ_BLD");
    add(exec, "SEQ_EXEC");
    add(data, "DATA");
    add(polling, "POLLING");
    return text;
}

} // namespace detail_RzcSegmentPacker

std::string GetRzcOpcodeTypeNames(const CalSeqSegment& s)
{
    return detail_RzcSegmentPacker::JoinGroups(s.U16(CalSeq::kBuildType) != 0, s.U16(CalSeq::kExecType) != 0,
                                               s.dataRequest && s.dataRequest->isDataRequest != 0,
                                               s.polling && s.polling->eventMask != 0);
}

std::string GetEscOpcodeTypeNames(const ESCSweepRecord& r)
{
    return detail_RzcSegmentPacker::JoinGroups(r.U16(EscRec::kSeqBldType) != 0, r.U16(EscRec::kSeqExecType) != 0,
                                               r.U8(EscRec::kDataAreaEnd) != 0, r.U64(EscRec::kPollingEventMask) != 0);
}

const char* GetSeqTypeName(uint16_t type)
{
    switch (type) {
    case 2: return "MULTI_RX";
    case 3: return "FD_RX_RSB";
    case 4: return "FBRX_DROOP";
    case 5: return "FREQ_COMP";
    case 6: return "APT";
    case 7: return "XPT";
    case 8: return "XPT_CHAR";
    case 9: return "FBRX_GAIN";
    case 11: return "XPT_DELAY";
    case 12: return "IP2_Cal";
    case 13: return "RX_TRIGGER";
    case 15: return "MMW_TX";
    case 16: return "MMW_RX";
    case 17: return "IDC";
    case 20: return "MMW_MUTUAL_COUPLING";
    case 21: return "MMW_PHASE_DELTA";
    default: return "-";
    }
}
