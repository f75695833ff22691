#pragma once
// Packing of one ESC sweep segment into the bytes of a calibration sweep
// request: the opcode header, then one payload per opcode bit in a fixed
// order, and the expected-result size the segment adds to its packet.
#include <cstdint>
#include <string>
#include <vector>

struct ESCSweepRecord;
struct cal_sweep_polling;

enum EscOpcodeBit : uint32_t {
    ESC_OP_RX_CFG = 0x20,
    ESC_OP_RADIO_CFG = 0x100,
    ESC_OP_TX_OVERRIDE = 0x200,
    ESC_OP_POLLING = 0x400,
    ESC_OP_DATA = 0x800,
    ESC_OP_SELECT_CFG = 0x1000,
    ESC_OP_MASKED_CFG = 0x2000,
    ESC_OP_RX_MEAS = 0x4000,
    ESC_OP_TX_MEAS = 0x8000,
    ESC_OP_TYPED_CFG = 0x10000,
    ESC_OP_XPT = 0x20000,
    ESC_OP_SEQ_BLD = 0x40000,
    ESC_OP_SEQ_EXEC = 0x80000,
};

constexpr uint64_t kEscOpcodeBit62 = 1ull << 62;
constexpr size_t kEscSegmentScratch = 32768;

// Appends little-endian values to a byte vector.
struct SweepByteWriter {
    std::vector<uint8_t>& out;
    void U8(uint32_t v) { out.push_back(static_cast<uint8_t>(v)); }
    void U16(uint32_t v)
    {
        U8(v);
        U8(v >> 8);
    }
    void U32(uint32_t v)
    {
        U16(v);
        U16(v >> 16);
    }
    void Bytes(const uint8_t* p, size_t n) { out.insert(out.end(), p, p + n); }
};

// Opcode field (by size word) and interval. False for size words of 16 and
// more, whose 128- and 256-bit opcode fields the record cannot fill.
bool PackOpcodeHeader(uint16_t sizeWord, uint64_t opcode, uint16_t interval, std::vector<uint8_t>& out);
int GetOpcodeLength(uint16_t sizeWord);

// The POLLING payload of a polling record (both sweep forms).
void PackPollingRecord(const cal_sweep_polling& polling, SweepByteWriter& w);

// Appends the segment's bytes to out and returns the expected-result size
// in expectedResult. False (with the reason in error) for a payload this
// build cannot pack; nothing is appended then.
bool PackEscSegment(const ESCSweepRecord& record, std::vector<uint8_t>& out, uint32_t& expectedResult, std::string& error);

// Derives the opcode size word and opcode from the record's contents.
void GetEscOpcodeMask(const ESCSweepRecord& record, uint16_t& sizeWord, uint64_t& opcode);
bool GenerateEscOpcode(ESCSweepRecord* record);
