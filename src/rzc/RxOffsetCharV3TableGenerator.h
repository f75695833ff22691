#pragma once
// Writes Rx characterization measurements into an XML file: under the root
// "DEVud_Data" one "RxCharBandData" per technology, band and sub-band, below
// it one "RxCharPathData" per path, one "RxCharChannelData" per channel and
// one "RxCharResultData" per LNA state with its AGC offset. An existing file
// is updated in place; other bands' data stay as they are.
#include <cstdint>
#include <map>
#include <string>
#include <tuple>

class RxOffsetCharV3TableGenerator {
public:
    struct Path {
        int rfmDevice = 0;
        int signalPath = 0;
        int antennaPath = 0;
        bool operator<(const Path& o) const
        {
            return std::tie(rfmDevice, signalPath, antennaPath) < std::tie(o.rfmDevice, o.signalPath, o.antennaPath);
        }
    };
    struct BandKey {
        int technology = 0;
        int band = 0;
        int subBand = 0;
    };
    // Path -> channel -> LNA state -> AGC offset.
    using Measurements = std::map<Path, std::map<int, std::map<int, int>>>;

    // The process-wide instance, made on first use.
    static RxOffsetCharV3TableGenerator& Instance();

    // Loads the file (a new document when it is absent), adds or replaces the
    // band's measurements and saves it. A file that cannot be read or saved
    // is reported on the error stream and false returned; an unreadable file
    // is left as it is.
    bool WriteMeasurements(const std::string& path, const BandKey& key, const Measurements& measurements);
};
