#pragma once
// The self-calibration result blocks of an RF calibration results object:
// the decoded Rx trigger (type 9), IP2 band (type 8), FD Rx RSB (type 4), XO
// calibration (type 10), Rx gain (type 1), FBRx gain (type 2) and Tx
// linearizer and XPT (types 0, 13 and 3) results laid out as the phone's own result
// records, which the self-calibration result handlers read by offset.
#include <cstddef>
#include <cstdint>

struct Itemised8Block;
struct RfCalResults;

namespace RzcResultLayout {
constexpr size_t kRxTriggerEntry = 17, kRxTriggerEntries = 255, kRxTriggerSize = 2 + kRxTriggerEntry * kRxTriggerEntries;
constexpr size_t kIp2Path = 150, kIp2Paths = 128, kIp2Bandwidth = 13, kIp2Bandwidths = 10, kIp2Size = 11 + kIp2Path * kIp2Paths;
constexpr size_t kFdRsbPath = 1049, kFdRsbPaths = 20, kFdRsbEntry = 102, kFdRsbSize = 1 + kFdRsbPath * kFdRsbPaths;
constexpr size_t kXoSize = 168;
constexpr size_t kRxGainChannels = 16, kRxGainLnaStates = 12;
// Tx result record: two flag words, the Tx result body (NV ID at 4, the
// section count at 8, two path sections from 9), nine XPT result blocks.
constexpr size_t kTxRecordHeader = 8, kTxBody = 18110085, kXptBlock = 3170, kXptBlocks = 9;
constexpr size_t kTxRecordSize = kTxRecordHeader + kTxBody + kXptBlocks * kXptBlock;
constexpr size_t kTxSection = 9055038, kTxSectionHeader = 94, kTxPaBlock = 1131868, kTxEntry = 2439;
constexpr size_t kTxGroups = 29, kTxChannels = 16, kTxTrailer = kTxGroups * kTxChannels * kTxEntry;
constexpr size_t kTxEntryChannel = 11, kTxFirstPart = 19, kTxSecondPart = 1050;
static_assert(kTxSectionHeader + 8 * kTxPaBlock == kTxSection && kTxTrailer + 172 == kTxPaBlock);
// FBRx gain results section: the path count at 6, path blocks from 7; a
// path block holds up to 4 mode blocks from 32, a mode block up to 8
// channel blocks from 2, a channel block up to 8 gain-state entries from 5.
constexpr size_t kFbrxPathCountAt = 6, kFbrxPaths = 7, kFbrxPath = 7368, kFbrxModes = 4, kFbrxMode = 1834;
constexpr size_t kFbrxChannels = 8, kFbrxChannel = 229, kFbrxStates = 8, kFbrxState = 28;
static_assert(32 + kFbrxModes * kFbrxMode == kFbrxPath && 2 + kFbrxChannels * kFbrxChannel == kFbrxMode &&
              5 + kFbrxStates * kFbrxState == kFbrxChannel);
} // namespace RzcResultLayout

// Fills rxTrigger, ip2Band, fdRxRsbBlock, xoRecord, rxGain (from the gain
// tables of result type 1), fbrxGain (from the items of result type 2) and txResultRecord with txDpdData (from the Tx
// calibration tables of types 0 and 13 and the XPT debug slots of type 3) from the regions the
// last result list filled (resultTypesSeen); a region the list did not
// carry leaves its block empty. ip2 is the type-8 block the list was walked
// into (the object's own, or the walk's scratch block). Counts beyond a
// block's room are cut to it.
void BuildRzcResultBlocks(RfCalResults& results, const Itemised8Block* ip2);
