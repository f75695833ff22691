#pragma once
// RF path tables as the RF path information node leaves them, stored into
// the process-wide record stores for one (technology, band, sub-band).
// Rows are given column by column in the record type's column order
// (UniqueID last is filled with the row number).
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "keys/rfpath/DataRepositoryIndexed.h"

namespace rfpath_fixture {

template <class T>
std::vector<T> Rows(std::initializer_list<std::initializer_list<int32_t>> rows)
{
    std::vector<T> out;
    int32_t id = 0;
    for (const auto& row : rows) {
        T r;
        size_t c = 0;
        for (int32_t v : row)
            r.SetColumnValue(T::Columns().names[c++], v);
        r.SetColumnValue("UniqueID", id++);
        out.push_back(r);
    }
    return out;
}

template <class T>
void Store(uint16_t technology, uint16_t band, uint16_t subBand, const std::vector<T>& rows)
{
    DataRepositoryIndexed<T>::Instance().Store(technology, band, subBand, rows);
}

// Path records: Path ID, Signal Path, RFM Device, Antenna Path, PLL Id,
// Antenna Number, Antenna Config Type, Transceiver Type, Tx Rx Calibration
// Action. Every path gets its calibration-action record with that action.
inline void StorePaths(uint16_t technology, uint16_t band, uint16_t subBand,
                       std::initializer_list<std::initializer_list<int32_t>> paths)
{
    const std::vector<Rfmpathrecord> records = Rows<Rfmpathrecord>(paths);
    std::vector<TxRxCalibrationAction> actions;
    for (const Rfmpathrecord& p : records) {
        TxRxCalibrationAction a;
        a.SetValue("Path ID", p.GetColumnValue("Path ID"));
        a.SetValue("Tx Rx Calibration Action", p.GetColumnValue("Tx Rx Calibration Action"));
        a.SetColumnValue("UniqueID", p.UniqueID());
        actions.push_back(a);
    }
    Store(technology, band, subBand, records);
    Store(technology, band, subBand, actions);
}

// Tune-order records: Path ID, Concurrent Tune Path ID, type (0 receive
// order, 1 transmit order).
inline void StoreTuneOrder(uint16_t technology, uint16_t band, uint16_t subBand,
                           std::initializer_list<std::initializer_list<int32_t>> rows)
{
    Store(technology, band, subBand, Rows<ConcurrentTune>(rows));
}

// The band of the self-calibration tests: LTE (10) band 3 sub-band 0 with two
// transmit paths (Path IDs 100, 101) and four receive paths (200 to 203).
// Transmit 100 tunes the four receive paths, transmit 101 the last two;
// receive 200 and 202 tune their pair with transmit 100 and 101.
inline void StoreTwoTxFourRxBand(uint16_t technology = 10, uint16_t band = 3, uint16_t subBand = 0)
{
    StorePaths(technology, band, subBand,
               {{100, 0x12345, 1, 0, 0, 0, 0, 1, 1},
                {101, 0x10, 2, 1, 1, 1, 0, 1, 2},
                {200, 0x20, 3, 0, 0, 0, 0, 0, 1},
                {201, 0x21, 3, 1, 0, 1, 0, 0, 1},
                {202, 0x22, 4, 2, 0, 2, 0, 0, 1},
                {203, 0x23, 4, 3, 0, 3, 0, 0, 2}});
    StoreTuneOrder(technology, band, subBand,
                   {{100, 200, 0},
                    {100, 201, 0},
                    {100, 202, 0},
                    {100, 203, 0},
                    {101, 202, 0},
                    {101, 203, 0},
                    {200, 200, 0},
                    {200, 201, 0},
                    {200, 100, 1},
                    {201, 200, 0},
                    {201, 201, 0},
                    {201, 100, 1},
                    {202, 202, 0},
                    {202, 203, 0},
                    {202, 101, 1},
                    {203, 202, 0},
                    {203, 203, 0},
                    {203, 101, 1}});
    // NDR states: Path ID, NDR State, start kHz, stop kHz, action.
    Store(technology, band, subBand,
          Rows<NDRStateInfo>({{200, 0, 1805000, 1880000, 1}, {200, 1, 1710000, 1785000, 2}, {201, 0, 1805000, 1880000, 1}}));
    // NDR bandwidths: Path ID, NDR State, Calibration BW.
    Store(technology, band, subBand, Rows<NDRStateCalBW>({{200, 0, 5}, {200, 0, 10}, {200, 1, 20}, {201, 0, 40}, {200, 0, 20}}));
    // IDC paths: Path ID, IDC Path Type, Valid BW Count, BW bitmask, XFMR BW
    // Count, XFMR BW Bitmask.
    Store(technology, band, subBand,
          Rows<RfmpathIdcRecord>({{200, 1, 2, 3, 0, 0}, {202, 3, 1, 4, 0, 0}, {100, 0, 1, 1, 0, 0}, {203, 3, 1, 4, 0, 0}}));
}

}  // namespace rfpath_fixture
