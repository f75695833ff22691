#pragma once
// The process-wide stores of the RF path information tables: one store per
// record type, holding per technology and per (band, sub-band) the records
// in the order they were stored with a column index over them. The RF path
// information node fills them; the self-calibration view of the RF paths
// copies one entry per band. Created on first use, never locked: they are
// filled and read on the thread that runs the tests.
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "keys/rfpath/RfPathRecords.h"

// Column name -> column value -> ascending record indices.
using RfPathColumnIndex = std::map<std::string, std::map<int32_t, std::vector<int32_t>>>;

// The records of one (technology, band, sub-band) with their column index.
template <class T>
struct DataRepositoryEntry {
    std::vector<T> records;
    RfPathColumnIndex index;

    // Appends a record and files its index under each of its columns.
    void Add(const T& record)
    {
        const int32_t at = static_cast<int32_t>(records.size());
        records.push_back(record);
        for (const std::string& column : record.GetColumnNames())
            index[column][record.GetColumnValue(column)].push_back(at);
    }
    // Rebuilds the column index from the records (after values changed).
    void Reindex()
    {
        index.clear();
        for (size_t i = 0; i < records.size(); ++i)
            for (const std::string& column : records[i].GetColumnNames())
                index[column][records[i].GetColumnValue(column)].push_back(static_cast<int32_t>(i));
    }
    void Clear()
    {
        records.clear();
        index.clear();
    }
};

class IDataRepository {
public:
    virtual ~IDataRepository() = default;
    // The record type's name ("Rfmpathrecord", "ConcurrentTune", ...).
    virtual const char* GetName() const = 0;
    // Empties every entry.
    virtual void ClearAll() = 0;
};

template <class T>
class DataRepositoryIndexed : public IDataRepository {
public:
    const char* GetName() const override { return T::Columns().typeName; }
    void ClearAll() override { entries_.clear(); }

    // The entry of (technology, band, sub-band); a missing one is created
    // empty.
    DataRepositoryEntry<T>& Entry(uint16_t technology, uint16_t band, uint16_t subBand)
    {
        return entries_[technology][std::make_pair(band, subBand)];
    }
    // Replaces the entry's records (and index) by the given ones.
    void Store(uint16_t technology, uint16_t band, uint16_t subBand, const std::vector<T>& records)
    {
        DataRepositoryEntry<T>& e = Entry(technology, band, subBand);
        e.Clear();
        for (const T& r : records)
            e.Add(r);
    }

    // The one process-wide store of the record type.
    static DataRepositoryIndexed<T>& Instance()
    {
        static DataRepositoryIndexed<T> instance;
        return instance;
    }

private:
    DataRepositoryIndexed() = default;
    // technology -> (band, sub-band), band compared first.
    std::map<uint16_t, std::map<std::pair<uint16_t, uint16_t>, DataRepositoryEntry<T>>> entries_;
};

// Record type name -> its store. Storing under a name replaces what was
// there.
std::map<std::string, IDataRepository*>& GetDataRepositoryRegistry();

// Registers the six stores under their record type names.
void RegisterRfPathDataRepositories();
