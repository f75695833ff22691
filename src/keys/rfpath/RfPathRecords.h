#pragma once
// The six record types of the RF path information tables. Each holds one
// signed 32-bit value per column of its type (columns named by the RF path
// record keys) and its unique id.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "keys/rfpath/IIndexable.h"

// The column set of one record type: its names in column order, "UniqueID"
// last.
struct RfPathRecordColumns {
    const char* typeName;
    std::vector<std::string> names;
    // Position of the column, or -1 when the type lacks it.
    int32_t Find(const std::string& column) const;
};

class RfPathIndexedRecord : public IIndexable {
public:
    const std::vector<std::string>& GetColumnNames() const override { return columns_->names; }
    bool HasColumn(const std::string& column) const override { return columns_->Find(column) >= 0; }
    int32_t GetColumnValue(const std::string& column) const override;

    // Sets a column's value ("UniqueID" sets the unique id); false for a
    // column the record lacks.
    bool SetColumnValue(const std::string& column, int32_t value);
    int32_t UniqueID() const { return uniqueId_; }
    // Value of the column at its position in the column set (UniqueID not
    // included); callers take positions from the type's Columns().
    int32_t At(size_t position) const { return values_[position]; }

protected:
    explicit RfPathIndexedRecord(const RfPathRecordColumns& columns);

private:
    const RfPathRecordColumns* columns_;
    std::vector<int32_t> values_;
    int32_t uniqueId_ = 0;
};

// RF path record: "Path ID", "Signal Path", "RFM Device", "Antenna Path",
// "PLL Id", "Antenna Number", "Antenna Config Type", "Transceiver Type"
// (0 receive, 1 transmit), "Tx Rx Calibration Action".
class Rfmpathrecord : public RfPathIndexedRecord {
public:
    Rfmpathrecord() : RfPathIndexedRecord(Columns()) {}
    static const RfPathRecordColumns& Columns();
};

// Concurrent tune record: "Path ID", "Concurrent Tune Path ID",
// "Concurrent Tune Transceiver Type"; the record order is the tune order.
class ConcurrentTune : public RfPathIndexedRecord {
public:
    ConcurrentTune() : RfPathIndexedRecord(Columns()) {}
    static const RfPathRecordColumns& Columns();
};

// One record per path: "Path ID", "Tx Rx Calibration Action". Setting a
// value is limited to those two columns.
class TxRxCalibrationAction : public RfPathIndexedRecord {
public:
    TxRxCalibrationAction() : RfPathIndexedRecord(Columns()) {}
    static const RfPathRecordColumns& Columns();
    bool SetValue(const std::string& column, int32_t value);
};

// NDR state of a path: "Path ID", "NDR State", "Start Frequency KHz",
// "Stop Frequency KHz", "Tx Rx Calibration Action".
class NDRStateInfo : public RfPathIndexedRecord {
public:
    NDRStateInfo() : RfPathIndexedRecord(Columns()) {}
    static const RfPathRecordColumns& Columns();
};

// One calibration bandwidth of an NDR state: "Path ID", "NDR State",
// "Calibration BW".
class NDRStateCalBW : public RfPathIndexedRecord {
public:
    NDRStateCalBW() : RfPathIndexedRecord(Columns()) {}
    static const RfPathRecordColumns& Columns();
};

// IDC calibration path record: "Path ID", "IDC Path Type", "Valid BW Count",
// "BW bitmask", "XFMR BW Count", "XFMR BW Bitmask".
class RfmpathIdcRecord : public RfPathIndexedRecord {
public:
    RfmpathIdcRecord() : RfPathIndexedRecord(Columns()) {}
    static const RfPathRecordColumns& Columns();
};
