#pragma once
// A named, ordered group of data sets with a walking cursor and free text
// pairs; shared through RefPtr<CDataSetCollection>.

#include <cstdint>
#include <list>
#include <string>
#include <utility>
#include <vector>

#include "base/IDataSet.h"
#include "base/RefPtr.h"

class CDataSetCollection {
public:
    using TextPairs = std::list<std::pair<std::string, std::string>>;

    CDataSetCollection() = default;
    CDataSetCollection(const CDataSetCollection& other);
    virtual ~CDataSetCollection() = default;

    // Removes every data set; returns an empty data-set reference.
    virtual RefPtr<IDataSet> Clear();
    // Copies name, text pairs and clones of the data sets; the cursor stays.
    virtual CDataSetCollection operator=(const CDataSetCollection& other);
    // The six comparisons compare the names only.
    virtual bool operator<(const CDataSetCollection& o) const { return name_ < o.name_; }
    virtual bool operator>(const CDataSetCollection& o) const { return o.name_ < name_; }
    virtual bool operator<=(const CDataSetCollection& o) const { return !(o.name_ < name_); }
    virtual bool operator>=(const CDataSetCollection& o) const { return !(name_ < o.name_); }
    virtual bool operator!=(const CDataSetCollection& o) const { return name_ != o.name_; }
    virtual bool operator==(const CDataSetCollection& o) const { return name_ == o.name_; }
    // The index must be below Size().
    virtual RefPtr<IDataSet>& operator[](int32_t index) { return dataSets_[static_cast<size_t>(index)]; }
    // Evaluates every data set (no early stop); true when all pass.
    virtual bool EvaluateAllResults();
    virtual void CheckAllParameterLimits();
    virtual void Add(RefPtr<IDataSet> dataSet) { dataSets_.push_back(dataSet); }
    virtual bool IsEmpty() const { return dataSets_.empty(); }
    virtual RefPtr<IDataSet> First();
    virtual RefPtr<IDataSet> Next();
    virtual RefPtr<IDataSet> Previous();
    virtual RefPtr<IDataSet> Last() const;
    virtual bool IsAtEnd() const { return cursor_ == static_cast<int32_t>(dataSets_.size()); }
    virtual int32_t Size() const { return static_cast<int32_t>(dataSets_.size()); }
    virtual void SetName(const std::string& name) { name_ = name; }
    virtual std::string GetName() const { return name_; }
    virtual void AddTextPair(const std::string& first, const std::string& second) {
        textPairs_.emplace_back(first, second);
    }
    virtual TextPairs GetTextPairs() const { return textPairs_; }

    // A new heap copy (cursor 0); the caller owns it.
    CDataSetCollection* Clone() const { return new CDataSetCollection(*this); }

private:
    void Assign(const CDataSetCollection& other);

    std::vector<RefPtr<IDataSet>> dataSets_;
    int32_t cursor_ = 0;
    TextPairs textPairs_;
    std::string name_;
};

template <>
RefPtr<CDataSetCollection> RefPtr<CDataSetCollection>::MakeNew();

// A named list of (key, value) text pairs, used for elements with attributes.
class NamedTextList {
public:
    explicit NamedTextList(const std::string& name = std::string()) : name_(name) {}
    void SetName(const std::string& name) { name_ = name; }
    const std::string& GetName() const { return name_; }
    size_t Size() const { return pairs_.size(); }
    std::string GetKey(size_t index) const { return index < pairs_.size() ? pairs_[index].first : std::string(); }
    std::string GetValue(const std::string& key) const;
    void SetValue(const std::string& key, const std::string& value);
    void Clear() {
        pairs_.clear();
        name_.clear();
    }

private:
    std::string name_;
    std::vector<std::pair<std::string, std::string>> pairs_;
};

// The list of data-set collections that a test node hands to its algorithm,
// with a cursor.
class CDataSetCollectionList {
public:
    CDataSetCollectionList() = default;
    CDataSetCollectionList(const CDataSetCollectionList& other);
    CDataSetCollectionList& operator=(const CDataSetCollectionList& other);
    virtual ~CDataSetCollectionList() = default;

    // Evaluates every collection (no early stop); the AND of their answers.
    virtual bool EvaluateAllResults();
    virtual void CheckAllParameterLimits();
    virtual void Add(RefPtr<CDataSetCollection> collection) { collections_.push_back(collection); }
    virtual bool IsEmpty() const { return collections_.empty(); }
    virtual RefPtr<CDataSetCollection> First();
    virtual RefPtr<CDataSetCollection> Next();
    virtual RefPtr<CDataSetCollection> Last() const;
    // The last collection of that exact name; null when none.
    virtual RefPtr<CDataSetCollection> FindByName(const std::string& name) const;
    virtual bool IsAtEnd() const { return cursor_ == collections_.end(); }
    virtual void Clear();

    const std::list<RefPtr<CDataSetCollection>>& Collections() const { return collections_; }

private:
    std::list<RefPtr<CDataSetCollection>> collections_;
    std::list<RefPtr<CDataSetCollection>>::iterator cursor_ = collections_.end();
};
