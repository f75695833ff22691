#include "phonelib/ftm/LegacySweepRecord.h"

#include "phonelib/ftm/EscSegmentPacker.h"

uint32_t PackLegacySegment(const LegacySweepRecord& r, uint8_t option, std::vector<uint8_t>& out)
{
    SweepByteWriter w{out};
    uint16_t opcode = r.opcode;
    if ((opcode & 0x80) && r.subOpcode == 0)
        opcode &= 0x18;
    w.U16(opcode);
    w.U16(r.interval);
    const uint8_t v = static_cast<uint8_t>(opcode);
    uint32_t expected = 0;
    if (v == 0)
        return 0;
    if (v == 1) {
        w.U8(r.masterDevice);
        w.U32(r.slaveDevice);
        w.U8(r.rfMode);
        w.U16(r.channel);
        w.U16(r.txBandwidth);
        w.U16(r.rxBandwidth);
        w.U16(r.channelOffset);
        return 0;
    }
    if (v == 2) {
        w.U8(r.masterDevice);
        w.U16(r.channel);
        w.U16(r.channelOffset);
        return 0;
    }
    if (v == 4) {
        w.U8(r.txWaveform);
        w.U8(r.rbCount);
        w.U8(r.startRb);
        return 0;
    }
    const bool bothZero = r.hdetAverages == 0 && r.lpmHdetAverages == 0;
    const bool bothSet = r.hdetAverages != 0 && r.lpmHdetAverages != 0;
    if (v & 0x08) {
        w.U8(r.txAction);
        w.U8(r.paState);
        w.U8(r.rgi);
        w.U32(r.paBias);
        w.U8(r.txFlag);
        if (v & 0x10) {
            w.U8(r.hdetAverages);
            w.U8(r.lpmHdetAverages);
            w.U8(r.hdetOption);
            expected += bothZero || bothSet ? 7 : 5;
        }
    }
    if (v & 0x20) {
        w.U16(r.rxCalAction);
        w.U8(r.rxPowerMode);
        w.U8(r.rxFlag);
        for (unsigned d = 0; d < 8; ++d)
            for (unsigned bit = 0; bit < 8; ++bit)
                if ((r.rxFlag >> d & 1) && (r.rxCalAction >> bit & 1))
                    expected += 2;
        if (bothZero)
            expected += 3;
    }
    if (v & 0x40) {
        w.U16(r.rxCalAction);
        w.U8(r.rxPowerMode);
        w.U16(static_cast<uint16_t>(r.expectedRxAgc));
        w.U8(r.rxFlag);
    }
    if ((v & 0x80) && r.subOpcode != 0) {
        w.U8(option);
        w.U32(r.subOpcode);
        uint8_t device = 231;
        for (int d = 7; d >= 0; --d)
            if (r.rxFlag >> d & 1) {
                device = static_cast<uint8_t>(d);
                break;
            }
        auto head = [&]() {
            w.U8(0);
            w.U8(0);
            w.U8(0);
            w.U8(device);
        };
        if (r.subOpcode & 1) {
            head();
            w.U8(r.f);
        }
        if (r.subOpcode & 2) {
            head();
            w.U8(r.f);
            w.U16(r.d);
            w.U8(r.b);
            w.U8(r.c);
            w.U16(r.a);
        }
        if (r.subOpcode & 4) {
            head();
            w.U8(r.f);
            w.U16(r.a);
        }
        if (r.subOpcode & 8) {
            head();
            w.U8(r.f);
            w.U16(r.e);
            w.U16(r.g);
        }
        if (r.subOpcode & 16) {
            head();
            w.U8(r.h);
            for (uint32_t value : r.i)
                w.U32(value);
        }
        expected += 15;
        if (r.subOpcode & 4)
            expected += 36;
        if (r.subOpcode & (1 | 2 | 8 | 16))
            expected += 1;
    }
    return expected;
}

uint16_t MapRxActionToSubOpcode(int32_t action)
{
    switch (action) {
    case 1: case 2: case 3: case 4: case 8: case 16:
        return static_cast<uint16_t>(action);
    case 17:
        return 24;
    default:
        return 0;
    }
}

bool GenerateLegacyOpcode(LegacySweepRecord* r, bool cfgRadio, bool retune, bool cfgRx, bool measRx, int32_t rxMeasAction)
{
    if (r == nullptr)
        return false;
    const bool tx = r->paState != 255;
    const bool hdet = r->hdetAverages != 0;
    auto bits = [&]() -> uint16_t {
        if (r->txWaveform != 0xFF)
            return 4;
        uint16_t op = !tx ? 0 : (r->hdetAverages != 0 || r->lpmHdetAverages != 0) ? 24 : 8;
        if (cfgRx)
            op |= 0x20;
        if (measRx)
            op |= 0x40;
        if (rxMeasAction >= 0) {
            r->subOpcode = MapRxActionToSubOpcode(rxMeasAction);
            op |= 0x80;
        }
        return op;
    };
    uint16_t opcode = 0;
    if (tx || hdet) {
        opcode = cfgRadio ? 1 : retune ? 2 : bits();
    } else if (cfgRadio) {
        opcode = 1;
    } else if (retune) {
        opcode = 2;
    } else if (r->txWaveform != 0xFF) {
        opcode = 4;
    } else if (cfgRx || measRx || rxMeasAction >= 0) {
        opcode = bits();
    }
    r->opcode = static_cast<uint16_t>((r->opcode & 0xFF00) | opcode);
    return true;
}
