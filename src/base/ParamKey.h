#pragma once
// Key of a data-set value: the key text is the identity; label, units, log
// level, result code, display formatter and number base describe how the
// value is shown and judged.

#include <cstdint>
#include <cstring>
#include <string>

// Writes the display text of the value at `value` into `out`.
typedef void (*KeyFormatter)(const void* value, std::string& out);

// Readers of the value a key formatter is handed (unaligned-safe).
namespace key_formatter_detail {
inline bool ReadBool(const void* value) { return *static_cast<const unsigned char*>(value) != 0; }
inline int32_t ReadInt(const void* value) {
    int32_t v;
    std::memcpy(&v, value, sizeof v);
    return v;
}
}  // namespace key_formatter_detail

// Number base argument of the ParamKey constructor that sets `base`.
struct KeyBase {
    int32_t value;
};

struct ParamKey {
    std::string key;
    std::string label;
    std::string units;
    int32_t lp = 0;
    int32_t resultCode = 1;
    KeyFormatter formatter = nullptr;
    int32_t base = 10;

    ParamKey() = default;
    ParamKey(const std::string& name, KeyFormatter f = nullptr)
        : key(name), label(name), formatter(f) {}
    ParamKey(const char* name, KeyFormatter f = nullptr) : ParamKey(std::string(name), f) {}
    ParamKey(const std::string& name, int32_t logLevel, KeyFormatter f = nullptr)
        : key(name), label(name), lp(logLevel), formatter(f) {}
    ParamKey(const char* name, int32_t logLevel, KeyFormatter f = nullptr)
        : ParamKey(std::string(name), logLevel, f) {}
    ParamKey(const std::string& name, KeyBase numberBase, KeyFormatter f = nullptr)
        : key(name), label(name), formatter(f), base(numberBase.value) {}
    ParamKey(const char* name, KeyBase numberBase, KeyFormatter f = nullptr)
        : ParamKey(std::string(name), numberBase, f) {}
    ParamKey(const std::string& keyText, const std::string& labelText, const std::string& unitsText,
             KeyFormatter f = nullptr)
        : key(keyText), label(labelText), units(unitsText), formatter(f) {}
    ParamKey(const std::string& keyText, const std::string& labelText, KeyFormatter f = nullptr)
        : key(keyText), label(labelText), formatter(f) {}
    ParamKey(const char* keyText, const char* labelText, KeyFormatter f = nullptr)
        : key(keyText), label(labelText), formatter(f) {}
    ParamKey(const char* keyText, const char* labelText, const char* unitsText,
             KeyFormatter f = nullptr)
        : key(keyText), label(labelText), units(unitsText), formatter(f) {}
};

// Orders keys by key text alone (byte-wise, unsigned).
struct ParamKeyLess {
    bool operator()(const ParamKey& a, const ParamKey& b) const { return a.key < b.key; }
};

// Display formatters of the command, I/O and event-collection keys; each reads
// the value as a 32-bit signed integer.
void FormatCommandDestination(const void* value, std::string& out);
void FormatIoOperation(const void* value, std::string& out);
void FormatEventCollectionMode(const void* value, std::string& out);
