#pragma once
// A record of the RF path information tables that answers questions about
// its columns by name: the column names, whether it has a column and the
// signed 32-bit value of a column.
#include <cstdint>
#include <string>
#include <vector>

class IIndexable {
public:
    virtual ~IIndexable() = default;
    // The record type's column names, "UniqueID" last.
    virtual const std::vector<std::string>& GetColumnNames() const = 0;
    // True exactly for the record type's own columns ("UniqueID" included).
    virtual bool HasColumn(const std::string& column) const = 0;
    // The value of a column; "UniqueID" gives the unique id, a column the
    // record lacks gives -1.
    virtual int32_t GetColumnValue(const std::string& column) const = 0;
};
