#pragma once
// The device-information result tree of data result action 18: typed nodes
// read from the result stream, each with its head, its fields in stream
// order (little-endian, children excluded) and its children.
#include <cstdint>
#include <memory>
#include <vector>

class DataLogFileHandler;
class SweepStreamReader;
struct ESCSweepRecord;

struct DeviceInfoNode {
    uint8_t type = 0;
    uint8_t second = 0;
    uint16_t childCount = 0;
    std::vector<uint8_t> fields;
    std::vector<std::unique_ptr<DeviceInfoNode>> children;
};

// Reads one tree into the record's device-information result (replacing
// it); false, with the record's result left empty, when a node's type is
// not one the tree has or the tree nests deeper than 32 levels. Raises
// SweepStreamShortError on a short stream.
bool ParseDeviceInfoResults(DataLogFileHandler& log, ESCSweepRecord& record, SweepStreamReader& rd);
