#pragma once
// The process-wide Rx offset characterization table: per (RF mode, device,
// instance) the characterized Rx offsets keyed by (calibration kind, LNA
// state, channel, power mode). Filled from "DEVud_Data" documents
// ("RxOffsetCharTable" elements with "chain", "rf_mode" and "instance",
// "RxOffsetCharV1" groups with "channel" and "rx_cal_type", "RxOffset"
// entries with "pm", "offset" and "lna") or through SetRxOffsets; the same
// format is written by WriteRxOffsetCharDataXml.
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <tuple>

namespace platform::xml {
class Document;
}

// (calibration kind, LNA state, channel, power mode), compared in that order.
using RxCharOffsetKey = std::tuple<uint32_t, uint32_t, uint32_t, uint32_t>;
using RxCharOffsetMap = std::map<RxCharOffsetKey, int16_t>;
// (RF mode, chain, instance) -> offsets: a whole table as the writer takes it.
using RxOffsetCharData = std::map<std::tuple<int32_t, uint32_t, uint32_t>, RxCharOffsetMap>;

class RxOffsetCharTableGenerator {
public:
    static RxOffsetCharTableGenerator& GetInstance();

    // Replaces `out` with the offsets stored for the key; leaves it as it
    // was when the table holds nothing for the key.
    void GetRxOffsets(int32_t rfMode, uint32_t device, uint32_t instance, RxCharOffsetMap& out) const;
    // Stores the offsets of a key, replacing earlier ones.
    void SetRxOffsets(int32_t rfMode, uint32_t device, uint32_t instance, const RxCharOffsetMap& offsets);
    void Clear();

    // Reads the document's "RxOffsetCharTable" children of the root; each
    // replaces the table entry of its key wholly. True when the table holds
    // an entry afterwards.
    bool Parse(const platform::xml::Document& document);
    // Loads and parses the file (the path mapped); false when it cannot be
    // read or is not well-formed, the table then unchanged.
    bool LoadFile(const std::string& path);

    // Merges the data into the XML file at the path (mapped): entries of the
    // file that the data lacks stay, entries of both take the data's offset.
    // A missing or unreadable file starts from an empty "DEVud_Data". The
    // document goes to a temporary file renamed into place, so a failed
    // write leaves the old file as it was; false then.
    bool WriteRxOffsetCharDataXml(const RxOffsetCharData& data, const std::string& path) const;

private:
    using TableKey = std::tuple<int32_t, uint32_t, uint32_t>;
    mutable std::mutex m_mutex;
    std::map<TableKey, RxCharOffsetMap> m_table;
};
