#pragma once
// The process-wide store of RZC sweep parameter sets and the reading of the
// general and board parameter files into it. Keys are
// tech "_" sweep_type ["_" band "_" sub_band] "_" instance; every stored
// block holds exactly one per-sweep record. Runs on the test thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "sweep/ESCParamBlock.h"
#include "sweep/XmlParamReaders.h"

struct RZCParamStoreState {
    std::map<std::string, ESCParamBlock> store;  // RZCParamStore
    std::vector<std::string> badNodes;            // RZCBadNodeList
    std::string currentKey;                       // key of the node being read
};
RZCParamStoreState& RZCParamStore();

// Whether the store holds the key of the node being read.
bool RZCParamStore_HasCurrentKey();

// The hardware id of the RF card that the calibration device attributes
// step recorded last. Until one is recorded the reader reports so and the
// board file falls back to the directory's first file.
void SetCalDeviceHwid(const std::string& hwid);
bool CalDeviceHwidRecorded();
std::string CalDeviceHwid();

// The key of a Node element; the node's sweep type, band and sub band (255
// when absent) are returned too.
std::string RZCParamKey(const XmlElement& node, uint16_t& sweepType, uint16_t& band, uint16_t& subBand);

// 0 "CDMA", 1 "WCDMA", 2 "GSM", 10 "LTE", 11 "TDSCDMA", 17 "NR5GMMW",
// 18 "NR5GSUB6"; any other code writes "Selected Technology currently not
// supported in calibration" to the error stream and throws it.
std::string TechCodeToName(int32_t techCode);

// Loads one file and reads its nodes; false only when it is not XML.
bool RZCParseParamsFile(const std::string& path, bool isBoardFile);
// The walk over the root's Node elements. The general file empties the
// store first; a node whose reading throws is stored and listed, and after
// the walk the listed keys are written to the error stream and thrown.
void RZCReadNodes(const XmlElement& root, bool isBoardFile);
void RZCReadSweepNode(const XmlElement& node, uint16_t sweepType, uint16_t band, uint16_t subBand,
                      ESCParamBlock& block, bool isBoardFile);

// The stored set for the look-up values copied into `block` (RF mode := the
// technology code, band := its low 16 bits); a miss appends
// "No Params found for <key>. Check Params File!!" to `errors` and leaves
// `block` as it was.
void RZCGetSweepParams(int32_t techCode, int32_t sweepType, int32_t band, int32_t subBand, int32_t instance,
                       ESCParamBlock& block, std::vector<std::string>& errors);

// One run of the reader node. The node supplies the path services of its
// test tree: `validateDirectory` makes a relative directory absolute in place
// and tells whether it exists; `resolveFile` finds the general file in place
// or throws CApplicationException "File not found at specified location: ".
struct RZCReadRequest {
    std::string boardIdList;
    std::string directory;
    std::string file;
    std::function<bool(std::string&)> validateDirectory;
    std::function<void(std::string&)> resolveFile;
};
bool RZCReadParamFiles(RZCReadRequest request);
