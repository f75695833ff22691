#include "phonelib/ftm/XptCharResults.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "phonelib/diag/DataLogFileHandler.h"
#include "phonelib/ftm/RfCalResults.h"
#include "phonelib/ftm/SweepStreamReader.h"

namespace detail_XptCharResults {

constexpr const char* kPrefix = "FTM_GET_ESC_SWEEP_RESULTS()";

// Moves the cursor to size bytes from the entry's first byte (never back).
void SkipFromEntryStart(SweepStreamReader& rd, size_t entryStart, uint16_t size)
{
    const size_t end = entryStart + std::max<size_t>(size, 4);
    rd.Skip(end - rd.Position());
}

// The 26-byte record header. fullPath: the five path words as received;
// otherwise the first, third and fourth in the first three and -1 after.
void ReadRecordHeader(SweepStreamReader& rd, XptCharRecordHeader& h, bool fullPath)
{
    XptCharRecordHeader in{};
    rd.Copy(&in, sizeof in);
    h = in;
    if (!fullPath) {
        h.path[0] = in.path[0];
        h.path[1] = in.path[2];
        h.path[2] = in.path[3];
        h.path[3] = -1;
        h.path[4] = -1;
    }
}

bool ParseRgiBias(DataLogFileHandler& log, XptCharResults& c, int segment, SweepStreamReader& rd)
{
    const uint16_t entries = rd.U16();
    if (entries != 0)
        c.rgiBiasPresent = 1;
    XptRgiBiasRecord scratch{};
    XptRgiBiasRecord* record = nullptr;
    unsigned lists = 0;  // the current record's list count as received
    for (unsigned i = 0; i < entries; ++i) {
        const size_t start = rd.Position();
        const uint16_t type = rd.U16();
        const uint16_t size = rd.U16();
        if (type == 0 || type == 2) {
            if (c.rgiBiasCount < XptCharResults::kRecords) {
                if (!c.rgiBias)
                    c.rgiBias = std::make_unique<std::array<XptRgiBiasRecord, XptCharResults::kRecords>>();
                record = &(*c.rgiBias)[c.rgiBiasCount++];
            } else {
                record = &scratch;  // beyond the section's room: read and dropped
            }
            std::memset(static_cast<void*>(record), 0, sizeof *record);
            ReadRecordHeader(rd, record->header, type == 2);
            lists = record->header.listCount;
            record->header.listCount = static_cast<uint8_t>(std::min<unsigned>(lists, XptRgiBiasRecord::kGroups));
        } else if (type == 1 && record != nullptr) {
            for (unsigned g = 0; g < lists; ++g) {
                XptRgiBiasGroup group{};
                rd.Copy(&group, offsetof(XptRgiBiasGroup, measurements));
                const unsigned n = group.count;
                group.count = static_cast<uint8_t>(std::min<unsigned>(n, XptRgiBiasGroup::kMeasurements));
                for (unsigned m = 0; m < n; ++m) {
                    const uint8_t* p = rd.Take(sizeof(XptRgiBiasMeasurement));
                    if (m < XptRgiBiasGroup::kMeasurements)
                        std::memcpy(&group.measurements[m], p, sizeof(XptRgiBiasMeasurement));
                }
                if (g < XptRgiBiasRecord::kGroups)
                    record->groups[g] = group;
            }
        } else {
            log.TextOut(LOG_RET, "%s -- [Segment %3d] Data Opcode: Unknown RGI Bias Char Data Type = %d, Size = %d, Ignored", kPrefix,
                        segment, type, size);
            SkipFromEntryStart(rd, start, size);
        }
    }
    return true;
}

bool ParsePin(DataLogFileHandler& log, XptCharResults& c, int segment, SweepStreamReader& rd)
{
    const uint16_t entries = rd.U16();
    if (entries != 0)
        c.pinPresent = 1;
    XptPinRecord scratch{};
    XptPinRecord* record = nullptr;
    unsigned lists = 0;
    for (unsigned i = 0; i < entries; ++i) {
        const size_t start = rd.Position();
        const uint16_t type = rd.U16();
        const uint16_t size = rd.U16();
        if (type == 0 || type == 4) {
            record = c.pinCount < XptCharResults::kRecords ? &c.pin[c.pinCount++] : &scratch;
            std::memset(static_cast<void*>(record), 0, sizeof *record);
            ReadRecordHeader(rd, record->header, type == 4);
            lists = record->header.listCount;
            record->header.listCount = static_cast<uint8_t>(std::min<unsigned>(lists, XptPinRecord::kGroups));
        } else if (type == 1 && record != nullptr) {
            for (unsigned g = 0; g < lists; ++g) {
                XptPinGroup group{};
                rd.Copy(&group, offsetof(XptPinGroup, measurements));
                const unsigned n = group.count;
                group.count = static_cast<uint8_t>(std::min<unsigned>(n, XptPinGroup::kMeasurements));
                for (unsigned m = 0; m < n; ++m) {
                    const uint8_t* p = rd.Take(10);
                    if (m < XptPinGroup::kMeasurements)
                        std::memcpy(&group.measurements[m], p, 10);
                }
                if (g < XptPinRecord::kGroups)
                    record->groups[g] = group;
            }
        } else if (type == 2 && record != nullptr) {
            record->flag = rd.U8();
        } else if (type == 3 && record != nullptr) {
            // Per list: one unused word, then per point four words of
            // which the last two are kept (the point counts of data type 1).
            for (unsigned g = 0; g < std::min<unsigned>(lists, XptPinRecord::kGroups); ++g) {
                rd.U16();
                XptPinGroup& group = record->groups[g];
                for (unsigned m = 0; m < group.count; ++m) {
                    rd.U16();
                    rd.U16();
                    group.measurements[m].pinRoomTemp = rd.S16();
                    group.measurements[m].pinNoDelta = rd.S16();
                }
            }
        } else {
            log.TextOut(LOG_RET, "%s -- [Segment %3d] Data Opcode: Unknown Pin Char Data Type = %d, Size = %d, Ignored", kPrefix, segment,
                        type, size);
            SkipFromEntryStart(rd, start, size);
        }
    }
    return true;
}

void ReadVolterraHeader(SweepStreamReader& rd, VolterraRecord& r, bool fullPath)
{
    r.technology = rd.U8();
    r.band = rd.U16();
    r.subBand = rd.U8();
    int16_t path[5];
    for (int16_t& p : path)
        p = rd.S16();
    std::copy(path, path + 5, r.path);
    if (!fullPath) {
        // The first two words as one 32-bit value (kept as the two words),
        // the fifth not used, the fourth and fifth fields -1.
        r.path[3] = -1;
        r.path[4] = -1;
    }
    r.a = rd.U8();
    r.b = rd.U32();
    r.c = rd.U32();
    r.kernelMaskVersion = rd.U8();
    r.kernelMask = rd.U32();
    r.tapX1Delay = rd.U32();
    r.tapX2Delay = rd.U32();
    r.sampleCount = rd.S16();
    r.groupCount = rd.U8();
}

std::vector<uint32_t> ReadWords(SweepStreamReader& rd, size_t n)
{
    const uint8_t* p = rd.Take(n * 4);  // checked before anything is sized
    std::vector<uint32_t> out(n);
    if (n != 0)
        std::memcpy(out.data(), p, n * 4);
    return out;
}

bool ParseVolterra(DataLogFileHandler& log, XptCharResults& c, int segment, SweepStreamReader& rd)
{
    const uint16_t entries = rd.U16();
    if (entries != 0)
        c.volterraPresent = 1;
    VolterraCharBlock scratch;
    VolterraCharBlock& block = c.volterra ? *c.volterra : scratch;
    VolterraRecord dropped;
    VolterraRecord* record = nullptr;
    VolterraGroup droppedGroup;
    VolterraGroup* group = nullptr;
    for (unsigned i = 0; i < entries; ++i) {
        const size_t start = rd.Position();
        const uint16_t type = rd.U16();
        const uint16_t size = rd.U16();
        if (type == 0 || type == 3) {
            if (block.records.size() < VolterraCharBlock::kRecords) {
                block.records.emplace_back();
                record = &block.records.back();
            } else {
                dropped = VolterraRecord();
                record = &dropped;
            }
            group = nullptr;
            ReadVolterraHeader(rd, *record, type == 3);
        } else if (type == 1 && record != nullptr) {
            if (record->groups.size() < VolterraRecord::kGroups) {
                record->groups.emplace_back();
                group = &record->groups.back();
            } else {
                droppedGroup = VolterraGroup();
                group = &droppedGroup;
            }
            group->paState = rd.U8();
            group->xptMode = rd.U8();
            group->etDelay = rd.U16();
            group->icq = rd.S16();
            group->iqGain = rd.U32();
            group->envelopeScale = rd.U32();
            group->txfeGain = rd.U32();
            group->captureCount = rd.U8();
        } else if (type == 2 && group != nullptr) {
            group->captures.clear();
            for (unsigned k = 0; k < group->captureCount; ++k) {
                VolterraCapture cap;
                cap.therm = rd.U16();
                cap.rgi = rd.U16();
                cap.bias = rd.U16();
                const uint32_t n = rd.U32();
                const uint8_t* samples = rd.Take(size_t{n} * 8);
                cap.samples.resize(n);
                if (n != 0)
                    std::memcpy(cap.samples.data(), samples, size_t{n} * 8);
                const uint32_t l = rd.U32();
                const uint8_t* extra1 = rd.Take(l);
                cap.extra1.assign(extra1, extra1 + l);
                const uint32_t m = rd.U32();
                const uint8_t* extra2 = rd.Take(m);
                cap.extra2.assign(extra2, extra2 + m);
                if (k < VolterraGroup::kCaptures)
                    group->captures.push_back(std::move(cap));
            }
        } else if (type == 4 && group != nullptr) {
            group->kernelFlag = 1;
            group->kernels.clear();
            for (unsigned k = 0; k < group->captureCount; ++k) {
                VolterraKernelBlock kb;
                kb.a = rd.U16();
                kb.b = rd.U16();
                kb.c = rd.U16();
                kb.d = rd.U8();
                kb.values = ReadWords(rd, rd.U16());
                for (auto& b : kb.blocks)
                    b = ReadWords(rd, rd.U16());
                if (k < VolterraGroup::kCaptures)
                    group->kernels.push_back(std::move(kb));
            }
        } else {
            log.TextOut(LOG_RET, "%s -- [Segment %3d] Data Opcode: Unknown Volterra Kernel Char Data Type = %d, Size = %d, Ignored",
                        kPrefix, segment, type, size);
            SkipFromEntryStart(rd, start, size);
        }
    }
    return true;
}

} // namespace detail_XptCharResults

bool ParseXptCharacterizationData(DataLogFileHandler& log, RfCalResults& results, int segment, SweepStreamReader& rd)
{
    using namespace detail_XptCharResults;
    XptCharResults& c = results.xptChar;
    bool result = false;
    const uint8_t entries = rd.U8();
    for (unsigned i = 0; i < entries; ++i) {
        const uint8_t type = rd.U8();
        const uint16_t size = rd.U16();
        switch (type) {
        case 0:
            result = ParseRgiBias(log, c, segment, rd);
            break;
        case 1:
            break;  // nothing is consumed
        case 2:
            result = ParsePin(log, c, segment, rd);
            break;
        case 3:
            result = ParseVolterra(log, c, segment, rd);
            break;
        default:
            log.TextOut(LOG_RET, "%s -- [Segment %3d] Data Opcode for Char: Unknown Char Type = %d, Size = %d, Ignored", kPrefix, segment,
                        type, size);
            rd.Skip(size);
            break;
        }
    }
    return result;
}
