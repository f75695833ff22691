#pragma once
// Prints the data manager's intermediate data to the text log as a table: a
// title line, a line of column names and one line per row. Everything it
// prints depends on the text log's NV-manager component switch.
#include <cstdint>
#include <string>
#include <vector>

#include "phonelib/caldata/TRUX_NamedVector.h"

class DataLogFileHandler;

class TRUX_CalDataTableLog {
public:
    enum ColumnType : int32_t { kDouble = 0, kInt = 1, kUnsigned = 2 };

    TRUX_CalDataTableLog();

    // A null handler is ignored.
    void SetLogHandler(DataLogFileHandler* log);
    // Columns are not owned; a null column is ignored.
    void AddColumn(const TRUX_NamedDoubleVector* column);
    void AddColumn(const TRUX_NamedIntVector* column, ColumnType type = kInt);
    void Clear();
    // Length of the shortest column; 9999999 without columns.
    int32_t GetRowCount() const;
    void LogText(const std::string& text, uint32_t category) const;
    void LogTable(const std::string& title) const;

private:
    bool Enabled() const;

    struct Column {
        const TRUX_NamedDoubleVector* doubles = nullptr;
        const TRUX_NamedIntVector* ints = nullptr;
    };
    std::vector<Column> m_columns;
    TRUX_NamedIntVector m_types;
    DataLogFileHandler* m_log = nullptr;
};
