#pragma once
// The RF calibration results object of a data segment (data result action
// 12): what the phone's data opcodes computed, by data-opcode result type.
// The sweep agent allocates one per data segment and reads it afterwards;
// the result walk fills it. Held as typed fields (the consumers name them);
// regions of result types this build does not parse yet stay empty.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "phonelib/ftm/GainTableResults.h"
#include "phonelib/ftm/IdcResults.h"
#include "phonelib/ftm/XptCharResults.h"

// XPT debug information (result type 3): slots 1 and 2 of each DPD index.
struct XptDebugBuffer {
    uint8_t* buffer = nullptr;  // provided by the caller
    uint16_t capacity = 0;      // provided by the caller
    uint16_t length = 0;
    uint8_t kind = 0;
};

#pragma pack(push, 1)
struct XptDebugEntry19 {  // data types 5 and 13
    uint8_t a;
    uint32_t b;
    uint32_t c;
    uint16_t d;
    uint32_t e;
    uint32_t f;  // data type 13 only
};
struct XptDebugEntry10 {  // data types 6 and 7
    uint8_t a;
    uint8_t b;
    uint16_t c;
    uint32_t d;
    uint16_t e;
};
#pragma pack(pop)
static_assert(sizeof(XptDebugEntry19) == 19 && sizeof(XptDebugEntry10) == 10);

struct XptDebugSlot {
    uint8_t present = 0;
    uint32_t receivedTypes = 0;  // bit n: data type n arrived
    uint8_t valueCount = 0;      // type 1
    std::array<int16_t, 64> values{};
    uint8_t bufferCount = 0;     // type 4
    std::array<XptDebugBuffer, 10> buffers{};
    uint8_t entryCount = 0;      // types 5 and 13
    std::array<XptDebugEntry19, 64> entries{};
    uint8_t firstTableCount = 0;  // type 6
    std::array<XptDebugEntry10, 10> firstTable{};
    uint8_t secondTableCount = 0;  // type 7
    std::array<XptDebugEntry10, 10> secondTable{};
    std::array<uint32_t, 6> block{};  // type 8
    uint32_t value9 = 0;
    uint8_t byteCount = 0;  // type 10
    std::array<uint8_t, 10> bytes{};
    uint32_t value11 = 0;
    uint8_t tableCount = 0;  // type 12: three lists, a mask, then up to seven more lists
    std::array<std::array<int16_t, 64>, 3> tables{};
    uint8_t tableMask = 0;
    std::array<std::array<int16_t, 64>, 7> maskedTables{};
    uint8_t pairCount = 0;  // type 15
    std::array<uint8_t, 64> pairBytes{};
    std::array<uint16_t, 64> pairValues{};
};

// XPT calibration data (result type 11): one item per data type 0.
struct XptCalRgiBiasList {  // data types 2, 3, 4
    uint8_t count = 0;
    std::vector<uint16_t> first, second;
    uint8_t secondCount = 0;
    std::vector<uint8_t> secondBytes;
    std::vector<uint16_t> secondValues;
    uint8_t thirdCount = 0;
    std::vector<uint16_t> thirdFirst, thirdSecond;
};
struct XptCalCaptureList {  // data types 5 and 19
    uint16_t count = 0;
    uint8_t byte = 0;
    uint16_t value = 0;
    std::array<std::vector<uint16_t>, 10> columns;
    std::vector<uint8_t> flags;
    uint16_t trailing[2] = {0x7FFF, 0x7FFF};
};
struct XptCalPairList {  // data type 13
    uint8_t count = 0;
    std::array<std::vector<uint16_t>, 4> columns;
    std::vector<uint8_t> bytes;
    std::vector<uint16_t> last;
};
struct XptCalTripleTables {  // data types 20 to 24
    struct Table {
        uint8_t count = 0;
        std::array<std::array<uint32_t, 3>, 3> entries{};
    };
    std::array<Table, 5> tables;
};
struct AutoPinDpdPoint {  // data types 14 to 18
    uint16_t value = 0;
    uint8_t largeSignalCount[2] = {};
    std::array<std::array<uint16_t, 12>, 2> largeSignal{};
    uint8_t pinLists = 0;
    std::array<uint8_t, 16> pinCount{};
    std::array<std::array<uint16_t, 16>, 16> pin{};
    uint8_t poutLists = 0;
    std::array<uint8_t, 16> poutCount{};
    std::array<std::array<uint16_t, 16>, 16> pout{};
};
struct XptCalItem {
    uint8_t present = 0;
    int16_t marker = 0;                  // -1 once started
    std::array<uint8_t, 23> head{};      // data type 0, as received
    uint32_t value1 = 0;                 // data type 1
    std::unique_ptr<XptCalRgiBiasList> rgiBias;
    std::unique_ptr<XptCalCaptureList> capture;
    std::unique_ptr<XptCalPairList> pairs;
    std::unique_ptr<XptCalTripleTables> triples;
    uint8_t flags = 0;                   // bit 0: type 6, 1: types 7/8, 2: type 9, 3: type 10
    uint8_t entryCount = 0;              // data type 6
    std::array<XptDebugEntry19, 64> entries{};
    uint8_t firstTableCount = 0, secondTableCount = 0;  // data types 7 and 8
    std::array<XptDebugEntry10, 10> firstTable{}, secondTable{};
    uint8_t byteCount = 0;               // data type 9
    std::array<uint8_t, 10> bytes{};
    std::array<uint32_t, 6> block{};     // data type 10
    uint32_t value11 = 0, value12 = 0;
    uint16_t value25 = 0;
    uint8_t dpdPointCount = 0;
    std::array<std::unique_ptr<AutoPinDpdPoint>, 12> dpdPoints;
};

// Tx calibration tables (result types 0 and 13).
#pragma pack(push, 1)
struct TxCalRow {  // 13 bytes
    uint16_t rgi;
    int16_t power;
    uint16_t bias;
    uint16_t icq;
    uint16_t dpdIndex;
    uint8_t iqOffset;
    uint16_t fcompIndex;
};
struct TxCalShortRow {  // 3 bytes
    uint8_t first;
    uint16_t second;
};
struct TxFcompEntry {  // 20 bytes
    uint8_t present;
    uint8_t value;
    uint16_t channelIndex;
    int8_t offsets[16];
};
#pragma pack(pop)
static_assert(sizeof(TxCalRow) == 13 && sizeof(TxCalShortRow) == 3 && sizeof(TxFcompEntry) == 20);

struct TxChannelTable {
    uint32_t channel = 0;
    uint32_t second = 0;
    uint8_t rowCount = 0;
    uint32_t dpdType = 0;  // 2, 3, 4 (EPT Volterra) or 5 (ET Volterra)
    uint16_t dpdCount = 0;
    std::array<TxCalRow, 64> rows{};
    std::array<TxCalShortRow, 64> shortRows{};
    // DPD entries (140 bytes): Volterra kernel configuration, scalings,
    // kernel weights (and ET delays), or the 16-point tables, as received.
    std::array<std::array<uint8_t, 140>, 10> dpd{};
};

struct TxPaStateBlock {
    static constexpr unsigned kWaveforms = 29;
    static constexpr unsigned kChannels = 16;
    uint32_t rowMask = 0;
    uint8_t paState = 0;
    uint32_t waveformMask = 0;  // bit per Tx waveform seen
    // Channel tables by [waveform][channel slot], made when first filled.
    std::array<std::array<std::unique_ptr<TxChannelTable>, kChannels>, kWaveforms> tables;
    uint8_t fcompCount = 0;
    std::array<TxFcompEntry, 8> fcomp{};
    TxChannelTable& Table(unsigned waveform, unsigned slot)
    {
        auto& t = tables[waveform][slot];
        if (!t)
            t = std::make_unique<TxChannelTable>();
        return *t;
    }
};

struct TxCalItem {
    // Item header.
    uint8_t version = 0;
    uint16_t a = 0, b = 0;
    int32_t id = 0;
    uint16_t c = 0;
    int16_t lastStatus = 0;
    uint8_t d = 0;
    uint32_t e = 0, f = 0;
    uint32_t paStateMask = 0;
    uint8_t eptKind = 0, etKind = 0;
    uint8_t status = 0;
    uint8_t offsetCount = 0;  // set by the caller; the offsets each frequency-compensation entry carries
    std::vector<uint32_t> values;  // data type 5
    std::array<TxPaStateBlock, 8> paStates;
};

// FD Rx RSB results (result type 4): one item per path information.
struct FdRsbPoint {
    uint32_t values[3] = {};
    uint16_t flag0Value = 0;
    uint16_t flag1Value = 0;
};
struct FdRsbEntry {
    uint8_t a = 0;
    uint16_t b = 0;
    uint16_t flags = 0;
    uint8_t pointCount = 0;
    std::array<FdRsbPoint, 6> points{};
};
struct FdRsbItem {
    std::array<uint8_t, 24> pathInfo{};
    uint32_t value = 0;
    uint8_t entryCount = 0;
    std::array<FdRsbEntry, 10> entries{};
};

// Entries of result type 9 (17 bytes each: data type, size, uint8, three uint32).
struct ItemisedEntry9 {
    uint16_t type = 0;
    uint16_t size = 0;
    uint8_t a = 0;
    uint32_t values[3] = {};
};

// Itemised results of type 7: an item header (26 bytes, or 11 in the
// short form) and its rows of value pairs.
struct Itemised7Row {
    uint32_t a = 0, b = 0;
    std::vector<std::array<int32_t, 2>> pairs;
};
struct Itemised7Item {
    std::array<uint8_t, 26> header{};
    uint8_t shortHeader = 0;
    std::vector<Itemised7Row> rows;
};

// Results of type 8 (the block the caller names; absent: dropped): header
// uint16 and uint8, a flag, 150-byte entries with their 13-byte rows.
struct Itemised8Entry {
    std::array<uint8_t, 20> fields{};  // uint16, uint32, uint16, uint16, uint8, uint8, 8 bytes
    std::vector<std::array<uint8_t, 13>> rows;
};
struct Itemised8Block {
    uint16_t headerValue = 0;
    uint8_t headerByte = 0;
    uint8_t flag = 0;
    uint32_t scalar32 = 0;
    uint16_t scalar16 = 0;
    std::vector<Itemised8Entry> entries;
};

// XO calibration results (result type 10).
struct XoCalResults {
    uint8_t pathPresent = 0;
    std::array<uint8_t, 14> pathInfo{};
    uint32_t cleared[2] = {};
    // The 143 result bytes as received, except that each of the four
    // triples of the final twelve uint32 is stored in reverse order.
    std::array<uint8_t, 143> results{};
    uint8_t resultsPresent = 0;
};

// Rx gain results of a sweep result record: the record's result flags
// (bit 1 or bit 14: Rx gain results present), its NV flags byte (bit 1: the
// phone wrote Rx NV), the NV write outcome and the 1707-byte path entries
// as received (sub-band, band, NV container, RFM device, signal path,
// antenna path, PLL id, LNA-state mask, channels and AGC offsets).
struct RxGainResultSection {
    static constexpr size_t kEntrySize = 1707;
    uint32_t resultFlags = 0;
    uint8_t nvFlags = 0;
    int32_t nvWriteTimeUs = 0;
    uint16_t nvItemId = 0;
    std::vector<std::array<uint8_t, kEntrySize>> entries;
};

// FBRx gain results of a result record: the record's result flags (bit 2:
// FBRx gain results present) and the results section as received (a path
// count at byte 6, then path blocks of 7368 bytes).
struct FbrxGainResultSection {
    uint32_t resultFlags = 0;
    std::vector<uint8_t> bytes;
};

struct RfCalResults {
    static constexpr unsigned kDpdIndexes = 8;
    static constexpr unsigned kXptCalItems = 27;

    uint32_t counters[2] = {};
    // Tx calibration results: the item count, two items, and the first
    // scalar block (data type 1: the 32-bit value, then the 16-bit one).
    uint8_t txItemCount = 0;
    std::array<TxCalItem, 2> txItems;
    uint32_t txScalar32 = 0;
    uint16_t txScalar16 = 0;
    std::vector<FdRsbItem> fdRsb;              // result type 4
    std::vector<ItemisedEntry9> itemised9;     // result type 9
    XoCalResults xo;                           // result type 10
    std::vector<Itemised7Item> itemised7;      // result type 7
    uint32_t gainScalar32 = 0;                 // gain-table scalar block (types 1, 2, 7, 14)
    uint16_t gainScalar16 = 0;
    std::shared_ptr<Itemised8Block> itemised8; // result type 8, allocated by the caller
    std::array<std::array<XptDebugSlot, 3>, kDpdIndexes> xptDebug;  // [DPD index][slot]
    std::array<XptCalItem, kXptCalItems> xptCal;
    uint16_t idcResultCount = 0;
    std::vector<IdcResult> idcResults;            // result type 12: the first idcResultCount are this list's
    std::vector<GainTableItem> gainTables;        // result types 1 and 14
    std::vector<Itemised2Item> itemised2;         // result type 2
    std::vector<Itemised6Item> itemised6;         // result type 6
    uint32_t itemised6Scalar32 = 0;
    uint16_t itemised6Scalar16 = 0;
    XptCharResults xptChar;                       // result type 5
    // Rx trigger results as received (a 16-bit entry count, then up to 255
    // entries of 17 bytes); empty when the results hold none.
    std::vector<uint8_t> rxTrigger;
    // IP2 calibration band record as received (19211 bytes: band, status, NV
    // outcome, up to 128 path records); empty when the results hold none.
    std::vector<uint8_t> ip2Band;
    // FD Rx RSB result block as received (20981 bytes: a path count, then up
    // to 20 path results); empty when the results hold none.
    std::vector<uint8_t> fdRxRsbBlock;
    // Rx gain results and the Rx NV write outcome; no entries when the
    // results hold none.
    RxGainResultSection rxGain;
    // Tx result record as received (flags, second flags, the 18,110,085-byte
    // Tx result body, nine 3,170-byte XPT result blocks); empty when the
    // results hold none.
    std::vector<uint8_t> txResultRecord;
    // Stage-1 DPD result data of the Tx result record: a DPD entry of an XPT
    // result block refers to its data by 1-based position in this list.
    std::vector<std::vector<uint8_t>> txDpdData;
    // XO calibration result record (168 bytes: path, the 143 result bytes,
    // the status widened to 32 bits); empty when the results hold none.
    std::vector<uint8_t> xoRecord;
    // Bit n: the last result list walked held a result of type n.
    uint32_t resultTypesSeen = 0;
    // FBRx gain results; no bytes when the results hold none.
    FbrxGainResultSection fbrxGain;
};
