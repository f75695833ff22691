#include "phonelib/ftm/DataOpcodePayload.h"

#include <algorithm>

#include "phonelib/ftm/ESCSweepRecord.h"
#include "phonelib/ftm/EscDataExchangeSection.h"
#include "phonelib/ftm/EscSegmentPacker.h"
#include "phonelib/ftm/SequencePayloads.h"

namespace detail_DataOpcodePayload {

// The FBRx gain results list of action 2048: header, then per path its
// groups, channels and measurements; counts are cut to what the block holds.
// The ESC form (sub-types 2 and 3) heads a path with {uint8, uint16 device,
// uint32 signal path, uint16 antenna path, uint16 0, uint16 PLL id}, the RZC
// form (sub-types 4 to 7) with {uint8, five uint16}.
void PackFbrxGainPaths(const uint8_t* b, bool escPaths, bool extraPair, SweepByteWriter& w)
{
    using namespace FbrxGainPaths;
    auto u16 = [](const uint8_t* p) { return static_cast<uint32_t>(p[0] | (p[1] << 8)); };
    w.U8(b[kFormat]);
    w.U16(u16(b + kBand));
    w.U8(b[kSubBand]);
    const size_t paths = std::min<size_t>(b[kPathCount], kMaxPaths);
    w.U8(static_cast<uint32_t>(paths));
    for (size_t p = 0; p < paths; ++p) {
        const uint8_t* path = b + kPaths + kPath * p;
        w.U8(path[Path::kNvContainer]);
        if (escPaths) {
            w.U16(u16(path + Path::kDevice));
            w.Bytes(path + Path::kSignalPath, 4);
            w.U16(u16(path + Path::kAntenna));
            w.U16(0);
            w.U16(u16(path + Path::kPll));
        } else {
            w.U16(u16(path + Path::kSignalPath));
            w.U16(u16(path + Path::kDevice));
            w.U16(u16(path + Path::kAntenna));
            w.U16(u16(path + Path::kPll));
            w.U16(u16(path + Path::kDuration));
        }
        const size_t groups = std::min<size_t>(path[Path::kGroupCount], Path::kMaxGroups);
        w.U8(static_cast<uint32_t>(groups));
        for (size_t g = 0; g < groups; ++g) {
            const uint8_t* group = path + Path::kGroups + Path::kGroup * g;
            w.U8(group[Group::kKey]);
            const size_t channels = std::min<size_t>(group[Group::kChannelCount], Group::kMaxChannels);
            w.U8(static_cast<uint32_t>(channels));
            for (size_t c = 0; c < channels; ++c) {
                const uint8_t* channel = group + Group::kChannels + Group::kChannel * c;
                w.Bytes(channel + Channel::kChannel, 4);
                const size_t meas = std::min<size_t>(channel[Channel::kMeasCount], Channel::kMaxMeas);
                w.U8(static_cast<uint32_t>(meas));
                for (size_t k = 0; k < meas; ++k) {
                    const uint8_t* m = channel + Channel::kMeas + Channel::kMeasSize * k;
                    w.U8(m[20]);
                    w.U8(m[21]);
                    w.U8(m[23]);
                    w.Bytes(m + 14, 6);  // uint16 at 14 and 16, gain at 18
                    w.Bytes(m, 4);
                    if (extraPair)
                        w.Bytes(m + 24, 4);
                }
            }
        }
    }
}


// Action 4096: version 0 sends the two values as bytes, versions 1 and 2 as
// uint32 with a closing 0; a version-0 head with a value of 256 or more is
// rewritten to version 1.
void PackCalFlags(std::vector<uint8_t>& out, size_t versionAt, uint32_t flags, uint32_t mask, uint16_t band, uint8_t subBand)
{
    SweepByteWriter w{out};
    w.U32(4096);
    uint8_t version = out[versionAt];
    if (version == 0 && (flags >= 256 || mask >= 256)) {
        out[versionAt] = 1;
        version = 1;
    }
    const bool wide = version == 1 || version == 2;
    if (wide) {
        w.U32(flags);
        w.U32(mask);
    } else {
        w.U8(flags);
        w.U8(mask);
    }
    w.U16(band);
    w.U8(subBand);
    if (wide)
        w.U8(0);
}

// Reads an ESC record's data area.
struct Area {
    const ESCSweepRecord& r;
    SweepByteWriter& w;
    uint8_t U8(size_t at) const { return r.U8(at); }
    uint16_t U16(size_t at) const { return r.U16(at); }
    uint32_t U32(size_t at) const { return r.U32(at); }
    // A count byte cut to the block's capacity.
    size_t Count(size_t at, size_t capacity) const { return std::min<size_t>(r.U8(at), capacity); }
    void Copy(size_t at, size_t n) const { w.Bytes(r.bytes.data() + at, n); }
    // uint8 count, then count entries of {uint8 value, uint16 power} from two parallel lists.
    void Pairs(size_t n, size_t valuesAt, size_t powersAt) const
    {
        for (size_t i = 0; i < n; ++i) {
            w.U8(U8(valuesAt + i));
            w.U16(U16(powersAt + 2 * i));
        }
    }
};

// Data result size of an action-64 M-line result block's flags and counts.
uint32_t MLineResultExpected(uint16_t f, uint16_t g, size_t nA, size_t nB, size_t nC, uint8_t optionF, size_t nD, size_t nE,
                             uint8_t optionG)
{
    uint32_t e = (f & 1) ? 585 : 8;
    if (f & 2)
        e += 2 + 8 * static_cast<uint32_t>(nA + nB);
    if (f & 4)
        e += 1 + static_cast<uint32_t>(nC);
    if (f & 8)
        e += 24;
    if (f & 16)
        e += 1 + 4u * optionF;
    if (g & 1)
        e += 577;
    if (g & 2)
        e += 1 + 8 * static_cast<uint32_t>(nD);
    if (g & 4)
        e += 1 + static_cast<uint32_t>(nE);
    if (g & 8)
        e += 24;
    if (g & 16)
        e += 1 + 4u * optionG;
    return e;
}

} // namespace detail_DataOpcodePayload

bool PackEscDataOpcode(const ESCSweepRecord& r, std::vector<uint8_t>& out, uint32_t& expected, uint32_t& lastAction,
                       std::string& error)
{
    using namespace EscRec::DataEx;
    using namespace detail_DataOpcodePayload;
    const size_t start = out.size();
    SweepByteWriter w{out};
    const Area a{r, w};
    expected = 0;
    lastAction = 0xFFFFFFFFu;
    auto action = [&](uint32_t id, uint32_t result) {
        w.U32(id);
        lastAction = id;
        expected += result;
    };

    // Head: version, 1, NV commit mode, technology, channel, index byte.
    const size_t versionAt = out.size();
    w.U8(a.U8(EscRec::kDataArea));
    w.U8(1);
    w.U16(a.U16(EscRec::kDataArea + 2));
    w.U8(a.U8(kTech));
    w.U32(a.U32(kChannel));
    w.U8(a.U8(kDevice));

    if (a.U8(kSwitch1) != 0) {
        action(DATA_ACT_SWITCH, 4);
        const size_t n = a.Count(kSwitch1Count, kSwitchCapacity);
        w.U8(static_cast<uint32_t>(n));
        a.Pairs(n, kSwitch1Values, kSwitch1Powers);
    }
    if (a.U8(kSwitch2) != 0) {
        action(DATA_ACT_SWITCH2, 4);
        const size_t n = a.Count(kSwitch2Count, kSwitchCapacity);
        w.U8(static_cast<uint32_t>(n));
        w.U8(a.U8(kSwitch2Extra1));
        w.U8(a.U8(kSwitch2Extra2));
        a.Pairs(n, kSwitch2Values, kSwitch2Powers);
    }
    if (a.U8(kEntryList) != 0) {
        const uint32_t sub = a.U32(kEntryListValue);
        action(DATA_ACT_FBRX_RESULTS, sub <= 1 ? 4 : 0);
        w.U8(sub);
        if (sub <= 1) {
            const size_t n = a.Count(kEntryListCount, kEntryCapacity);
            w.U8(static_cast<uint32_t>(n));
            a.Copy(kEntryListEntries, kEntrySize * n);
        } else if (sub == 2 || sub == 3) {
            if (r.fbrxResults) {
                PackFbrxGainPaths(r.fbrxResults->bytes, true, sub == 3, w);
            } else {
                w.U8(0);
                w.U8(0);
            }
        }
    }
    if (a.U8(kTable) != 0) {
        action(DATA_ACT_TABLE, 4);
        w.U8(a.U8(kTableKind));
        const size_t lists[3][3] = {{kTableCount1, kTableList1, kTableCapacity1},
                                    {kTableCount2, kTableList2, kTableCapacity2},
                                    {kTableCount3, kTableList3, kTableCapacity3}};
        for (const auto& l : lists) {
            const size_t n = a.Count(l[0], l[2]);
            w.U8(static_cast<uint32_t>(n));
            a.Copy(l[1], 2 * n);
        }
    }
    if (a.U8(kMLine) != 0) {
        action(DATA_ACT_MLINE, 4);
        a.Copy(kMLineLinearRegion, 17);  // three uint16, three bytes, two uint32
        const size_t n = a.Count(kMLineEntryCount, kMLineEntryCapacity);
        size_t lists[4];
        for (size_t k = 0; k < 4; ++k)
            lists[k] = a.Count(kMLineCounts + k, kPowerListCapacity);
        w.U8(a.U8(kMLineBiasOption));
        w.U8(static_cast<uint32_t>(n));
        for (size_t k = 0; k < 4; ++k)
            w.U8(static_cast<uint32_t>(lists[k]));
        for (size_t i = 0; i < n; ++i) {
            w.U8(a.U8(kMLinePaStates + i));
            w.U8(a.U8(kMLineRgis + i));
            w.U32(a.U32(kMLineBiases + 4 * i));
            w.U16(a.U16(kMLinePowers + 2 * i));
        }
        for (size_t k = 0; k < 4; ++k)
            a.Copy(kMLineLists + 2 * kPowerListCapacity * k, 2 * lists[k]);
    }
    if (a.U8(kMLineCalc) != 0) {
        const size_t n1 = a.Count(kMLineCalcMeasCount, kPowerListCapacity);
        const size_t n2 = a.Count(kMLineCalcCalcCount, kPowerListCapacity);
        action(DATA_ACT_DPD, 6 + 74 * static_cast<uint32_t>(n1 + n2));
        w.U8(a.U8(kMLineCalcMode));
        w.U8(static_cast<uint32_t>(n1));
        w.U8(static_cast<uint32_t>(n2));
        a.Copy(kMLineCalcMeas, 2 * n1);
        a.Copy(kMLineCalcCalc, 2 * n2);
    }
    if (a.U8(kXpt) != 0) {
        const uint8_t mode = a.U8(kXptAction);
        const size_t n1 = a.Count(kXptMeasCount, kPowerListCapacity);
        const size_t n2 = a.Count(kXptCalcCount, kPowerListCapacity);
        action(DATA_ACT_XPT, 5 + (mode == 0 ? 2 + 258 * static_cast<uint32_t>(n1 + n2) : 0));
        w.U8(mode);
        w.U8(a.U8(kXptMode));
        a.Copy(kXptValues, 6);
        w.U8(static_cast<uint32_t>(n1));
        w.U8(static_cast<uint32_t>(n2));
        a.Copy(kXptMeas, 2 * n1);
        a.Copy(kXptCalc, 2 * n2);
    }
    if (a.U8(kMLineResult) != 0) {
        const uint16_t f = a.U16(kMLineResultFlags1);
        const uint16_t g = a.U16(kMLineResultFlags2);
        const size_t nA = a.Count(kMLineResultCountA, kPowerListCapacity);
        const size_t nB = a.Count(kMLineResultCountB, kPowerListCapacity);
        const size_t nC = a.Count(kMLineResultCountC, kPowerListCapacity);
        const size_t nD = a.Count(kMLineResultCountD, kPowerListCapacity);
        const size_t nE = a.Count(kMLineResultCountE, kPowerListCapacity);
        const uint8_t optionF = a.U8(kMLineResultOptionF);
        const uint8_t optionG = a.U8(kMLineResultOption);
        action(DATA_ACT_MLINE_RESULT, MLineResultExpected(f, g, nA, nB, nC, optionF, nD, nE, optionG));
        w.U16(f);
        w.U16(g);
        if (f & 2) {
            w.U8(static_cast<uint32_t>(nA));
            w.U8(static_cast<uint32_t>(nB));
            a.Copy(kMLineResultListA, 2 * nA);
            a.Copy(kMLineResultListB, 2 * nB);
        }
        if (f & 4) {
            w.U8(static_cast<uint32_t>(nC));
            a.Copy(kMLineResultCKeys, nC);
            a.Copy(kMLineResultCValues, 4 * nC);
        }
        if (f & 16)
            w.U8(optionF);
        if (g & 2) {
            w.U8(static_cast<uint32_t>(nD));
            a.Copy(kMLineResultListD, 2 * nD);
        }
        if (g & 4) {
            w.U8(static_cast<uint32_t>(nE));
            a.Copy(kMLineResultEKeys, nE);
            a.Copy(kMLineResultEValues, 4 * nE);
        }
        if (g & 16)
            w.U8(optionG);
    }
    if (a.U8(kChannelOffset) != 0) {
        action(DATA_ACT_CHANNEL_OFFSET, 16);
        w.U32(a.U32(kChannelOffsetChannel));
    }
    if (a.U8(kPinCal) != 0) {
        const uint8_t flags = a.U8(kPinCalOption);
        if (flags == 0)
            action(DATA_ACT_PIN_CAL, 14);
        else
            action(DATA_ACT_PIN_CAL_FLAGS, 10 + ((flags & 1) ? 5 : 0) + ((flags & 2) ? 4 : 0));
        w.U8(a.U8(kPinCalValue));
        w.U32(a.U32(kPinCalChannel));
        w.U8(a.U8(kPinCalPaState));
        if (flags != 0)
            w.U8(flags);
    }
    if (a.U8(kChar) != 0) {
        const uint32_t f = a.U32(kCharValue1);
        const uint32_t n = a.U32(kCharValue2);
        const uint64_t per = 19 + ((f & 1) ? 2 : 0) + ((f & 2) ? 64 : 0) + ((f & 4) ? 2 : 0) + ((f & 8) ? 4 : 0);
        action(DATA_ACT_CHAR, static_cast<uint32_t>(std::min<uint64_t>(12 + per * n, 0xFFFFFFFFu)));
        w.U32(f);
        w.U32(n);
    }
    if (a.U8(kCalFlags) != 0) {
        lastAction = DATA_ACT_CAL_FLAGS;
        expected += 4000;
        PackCalFlags(out, versionAt, a.U32(kCalFlagsValue), a.U32(kNvWriteMask), a.U16(kCalBand), a.U8(kCalSubBand));
    }
    if (a.U8(kQuad) != 0) {
        action(DATA_ACT_QUAD, 4);
        const size_t n = a.Count(kQuadCount, kQuadCapacity);
        w.U8(static_cast<uint32_t>(n));
        for (size_t i = 0; i < n; ++i) {
            w.U8(a.U8(kQuadA + i));
            w.U8(a.U8(kQuadB + i));
            w.U16(a.U16(kQuadC + 2 * i));
            w.U16(a.U16(kQuadD + 2 * i));
        }
    }
    if (a.U8(kAlignment) != 0) {
        action(DATA_ACT_ALIGNMENT, 4);
        const size_t n = a.Count(kAlignmentCount, kAlignmentCapacity);
        w.U8(static_cast<uint32_t>(n));
        a.Copy(kAlignmentEntries, kAlignmentEntrySize * n);
    }
    if (a.U8(kFlag) != 0)
        action(DATA_ACT_FLAG, 110);
    if (a.U8(kRxCharAttached) != 0) {
        out.resize(start);
        expected = 0;
        lastAction = 0xFFFFFFFFu;
        error = "Rx characterization list blocks (data action 65536) are not available in this build yet";
        return false;
    }
    if (a.U8(kTypedItems) != 0) {
        action(DATA_ACT_TYPED_ITEMS, 5);
        w.U8(a.U8(kTypedItemsByte));
        const uint8_t flag = a.U8(kTypedItemsFlag);
        w.U8(flag);
        if (flag == 0 && !PackTypedItemBlock(r.dataItems, out, error)) {
            out.resize(start);
            expected = 0;
            lastAction = 0xFFFFFFFFu;
            return false;
        }
    }
    return true;
}

bool PackTypedItemBlock(const std::vector<DataOpcodeItem>& items, std::vector<uint8_t>& out, std::string& error)
{
    std::vector<uint8_t> block;
    SweepByteWriter w{block};
    w.U16(static_cast<uint32_t>(items.size()));
    for (const DataOpcodeItem& item : items) {
        const uint8_t* b = item.bytes;
        const uint16_t type = static_cast<uint16_t>(b[0] | (b[1] << 8));
        w.U16(type);
        const size_t lengthAt = block.size();
        w.U16(0);
        switch (type) {
        case 0:
        case 3:
        case 30:
        case 100:
            w.U8(b[2]);
            break;
        case 5:
            w.U32(0);
            break;
        case 8: {
            const size_t n = std::min<size_t>(b[3], (DataOpcodeItem::kSize - 4) / 2);
            w.U8(b[2]);
            w.U8(static_cast<uint32_t>(n));
            w.Bytes(b + 4, 2 * n);
            break;
        }
        case 10:
            w.Bytes(b + 2, 8);
            break;
        case 11:
            w.Bytes(b + 2, 4);
            break;
        case 12:
            w.Bytes(b + 6, 4);
            break;
        case 21:
            w.Bytes(b + 2, 8);
            break;
        case 102:
        case 200:
            w.Bytes(b + 2, 2);
            break;
        case 103:
            w.Bytes(b + 2, 4);
            break;
        default:
            error = "typed data item " + std::to_string(type) + " is not available in this build yet";
            return false;
        }
        const size_t length = block.size() - lengthAt - 2;
        block[lengthAt] = static_cast<uint8_t>(length);
        block[lengthAt + 1] = static_cast<uint8_t>(length >> 8);
    }
    out.insert(out.end(), block.begin(), block.end());
    return true;
}

bool PackRzcDataOpcode(const ftm_seq_cal_data_opcode_req& q, const cal_sweep_fbrx_gain_paths_results* paths,
                       const std::vector<DataOpcodeItem>& items, std::vector<uint8_t>& out, uint32_t& expected, std::string& error)
{
    SweepByteWriter w{out};
    const size_t versionAt = out.size();
    w.U8(q.version);
    w.U8(1);
    w.U16(q.nvCommitMode);
    w.U8(q.technology);
    w.U32(static_cast<uint32_t>(q.channel));
    w.U8(q.indexByte);
    expected = 0;
    if (q.action2048 != 0) {
        const uint32_t sub = q.subType2048;
        w.U32(2048);
        w.U8(sub);
        if (sub >= 4 && sub <= 7) {
            if (paths == nullptr) {
                w.U8(0);
                w.U8(0);
            } else {
                detail_DataOpcodePayload::PackFbrxGainPaths(paths->bytes, false, sub == 5 || sub == 7, w);
            }
        }
        return true;
    }
    if (q.action4096 != 0) {
        detail_DataOpcodePayload::PackCalFlags(out, versionAt, q.value4096[0], q.value4096[1], q.word4096, q.byte4096);
        expected = 4000;
        return true;
    }
    if (q.typedItems != 0) {
        w.U32(131072);
        w.U8(q.typedA);
        w.U8(q.typedFlag);
        if (q.typedFlag == 0 && !PackTypedItemBlock(items, out, error))
            return false;
        expected = 4000;
        return true;
    }
    return true;
}

