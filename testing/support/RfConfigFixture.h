#pragma once
// Loads an RF configuration fixture (testing/fixtures/rfconfig) into the
// process-wide RF configuration repository: one band with its base RFM path
// index and its path records, built with record version 1.
#include <cstdint>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "base/CGenericData.h"
#include "keys/RfPathRecordKeys.h"
#include "keys/rfpath/HierarchicalRFConfigRepository.h"

namespace test_support {

struct RfConfigBand {
    int32_t technology = 0;
    int32_t band = 0;
    uint8_t subBand = 0;
    int32_t baseIndex = 0;
    BandPathInfo* table = nullptr;
};

inline RfConfigBand LoadRfConfigFixture(const std::string& path)
{
    using namespace RfPathRecordKeys;
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error("RF configuration fixture not found: " + path);
    auto put = [](BandPathRecord& r, const ParamKey& key, auto value) {
        r.items[key] = CParameter(new CGenericData<decltype(value)>(value));
    };
    RfConfigBand out;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream row(line);
        std::string tag;
        row >> tag;
        if (tag == "band") {
            int32_t sub = 0;
            row >> out.technology >> out.band >> sub >> out.baseIndex;
            out.subBand = uint8_t(sub);
            out.table = GetHierarchicalRFConfigRepository()->GetBandPathInfo(out.technology, uint16_t(out.band),
                                                                             out.subBand);
            out.table->Clear();
            out.table->SetValue(out.band, uint16_t(out.baseIndex));
        } else if (tag == "path" && out.table != nullptr) {
            int64_t v[12];
            for (int64_t& x : v)
                row >> x;
            BandPathRecord r;
            put(r, kPathType, uint8_t(v[0]));
            put(r, kTxRxCalibrationAction, uint8_t(v[1]));
            put(r, kSignalPath, uint32_t(v[2]));
            put(r, kRFMDevice, uint16_t(v[3]));
            put(r, kAntennaPath, uint16_t(v[4]));
            put(r, kAntennaNumber, int32_t(v[5]));
            put(r, kAssociatedRxSignalPath, uint32_t(v[6]));
            put(r, kAssociatedRxRFMDevice, uint16_t(v[7]));
            put(r, kAssociatedRxAntennaPath, uint16_t(v[8]));
            put(r, kAssociatedTxSignalPath, uint32_t(v[9]));
            put(r, kAssociatedTxRFMDevice, uint16_t(v[10]));
            put(r, kAssociatedTxAntennaPath, uint16_t(v[11]));
            put(r, kAntennaConfigType, uint32_t(0));
            put(r, kRxRSBCalAction, uint8_t(0));
            put(r, kRxIP2CalConfigBitMask, uint16_t(0));
            out.table->AddPath(r, 1);
        }
    }
    if (out.table != nullptr)
        out.table->BuildIndex(1);
    return out;
}

inline std::string RfConfigFixturePath(const std::string& name)
{
    return std::string(RFCAL_SOURCE_DIR) + "/testing/fixtures/rfconfig/" + name;
}

} // namespace test_support
