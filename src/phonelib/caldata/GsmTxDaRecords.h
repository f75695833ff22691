#pragma once
// Byte layouts of the GSM Tx DA calibration records (packed, little-endian),
// in the plain (32 points) and the extended-RGI (64 points) forms.
#include <cstddef>

struct GsmTxDaLayout {
    // Measurement record.
    size_t inputSize;
    size_t points;
    size_t gsmPower, edgePower, gsmRgi, edgeRgi;
    size_t channelCount, entryCount, pointCount, margin, gainStates, extra;
    // Result record: three channel blocks.
    size_t resultSize, channelBlock, entryBlock, edgeBase, gsmBase;
    size_t rgiRecord, power, powerRecord, arfcn, channelRecord, done;
    // Per-chain payload buffer.
    size_t bufferSize, indexArrays, bufferRecord, bufferWord;
    // Record types of the per-chain payload.
    int rgiType, powerType;
};

namespace gsm_tx_da {

constexpr size_t kArfcn = 2;      // u16[3]
constexpr size_t kFrequency = 8;  // int32[3]
constexpr size_t kChainByte = 0;
constexpr size_t kBlockKey = 1;

constexpr GsmTxDaLayout kPlain{15416, 32, 20, 6164, 12308, 13844, 15380, 15384, 15388, 15390, 15398, 15414,
                               399133, 133043, 8066, 0, 64528, 32, 4017, 4081, 129056, 129058, 399129,
                               26759, 22734, 22770, 26755, 106, 107};
constexpr GsmTxDaLayout kExtended{30776, 64, 20, 12308, 24596, 27668, 30740, 30744, 30748, 30750, 30758, 30774,
                                  403851, 134615, 8164, 0, 65314, 64, 4049, 4177, 130628, 130630, 403847,
                                  41095, 37070, 37106, 41091, 492, 493};

// Predistortion results: per channel c at c x kPredistChannel four blocks
// of 4113 bytes (AM-AM segments 1 and 2, AM-PM segments 1 and 2; 64 int16
// values each), int16 V at 49356, three int32[3] index lists and a word W.
constexpr size_t kPredistChannel = 16452;
constexpr size_t kPredistBlock = 4113;
constexpr size_t kPredistV = 49356;
constexpr size_t kPredistIndexLists = 57338;
constexpr size_t kPredistWord = 57374;
constexpr size_t kPredistSize = 57378;

// Consolidated payload buffer.
constexpr size_t kConsolidatedSize = 26753;
constexpr size_t kConsolidatedLists = 22724;
constexpr size_t kConsolidatedRecord = 22760;
constexpr size_t kConsolidatedWord = 26745;
constexpr size_t kConsolidatedLayout = 26749;

// Tree-NV structure filled for the caller's tree writer.
constexpr size_t kTreeSize = 5611;
constexpr size_t kTreeArfcn = 4;       // int32[3]
constexpr size_t kTreeEntries = 16;
constexpr size_t kTreeV = 17;
constexpr size_t kTreeSecond = 19;
constexpr size_t kTreeGsmRgi = 20;     // 8 x 35 bytes
constexpr size_t kTreeEdgeRgi = 300;
constexpr size_t kTreeGsmPower = 580;  // int16 [entry][channel][32]
constexpr size_t kTreeEdgePower = 2116;
constexpr size_t kTreeAmam = 4036;     // int16 [channel][128]
constexpr size_t kTreeAmpm = 4804;
constexpr size_t kTreeExtraFlag = 5572;
constexpr size_t kTreeExtra = 5573;
constexpr size_t kTreeLists = 5575;    // three int32[3]

} // namespace gsm_tx_da
