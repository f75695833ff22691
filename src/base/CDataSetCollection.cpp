#include "base/CDataSetCollection.h"

// ---- CDataSetCollection ----

CDataSetCollection::CDataSetCollection(const CDataSetCollection& other) { Assign(other); }

template <>
RefPtr<CDataSetCollection> RefPtr<CDataSetCollection>::MakeNew() {
    return RefPtr<CDataSetCollection>(new CDataSetCollection());
}

void CDataSetCollection::Assign(const CDataSetCollection& other) {
    name_ = other.name_;
    if (&other == this) return;
    textPairs_ = other.textPairs_;
    dataSets_.clear();
    for (const auto& ds : other.dataSets_)
        dataSets_.push_back(ds ? RefPtr<IDataSet>(ds->Clone()) : RefPtr<IDataSet>());
}

CDataSetCollection CDataSetCollection::operator=(const CDataSetCollection& other) {
    Assign(other);
    return *this;
}

RefPtr<IDataSet> CDataSetCollection::Clear() {
    dataSets_.clear();
    return RefPtr<IDataSet>();
}

bool CDataSetCollection::EvaluateAllResults() {
    bool all = true;
    for (auto& ds : dataSets_)
        if (ds && !ds->EvaluateAllResults()) all = false;
    return all;
}

void CDataSetCollection::CheckAllParameterLimits() {
    for (auto& ds : dataSets_)
        if (ds) ds->CheckAllParameterLimits();
}

RefPtr<IDataSet> CDataSetCollection::First() {
    if (dataSets_.empty()) return RefPtr<IDataSet>();
    cursor_ = 0;
    return dataSets_[0];
}

RefPtr<IDataSet> CDataSetCollection::Next() {
    // The cursor does not grow past the end, so that IsAtEnd stays true.
    if (cursor_ < Size()) ++cursor_;
    if (cursor_ >= Size()) return RefPtr<IDataSet>();
    return dataSets_[static_cast<size_t>(cursor_)];
}

RefPtr<IDataSet> CDataSetCollection::Previous() {
    --cursor_;
    if (cursor_ < 0) return RefPtr<IDataSet>();
    return dataSets_[static_cast<size_t>(cursor_)];
}

RefPtr<IDataSet> CDataSetCollection::Last() const {
    if (dataSets_.empty()) return RefPtr<IDataSet>();
    return dataSets_.back();
}

// ---- NamedTextList ----

std::string NamedTextList::GetValue(const std::string& key) const {
    for (const auto& p : pairs_)
        if (p.first == key) return p.second;
    return std::string();
}

void NamedTextList::SetValue(const std::string& key, const std::string& value) {
    for (auto& p : pairs_) {
        if (p.first == key) {
            p.second = value;
            return;
        }
    }
    pairs_.emplace_back(key, value);
}

// ---- CDataSetCollectionList ----

CDataSetCollectionList::CDataSetCollectionList(const CDataSetCollectionList& other) { *this = other; }

CDataSetCollectionList& CDataSetCollectionList::operator=(const CDataSetCollectionList& other) {
    if (this == &other) return *this;
    collections_.clear();
    for (const auto& c : other.collections_)
        collections_.push_back(c ? RefPtr<CDataSetCollection>(c->Clone()) : RefPtr<CDataSetCollection>());
    cursor_ = collections_.end();
    return *this;
}

bool CDataSetCollectionList::EvaluateAllResults() {
    bool all = true;
    for (auto& c : collections_)
        if (c && !c->EvaluateAllResults()) all = false;
    return all;
}

void CDataSetCollectionList::CheckAllParameterLimits() {
    for (auto& c : collections_)
        if (c) c->CheckAllParameterLimits();
}

RefPtr<CDataSetCollection> CDataSetCollectionList::First() {
    cursor_ = collections_.begin();
    if (cursor_ == collections_.end()) return RefPtr<CDataSetCollection>();
    return *cursor_;
}

RefPtr<CDataSetCollection> CDataSetCollectionList::Next() {
    if (cursor_ == collections_.end())
        cursor_ = collections_.begin();
    else
        ++cursor_;
    if (cursor_ == collections_.end()) return RefPtr<CDataSetCollection>();
    return *cursor_;
}

RefPtr<CDataSetCollection> CDataSetCollectionList::Last() const {
    if (collections_.empty()) return RefPtr<CDataSetCollection>();
    return collections_.back();
}

RefPtr<CDataSetCollection> CDataSetCollectionList::FindByName(const std::string& name) const {
    RefPtr<CDataSetCollection> found;
    for (const auto& c : collections_)
        if (c && c->GetName() == name) found = c;
    return found;
}

void CDataSetCollectionList::Clear() {
    collections_.clear();
    cursor_ = collections_.end();
}
