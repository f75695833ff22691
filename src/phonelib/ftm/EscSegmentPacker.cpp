#include "phonelib/ftm/EscSegmentPacker.h"

#include <algorithm>
#include <cstring>

#include "phonelib/ftm/ESCSweepRecord.h"
#include "phonelib/ftm/DataOpcodePayload.h"
#include "phonelib/ftm/AptSequencePayload.h"
#include "phonelib/ftm/RadioSetupPayload.h"
#include "phonelib/ftm/SequenceBuildBodies.h"
#include "phonelib/ftm/SequencePayloads.h"

namespace detail_EscSegmentPacker {

using R = ESCSweepRecord;

void PackRadioCfg(const R& r, SweepByteWriter& w)
{
    using namespace EscRec;
    const uint8_t version = r.U8(kRadioVersion);
    w.U8(version);
    w.U8(1);
    w.U16(r.U16(kRadioReserved));
    w.U8(r.U8(kMasterDevice));
    w.U8(r.U8(kSlaveDevice));
    w.U8(r.U8(kMasterDeviceState));
    w.U8(r.U8(kSlaveDeviceState));
    w.U8(r.U8(kTechnology));
    w.U16(r.U16(kBand));
    const uint8_t n = static_cast<uint8_t>(std::min<size_t>(r.U8(kChannelCount), kMaxChannels));
    w.U8(n);
    for (unsigned i = 0; i < n; ++i) {
        const size_t at = kChannels + kChannelEntry * i;
        w.U32(r.U32(at));
        w.U32(r.U32(at + 4));
        w.U32(r.U32(at + 8));
    }
    const uint8_t waveform = r.U8(kTxWaveform);
    w.U8(waveform);
    if (waveform == 2)
        w.U32(r.U32(kWaveform2Value));
    else if (waveform == 3) {
        w.U8(r.U8(kRbCount));
        w.U8(r.U8(kStartRb));
    } else if (waveform == 4)
        w.U16(r.U16(kWaveform4Value));
    if (version == 1) {
        const uint32_t flags = r.U32(kRadioFlags);
        w.U32(flags);
        if (flags & 1)
            w.U16(r.U16(kRadioFlag0Value));
        if (flags & 2)
            w.U16(r.U16(kRadioFlag1Value));
    }
}

void PackTxOverride(const R& r, SweepByteWriter& w)
{
    using namespace EscRec;
    w.U8(0);
    w.U8(1);
    w.U16(r.U16(kTxOverrideWord));
    const uint8_t mask = r.U8(kTxOverrideMask);
    w.U8(mask);
    bool first = true;
    for (unsigned d = 0; d < 8; ++d) {
        if (!(mask & (1u << d)))
            continue;
        const size_t e = TxOverrideEntry(d);
        const uint32_t action = r.U32(e + TxOv::kActionMask);
        w.U8(r.U8(e + TxOv::kXptMode));
        w.U32(action);
        if (!first)
            continue;
        first = false;
        if (action & 1) {
            const uint8_t type = r.U8(e + TxOv::kType);
            w.U8(type);
            if (type == 1) {
                const uint32_t flags = r.U32(e + TxOv::kFlags);
                w.U32(flags);
                if (flags & 0x01)
                    w.U8(r.U8(e + TxOv::kPaState));
                if (flags & 0x02)
                    w.U8(r.U8(e + TxOv::kRgi));
                if (flags & 0x04)
                    w.U32(r.U32(e + TxOv::kPaBias));
                if (flags & 0x08) {
                    w.U8(r.U8(e + TxOv::kIqGainType));
                    w.U32(r.U32(e + TxOv::kIqGain));
                }
                if (flags & 0x10) {
                    w.U8(r.U8(e + TxOv::kEnvScaleType));
                    w.U32(r.U32(e + TxOv::kEnvScale));
                }
                if (flags & 0x20)
                    w.U32(r.U32(e + TxOv::kPaCurrent));
                if (flags & 0x40) {
                    w.U8(r.U8(e + TxOv::kDelayType));
                    w.U32(r.U32(e + TxOv::kDelay));
                }
            } else {
                w.U16(r.U16(e + TxOv::kExpectedPower));
                w.U32(r.U32(e + TxOv::kPowerParam));
            }
        }
        if (action & 2)
            w.U16(r.U16(e + TxOv::kExpectedPower));
    }
}

void PackSelectCfg(const R& r, SweepByteWriter& w)
{
    const uint16_t selector = r.U16(EscRec::kSelectCfgSelector);
    w.U8(0);
    w.U8(1);
    w.U16(0);
    w.U16(selector);
    if (selector == 0)
        w.U8(r.U8(EscRec::kSelectCfgValue));
}

void PackMaskedCfg(const R& r, SweepByteWriter& w)
{
    using namespace EscRec;
    const uint32_t mask = r.U32(kMaskedCfgMask);
    w.U8(0);
    w.U8(1);
    w.U16(0);
    w.U32(mask);
    for (unsigned bit = 0; bit < 8; ++bit) {
        if (!(mask & (1u << bit)))
            continue;
        if (mask & 1)
            w.Bytes(r.bytes.data() + kMaskedCfgBlockA, 3);
        if (mask & 2)
            w.Bytes(r.bytes.data() + kMaskedCfgBlockB, 8);
    }
}

void PackPolling(const R& r, SweepByteWriter& w)
{
    cal_sweep_polling polling;
    std::memcpy(&polling, r.bytes.data() + EscRec::kPolling, sizeof polling);
    PackPollingRecord(polling, w);
}

uint32_t PackRxMeas(const R& r, SweepByteWriter& w)
{
    using namespace EscRec;
    const uint8_t mask = r.U8(kRxMeasMask);
    uint32_t expected = 3;
    w.U8(0);
    w.U8(1);
    w.U16(0);
    w.U8(mask);
    for (unsigned d = 0; d < 8; ++d) {
        if (!(mask & (1u << d)))
            continue;
        const size_t e = RxMeasEntry(d);
        const uint16_t action = r.U16(e + RxMeas::kAction);
        w.U16(action);
        expected += 2;
        if (action & 3) {
            w.U32(r.U32(e + RxMeas::kValue32));
            expected += 4;
        } else if (action & 4) {
            w.U16(r.U16(e + RxMeas::kValue16));
            expected += 10;
        } else if (action & 16) {
            expected += 3;
        } else if (action & 8) {
            w.U8(r.U8(e + RxMeas::kExpectedLnaState));
            w.U16(r.U16(e + RxMeas::kValue16));
            expected += 3;
        }
    }
    return expected;
}

uint32_t PackTxMeas(const R& r, SweepByteWriter& w)
{
    using namespace EscRec;
    const uint8_t mask = r.U8(kTxMeasMask);
    uint32_t expected = 3;
    w.U8(0);
    w.U8(1);
    w.U16(r.U16(kTxMeasWord));
    w.U8(mask);
    for (unsigned d = 0; d < 8; ++d) {
        if (!(mask & (1u << d)))
            continue;
        const size_t e = TxMeasEntry(d);
        const uint16_t action = r.U16(e + TxMeas::kAction);
        w.U16(action);
        expected += 2;
        if (action & 0x01) {
            w.U8(r.U8(e + TxMeas::kHdetAvg));
            expected += 2;
        }
        if (action & 0x02) {
            w.U8(r.U8(e + TxMeas::kLpmHdetAvg));
            expected += 2;
        }
        if (action & 0x04)
            expected += 2;
        if (action & 0x08) {
            const size_t b = e + TxMeas::kBit3;
            w.U8(r.U8(b));
            w.U16(r.U16(b + 1));
            w.U8(r.U8(b + 3));
            w.U8(r.U8(b + 4));
            w.U16(r.U16(b + 5));
            w.U8(r.U8(b + 7));
            expected += 85;
        }
        if (action & 0x10) {
            w.U8(r.U8(e + TxMeas::kBit4));
            w.U8(r.U8(e + TxMeas::kBit4 + 1));
            expected += 2;
        }
        if (action & 0x20) {
            const size_t b = e + TxMeas::kBit5;
            w.U8(r.U8(b));
            w.U16(r.U16(b + 1));
            w.U8(r.U8(b + 3));
            w.U8(r.U8(b + 4));
            expected += 129;
        }
    }
    return expected;
}

void PackTypedCfg(const R& r, SweepByteWriter& w)
{
    using namespace EscRec;
    const uint16_t type = r.U16(kTypedCfgType);
    w.U8(0);
    w.U8(1);
    w.U16(0);
    w.U8(r.U8(kTypedCfgA));
    w.U8(r.U8(kTypedCfgB));
    w.U16(type);
    const size_t f = kTypedCfgFields;
    switch (type) {
    case 1:
    case 22:
        w.U8(r.U8(f));
        w.U8(r.U8(f + 1));
        break;
    case 2:
    case 4:
        w.U8(r.U8(f));
        break;
    case 8:
        w.U8(r.U8(f));
        w.U8(r.U8(f + 1));
        w.U16(r.U16(f + 2));
        break;
    default:
        break;
    }
}

// The 10-byte head of a sequence build or execute block.
void PackSeqHead(const R& r, size_t head, SweepByteWriter& w)
{
    w.Bytes(r.bytes.data() + head, 10);
}

bool PackSeqBuild(const R& r, SweepByteWriter& w, std::string& error)
{
    const uint16_t type = r.U16(EscRec::kSeqBldType);
    switch (type) {
    case 1: {
        std::vector<uint8_t> body;
        SweepByteWriter b{body};
        if (!PackRadioSetupBody(r.bytes.data() + EscRec::kRadioSetup, b, error))
            return false;
        PackSeqHead(r, EscRec::kSeqBld, w);
        w.Bytes(body.data(), body.size());
        return true;
    }
    case 6: {
        std::vector<uint8_t> body;
        SweepByteWriter b{body};
        if (!PackAptBody(r.bytes.data() + EscRec::kAptBlock, &r.aptV8Groups, b, error))
            return false;
        PackSeqHead(r, EscRec::kSeqBld, w);
        w.Bytes(body.data(), body.size());
        return true;
    }
    case 3:
    case 9:
    case 10:
    case 11:
    case 12:
    case 13:
    case 14: {
        PackSeqHead(r, EscRec::kSeqBld, w);
        if (type == 3) {
            PackFdRxRsbBody(r.bytes.data() + EscRec::kFdRxRsbBlock, w);
        } else if (type == 12) {
            PackIp2Body(r.bytes.data() + EscRec::kIp2Block, w);
        } else if (type == 9) {
            PackFbrxGainBody(r.bytes.data() + EscRec::kFbrxGainBlock, w.out);
        } else if (type == 11) {
            PackXptDelayBody(r.bytes.data() + EscRec::kXptDelayBlock, w);
        } else if (type == 10) {
            PackGsmTxCalBody(r.bytes.data() + EscRec::kGsmTxBlock, w);
        } else if (type == 13) {
            ftm_seq_cal_bld_rxtrigger_parameters t;
            std::memcpy(&t, r.bytes.data() + EscRec::kRxTriggerBlock, sizeof t);
            PackRxTriggerBody(t, w);
        } else {
            ftm_cal_seq_bld_xo_cal_params xo;
            std::memcpy(&xo, r.bytes.data() + EscRec::kXoCalBlock, sizeof xo);
            PackXoCalBody(xo, w);
        }
        return true;
    }
    case 2: {
        std::vector<uint8_t> body;
        SweepByteWriter b{body};
        if (!PackMultiRxEscBody(r.bytes.data() + EscRec::MultiRx::kBase, b, error))
            return false;
        PackSeqHead(r, EscRec::kSeqBld, w);
        w.Bytes(body.data(), body.size());
        return true;
    }
    case 4:   // FBRx droop
    case 5:   // frequency compensation
    case 17:  // internal device calibration: no ESC body
    case 19:  // no body defined
        PackSeqHead(r, EscRec::kSeqBld, w);
        return true;
    default:
        if (type > 21 || type == 0) {
            PackSeqHead(r, EscRec::kSeqBld, w);
            return true;
        }
        error = "sequence build type " + std::to_string(type) + " is not available in this build yet";
        return false;
    }
}

bool PackSeqExec(const R& r, SweepByteWriter& w)
{
    using namespace EscRec;
    const uint16_t type = r.U16(kSeqExecType);
    switch (type) {
    case 1:
        PackSeqHead(r, kSeqExec, w);
        w.U8(r.U8(kSeqExecType1Value));
        return true;
    case 6:
        PackSeqHead(r, kSeqExec, w);
        w.U8(r.U8(kSeqExecType1Value));
        w.U8(r.U8(kSeqExecType6Value));
        return true;
    case 11:
        PackSeqHead(r, kSeqExec, w);
        w.U8(0);
        return true;
    case 8:
        PackSeqHead(r, kSeqExec, w);
        PackCharExecBody(r.bytes.data() + kCharExecBlock, w);
        return true;
    case 7:
        PackSeqHead(r, kSeqExec, w);
        if (r.U8(kXptFcompExecFlag) != 0) {
            w.U8(1);
            w.U8(r.U8(kXptFcompExecValue));
        } else {
            w.U8(0);
        }
        return true;
    case 9:
        PackSeqHead(r, kSeqExec, w);
        PackFbrxExecBody(r.bytes.data() + kFbrxExecBlock, w);
        return true;
    default:
        PackSeqHead(r, kSeqExec, w);
        return true;
    }
}

} // namespace detail_EscSegmentPacker

void PackPollingRecord(const cal_sweep_polling& p, SweepByteWriter& w)
{
    w.U8(p.a);
    w.U8(p.b);
    w.U16(p.c);
    w.U32(p.value);
    w.U32(static_cast<uint32_t>(p.eventMask));
    w.U32(static_cast<uint32_t>(p.eventMask >> 32));
    for (unsigned bit = 0; bit < 64; ++bit) {
        if (!((p.eventMask >> bit) & 1))
            continue;
        if (bit == 3) {
            w.U32(p.conditionA[0]);
            w.U32(p.conditionA[1]);
        } else if (bit == 4 || bit == 5) {
            w.U32(p.conditionB[0]);
            w.U32(p.conditionB[1]);
        }
    }
}

int GetOpcodeLength(uint16_t sizeWord)
{
    if (sizeWord <= 2)
        return 2;
    if (sizeWord <= 15)
        return 8;
    if (sizeWord <= 31)
        return 16;
    return 32;
}

bool PackOpcodeHeader(uint16_t sizeWord, uint64_t opcode, uint16_t interval, std::vector<uint8_t>& out)
{
    SweepByteWriter w{out};
    if (sizeWord >= 16)
        return false;
    if (sizeWord == 2) {
        w.U16(static_cast<uint16_t>(opcode));
    } else if (sizeWord >= 3) {
        for (int shift = 48; shift >= 0; shift -= 16)
            w.U16(static_cast<uint16_t>(opcode >> shift));
    }
    w.U16(interval);
    return true;
}

bool PackEscSegment(const ESCSweepRecord& r, std::vector<uint8_t>& out, uint32_t& expectedResult, std::string& error)
{
    using namespace detail_EscSegmentPacker;
    const size_t start = out.size();
    const uint16_t sizeWord = r.U16(EscRec::kOpcodeSize);
    const uint64_t opcode = r.U64(EscRec::kOpcode);
    const uint32_t op = static_cast<uint32_t>(opcode);
    expectedResult = 0;
    if (!PackOpcodeHeader(sizeWord, opcode, r.U16(EscRec::kInterval), out)) {
        error = "opcode size word " + std::to_string(sizeWord) + " asks for an opcode field wider than 64 bits";
        return false;
    }
    SweepByteWriter w{out};
    bool resultHeader = false;
    auto addCounted = [&](uint32_t count) {
        expectedResult += count + (resultHeader ? 0 : 3);
        resultHeader = true;
    };
    bool ok = true;
    if (sizeWord & 2) {
        if (op & ESC_OP_RADIO_CFG) {
            PackRadioCfg(r, w);
        } else {
            if (op & ESC_OP_DATA) {
                uint32_t count = 0;
                uint32_t lastAction = 0;
                ok = PackEscDataOpcode(r, out, count, lastAction, error);
                if (ok)
                    addCounted(count);
            }
            if (ok && (op & ESC_OP_RX_CFG)) {
                w.U16(r.U16(EscRec::kRxAction));
                w.U8(r.U8(EscRec::kRxPowerMode));
                w.U8(r.U8(EscRec::kRxFlag));
            }
            if (ok && (op & ESC_OP_TX_OVERRIDE))
                PackTxOverride(r, w);
            if (ok && (op & ESC_OP_SELECT_CFG))
                PackSelectCfg(r, w);
            if (ok && (op & ESC_OP_MASKED_CFG)) {
                PackMaskedCfg(r, w);
                addCounted(14);
            }
            if (ok && (op & ESC_OP_POLLING))
                PackPolling(r, w);
        }
    }
    if (ok && (sizeWord & 8)) {
        if (op & ESC_OP_RX_MEAS)
            addCounted(PackRxMeas(r, w));
        if (op & ESC_OP_TX_MEAS)
            addCounted(PackTxMeas(r, w));
        if (op & ESC_OP_TYPED_CFG)
            PackTypedCfg(r, w);
        if (op & ESC_OP_XPT) {
            error = "XPT opcode payloads are not available in this build yet";
            ok = false;
        }
        if (ok && (op & ESC_OP_SEQ_BLD)) {
            ok = PackSeqBuild(r, w, error);
            expectedResult += 13;
        }
        if (ok && (op & ESC_OP_SEQ_EXEC)) {
            ok = PackSeqExec(r, w);
            expectedResult += 13;
        }
    }
    if (ok && out.size() - start > kEscSegmentScratch) {
        error = "packed segment exceeds the 32768-byte segment area";
        ok = false;
    }
    if (!ok) {
        out.resize(start);
        expectedResult = 0;
    }
    return ok;
}

void GetEscOpcodeMask(const ESCSweepRecord& r, uint16_t& sizeWord, uint64_t& opcode)
{
    using namespace EscRec;
    const bool typed = r.U16(kTypedCfgType) != 0;
    if (r.U8(kNoOpSegment) != 0) {
        sizeWord = 2;
        opcode = 0;
        return;
    }
    if (r.U8(kConfigSegment) != 0) {
        if (typed) {
            sizeWord = 10;
            opcode = ESC_OP_RADIO_CFG | ESC_OP_TYPED_CFG | kEscOpcodeBit62;
        } else {
            sizeWord = 2;
            opcode = ESC_OP_RADIO_CFG;
        }
        return;
    }
    uint32_t mask = 0;
    uint16_t groups = 2;
    const bool xpt = r.U8(kXptPresent) != 0;
    const uint8_t txDevices = r.U8(kTxOverrideMask);
    for (unsigned d = 0; d < 8; ++d) {
        if (!(txDevices & (1u << d)))
            continue;
        const size_t e = TxOverrideEntry(d);
        if (r.U8(e + TxOv::kPaState) != 255 || r.U8(e + TxOv::kType) == 2)
            mask |= ESC_OP_TX_OVERRIDE;
        if (r.U16(TxMeasEntry(d) + TxMeas::kAction) != 0) {
            mask |= ESC_OP_TX_MEAS;
            groups |= 8;
        }
    }
    const uint16_t rx = r.U16(kRxAction);
    if (rx != 0xFFFF) {
        if (rx == 4096) {
            mask |= ESC_OP_RX_CFG;
        } else if (rx == 16) {
            mask |= ESC_OP_RX_MEAS;
            groups |= 8;
        } else if (xpt) {
            mask |= ESC_OP_RX_CFG;
        } else {
            mask |= ESC_OP_RX_CFG | ESC_OP_RX_MEAS;
            groups |= 8;
        }
    }
    if (r.U8(kDataAreaEnd) != 0)
        mask |= ESC_OP_DATA;
    if (r.U32(kMaskedCfgMask) != 0)
        mask |= ESC_OP_MASKED_CFG;
    if (typed) {
        mask |= ESC_OP_TYPED_CFG;
        groups |= 8;
    }
    if (xpt) {
        mask |= ESC_OP_XPT;
        groups |= 8;
    }
    if (r.U16(kSeqBldType) != 0) {
        mask |= ESC_OP_SEQ_BLD;
        groups |= 8;
    }
    if (r.U16(kSeqExecType) != 0) {
        mask |= ESC_OP_SEQ_EXEC;
        groups |= 8;
    }
    if (r.U64(kPollingEventMask) != 0)
        mask |= ESC_OP_POLLING;
    if (r.U16(kSelectCfgSelector) != 0xFFFF)
        mask |= ESC_OP_SELECT_CFG;
    if (groups == 2) {
        sizeWord = 2;
        opcode = mask & 0xFFFF;
    } else {
        sizeWord = groups;
        opcode = mask | kEscOpcodeBit62;
    }
}

bool GenerateEscOpcode(ESCSweepRecord* record)
{
    if (record == nullptr)
        return false;
    uint16_t sizeWord = 0;
    uint64_t opcode = 0;
    GetEscOpcodeMask(*record, sizeWord, opcode);
    record->Set<uint16_t>(EscRec::kOpcodeSize, sizeWord);
    record->Set<uint64_t>(EscRec::kOpcode, opcode);
    return true;
}
