#pragma once
// A configuration owner that records what the readers hand it, in call order.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "repository/config/IConfigurationOwner.h"
#include "support/TempInstallRoot.h"

struct StoredItem {
    int32_t group;
    std::string key;
    // text, double, int, long (as int32_t in a tagged struct), bool, link type
    std::string kind;
    std::variant<std::string, double, int32_t, bool> value;
};

class RecordingOwner : public IConfigurationOwner {
public:
    void SetGroupString(int32_t g, const std::string& k, const std::string& v) override { Add(g, k, "text", v); }
    void SetGroupDouble(int32_t g, const std::string& k, double v) override { Add(g, k, "double", v); }
    void SetGroupInt(int32_t g, const std::string& k, int32_t v) override { Add(g, k, "int", v); }
    void SetGroupLong(int32_t g, const std::string& k, int32_t v) override { Add(g, k, "long", v); }
    void SetGroupBool(int32_t g, const std::string& k, bool v) override { Add(g, k, "bool", v); }
    void SetGroupLinkType(int32_t g, const std::string& k, EquipCommTL_Type v) override {
        Add(g, k, "linktype", static_cast<int32_t>(v));
    }
    void AppendEquipment(const EquipmentConfigItem& item) override { equipment.push_back(item); }
    void ReportError(const std::string& text) override { errors.push_back(text); }

    // The last value stored under the key, or nullptr.
    const StoredItem* Find(const std::string& key) const {
        for (auto it = items.rbegin(); it != items.rend(); ++it)
            if (it->key == key) return &*it;
        return nullptr;
    }
    std::vector<std::string> Keys() const {
        std::vector<std::string> k;
        for (const auto& i : items) k.push_back(i.key);
        return k;
    }

    std::vector<StoredItem> items;
    std::vector<EquipmentConfigItem> equipment;
    std::vector<std::string> errors;

private:
    template <class T>
    void Add(int32_t g, const std::string& k, const char* kind, T v) {
        items.push_back(StoredItem{g, k, kind, v});
    }
};

inline std::string FixturePath(const std::string& name) {
    return std::string(RFCAL_SOURCE_DIR) + "/testing/fixtures/config/" + name;
}

// A temporary installation root for the test's lifetime (RFCAL_ROOT).
struct TempInstallRoot : test_support::TempInstallRoot {
    TempInstallRoot() : test_support::TempInstallRoot("rfcal_cfg") {}
};

inline std::string ReadFileText(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}
