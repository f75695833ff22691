#include "phonelib/nvtool/NVItemCollectionItem.h"

#include "phonelib/nvtool/CNVTree.h"
#include "phonelib/nvtool/NvEfsItem.h"

namespace detail_NVItemCollectionItem {

void MakeUint8Array(NVItem& item, int32_t size)
{
    item.SetValueSource(NVItem::kValueSourceTyped);
    item.AddTypeCodes(nvtypecode::kUint8, size);
    item.AddTypeNames("uint8", size);
    item.AddMemberNames("UNKNOWN", size);
}

}  // namespace detail_NVItemCollectionItem

NVItemCollectionItem::NVItemCollectionItem(uint8_t subscription) : slots_(kIdCount), subscription_(subscription)
{
}

NVItemCollectionItem::~NVItemCollectionItem() = default;

bool NVItemCollectionItem::AddItem(std::unique_ptr<NVItem> item)
{
    if (!item)
        return false;
    const NVItemKind kind = item->GetKind();
    if (kind != NVItemKind_Numbered && kind != NVItemKind_Tree) {
        // Only NvEfsItem carries a kind other than numbered and tree.
        const auto* efs = dynamic_cast<const NvEfsItem*>(item.get());
        const std::string key = efs != nullptr ? efs->GetFilePath() : std::string();
        std::unique_ptr<NVItem>& place = efsItems_[key];
        const bool replaced = place != nullptr;
        place = std::move(item);
        return !replaced;
    }
    const uint16_t id = item->GetID();
    if (presence_.test(id)) {
        const bool replaced = slots_[id] != nullptr;
        slots_[id] = std::move(item);
        return !replaced;
    }
    presence_.set(id);
    slots_[id] = std::move(item);
    ids_.push_back(id);
    return true;
}

NVItem* NVItemCollectionItem::GetItem(uint16_t id) const
{
    return presence_.test(id) ? slots_[id].get() : nullptr;
}

int32_t NVItemCollectionItem::GetIDAt(int32_t i) const
{
    if (i < 0 || static_cast<size_t>(i) >= ids_.size())
        return -1;
    return ids_[static_cast<size_t>(i)];
}

NVItem* NVItemCollectionItem::GetEfsItem(const std::string& path) const
{
    const auto found = efsItems_.find(path);
    return found != efsItems_.end() ? found->second.get() : nullptr;
}

std::vector<std::string> NVItemCollectionItem::GetEfsFilePaths() const
{
    std::vector<std::string> paths;
    paths.reserve(efsItems_.size());
    for (const auto& entry : efsItems_)
        paths.push_back(entry.first);
    return paths;
}

bool NVItemCollectionItem::EnsureItem(uint16_t id, int32_t size)
{
    if (presence_.test(id) || size <= 0)
        return false;
    std::unique_ptr<NVItem> item = IsRfnvTreeID(id) ? std::make_unique<CNVTree>(id) : std::make_unique<NVItem>(id);
    item->SetSubscriptionID(subscription_);
    detail_NVItemCollectionItem::MakeUint8Array(*item, size);
    AddItem(std::move(item));
    return true;
}

bool NVItemCollectionItem::EnsureEfsItem(const std::string& path, int32_t size)
{
    if (efsItems_.count(path) != 0 || size == 0 || !IsValidEfsFilePath(path))
        return false;
    auto item = std::make_unique<NvEfsItem>(path);
    item->SetName(path);
    detail_NVItemCollectionItem::MakeUint8Array(*item, size);
    AddItem(std::move(item));
    return true;
}

bool NVItemCollectionItem::AddEfsItem(const std::string& path)
{
    if (efsItems_.count(path) != 0 || !IsValidEfsFilePath(path))
        return false;
    auto item = std::make_unique<NvEfsItem>(path);
    item->SetName(path);
    item->SetValueSource(NVItem::kValueSourceRaw);
    AddItem(std::move(item));
    return true;
}

bool NVItemCollectionItem::SetItemValueFromText(uint16_t id, int32_t mode, int32_t radix, const std::string& text,
                                                int index, const NVTool_Manager& manager)
{
    NVItem* item = GetItem(id);
    if (item == nullptr)
        return false;
    if (item->IsVariantType())
        return item->SetVariantValueFromText(mode, radix, text, index, manager);
    return item->SetValueFromText(mode, radix, text, index, false);
}

bool NVItemCollectionItem::SetItemValueFromByteStream(uint16_t id, const uint8_t* data, uint32_t length, int index,
                                                      const NVTool_Manager& manager)
{
    NVItem* item = GetItem(id);
    if (item == nullptr)
        return false;
    if (item->IsVariantType())
        return item->SetVariantValueFromByteStream(data, length, index, true, manager);
    return item->SetValueFromByteStream(data, length, index, true);
}

bool NVItemCollectionItem::PassesFilter(const NVItem* /*item*/, int /*filter*/) const
{
    return true;
}

void NVItemCollectionItem::ClearAllValues()
{
    for (int32_t id : ids_) {
        NVItem* item = slots_[static_cast<size_t>(id)].get();
        if (item != nullptr && item->HasValue(0))
            item->ClearValue(0);
    }
    for (auto& entry : efsItems_)
        if (entry.second)
            entry.second->ClearValue(0);
}

void NVItemCollectionItem::CountItemsWithValue(int32_t& count) const
{
    count = 0;
    for (int32_t id : ids_) {
        const NVItem* item = slots_[static_cast<size_t>(id)].get();
        if (item != nullptr && item->HasValue(0))
            ++count;
    }
}

void NVItemCollectionItem::Clear()
{
    for (int32_t id : ids_)
        slots_[static_cast<size_t>(id)].reset();
    presence_.reset();
    ids_.clear();
    ClearEfsItems();
}

void NVItemCollectionItem::ClearEfsItems()
{
    efsItems_.clear();
}
