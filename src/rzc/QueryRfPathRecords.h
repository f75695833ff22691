#pragma once
// The RF path records of a band as the result handlers match them, read
// from the process-wide RF path record store.
#include <cstdint>
#include <vector>

struct RfPathRecordView {
    int64_t signalPath = 0;
    int64_t rfmDevice = 0;
    int64_t antennaPath = 0;
    int64_t pllId = 0;
    int64_t antennaNumber = 0;
};

// The band's RF path records in stored order; empty when there are none.
std::vector<RfPathRecordView> QueryRfPathRecords(int32_t technology, int32_t band, uint8_t subBand);
