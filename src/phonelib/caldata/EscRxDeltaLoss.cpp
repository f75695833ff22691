#include "phonelib/caldata/EscRxDeltaLoss.h"

#include <cmath>
#include <map>

#include "phonelib/ftm/ESCSweepRecord.h"
#include "phonelib/ftm/TRUX_CalDataManager_Exception.h"

namespace detail_EscRxDeltaLoss {

// Tenths of dB truncated toward zero, kept as a 16-bit value.
int16_t Tenths(double deltaDb)
{
    const double t = std::trunc(deltaDb * 10.0);
    if (!(t >= -2147483648.0 && t <= 2147483647.0))
        throw new TRUX_CalDataManager_Exception("Delta loss out of range");
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<int64_t>(t) & 0xFFFF));
}

} // namespace detail_EscRxDeltaLoss

void ApplyEscRxDeltaLoss(uint32_t count, EscRecordArray* array, const uint16_t* devices, const double* deltas)
{
    std::map<uint16_t, int16_t> table;
    for (uint32_t i = 0; i < count; ++i)
        table[devices[i]] = detail_EscRxDeltaLoss::Tenths(deltas[i]);
    if (array->count > 0 && array->records == nullptr)
        throw new TRUX_CalDataManager_Exception("No ESC records");

    // Technologies first, so a refused run leaves every record as it was.
    for (uint16_t r = 0; r < array->count; ++r) {
        const ESCSweepRecord& rec = array->records[r];
        if (rec.U8(EscRec::kExpectResults) != 0 && rec.U8(EscRec::kTechnology) > 4)
            throw new TRUX_CalDataManager_Exception("Unsupported Tech");
    }
    for (uint16_t r = 0; r < array->count; ++r) {
        ESCSweepRecord& rec = array->records[r];
        if (rec.U8(EscRec::kExpectResults) == 0)
            continue;
        const uint8_t tech = rec.U8(EscRec::kTechnology);
        const bool subtract = tech == 3 || tech == 4;
        if (tech == 1 && rec.U16(EscRec::kRxAction) != 1)
            continue;
        const uint8_t deviceMask = rec.U8(EscRec::kRxMeasMask);
        for (unsigned d = 0; d < 8; ++d) {
            if ((deviceMask & (1u << d)) == 0)
                continue;
            const auto it = table.find(static_cast<uint16_t>(d));
            const int delta = it == table.end() ? 0 : it->second;
            const uint8_t actionMask = rec.U8(EscRec::RxMeasEntry(d));
            for (unsigned k = 0; k < 8; ++k) {
                if ((actionMask & (1u << k)) == 0)
                    continue;
                const size_t at = EscRec::RxOffset(d, k);
                const int value = rec.Get<int16_t>(at);
                const int adjusted = subtract ? value - delta : value + delta;
                rec.Set<uint16_t>(at, static_cast<uint16_t>(adjusted & 0xFFFF));
            }
        }
    }
}

extern "C" unsigned char DLIX_DEVUD_Apply_ESC_Rx_Delta_Loss(uint32_t count, EscRecordArray* records,
                                                             uint16_t* devices, double* deltas)
{
    if (records == nullptr || devices == nullptr || deltas == nullptr)
        return 0;
    ApplyEscRxDeltaLoss(count, records, devices, deltas);
    return 1;
}
