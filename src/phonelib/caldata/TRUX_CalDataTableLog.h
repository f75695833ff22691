#pragma once
// Prints working columns of the calibration data manager to the handle's
// text log as a table: a title line, a header of column names and one line
// per row (as many rows as the shortest column has). Lines go out only while
// the log's calibration NV manager component (index 2) is on.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "phonelib/caldata/TRUX_NamedVector.h"

class DataLogFileHandler;

class TRUX_CalDataTableLog {
public:
    // Column types: 0 doubles, 1 int32, 2 uint32.
    enum ColumnType : int32_t { kDouble = 0, kInt = 1, kUnsigned = 2 };

    TRUX_CalDataTableLog() = default;

    // A null handler is ignored.
    void SetLogHandler(DataLogFileHandler* log);
    // Null columns are ignored; the columns are not owned.
    void AddColumn(const TRUX_NamedDoubleVector* column);
    void AddColumn(const TRUX_NamedIntVector* column, ColumnType type = kInt);
    void Clear();
    // The shortest column's length; 9,999,999 without columns.
    int32_t GetRowCount() const;
    void LogText(const std::string& text, uint32_t category) const;
    void LogTable(const std::string& title) const;

private:
    using Column = std::variant<const TRUX_NamedDoubleVector*, const TRUX_NamedIntVector*>;
    std::vector<Column> m_columns;
    TRUX_NamedVector<int32_t> m_types;
    DataLogFileHandler* m_log = nullptr;
};
