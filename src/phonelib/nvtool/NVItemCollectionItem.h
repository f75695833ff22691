#pragma once
// The NV items of one SIM subscription: numbered and NV tree items by NV id,
// EFS items by path. Owns every item it holds.
#include <bitset>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "phonelib/nvtool/NVItem.h"

class NVTool_Manager;

class NVItemCollectionItem {
public:
    static constexpr size_t kIdCount = 65536;

    explicit NVItemCollectionItem(uint8_t subscription);
    virtual ~NVItemCollectionItem();
    NVItemCollectionItem(const NVItemCollectionItem&) = delete;
    NVItemCollectionItem& operator=(const NVItemCollectionItem&) = delete;

    // True when the item took a new place, false when it replaced one.
    bool AddItem(std::unique_ptr<NVItem> item);
    bool HasItem(uint16_t id) const { return presence_.test(id); }
    NVItem* GetItem(uint16_t id) const;
    int32_t GetItemCount() const { return static_cast<int32_t>(ids_.size()); }
    // Entry i of the ids in order of first addition; -1 past the end.
    int32_t GetIDAt(int32_t i) const;
    NVItem* GetEfsItem(const std::string& path) const;
    std::vector<std::string> GetEfsFilePaths() const;

    // Generic uint8-array definitions for values without one.
    bool EnsureItem(uint16_t id, int32_t size);
    bool EnsureEfsItem(const std::string& path, int32_t size);
    // A raw EFS item whose value is the whole file.
    bool AddEfsItem(const std::string& path);

    // Routes a value to the item of the id: variant items take the variant
    // setters. Byte streams count as compressed for compressed items.
    bool SetItemValueFromText(uint16_t id, int32_t mode, int32_t radix, const std::string& text, int index,
                              const NVTool_Manager& manager);
    bool SetItemValueFromByteStream(uint16_t id, const uint8_t* data, uint32_t length, int index,
                                    const NVTool_Manager& manager);

    bool PassesFilter(const NVItem* item, int filter) const;
    void ClearAllValues();
    void CountItemsWithValue(int32_t& count) const;
    void Clear();
    void ClearEfsItems();

    uint8_t GetSubscriptionID() const { return subscription_; }

private:
    std::vector<std::unique_ptr<NVItem>> slots_;
    std::map<std::string, std::unique_ptr<NVItem>> efsItems_;
    std::bitset<kIdCount> presence_;
    std::vector<int32_t> ids_;
    uint8_t subscription_;
};
