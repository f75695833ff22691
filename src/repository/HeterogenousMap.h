#pragma once
// Ordered map from key text to a shared typed value. Keys are compared byte
// for byte; only HasKey brings its argument into the key normal form.
#include "base/RefPtr.h"
#include "repository/IGenericType.h"

#include <map>
#include <string>

class HeterogenousMap {
public:
    using Container = std::map<std::string, RefPtr<IGenericType>>;

    // Stores a new value object under the key, replacing (and releasing) any
    // previous value of any type.
    template <class T>
    void Set(const std::string& key, const T& value)
    {
        map_[key] = RefPtr<IGenericType>(new CGenericType<T>(value));
    }

    // Copies the value stored under the exact key into target. Throws
    // CApplicationException "GENERAL_CONFIG_NO_GET" when the key is missing
    // (description: the key) or holds another type (description names the
    // key and both types).
    template <class T>
    void Get(const std::string& key, T& target) const
    {
        const IGenericType& value = Lookup(key);
        if (!value.GetValue(target))
            ThrowTypeMismatch(key, value.StoredType(), typeid(T));
    }

    // The value object under the exact key; a null pointer when missing.
    RefPtr<IGenericType> Find(const std::string& key) const;

    // True when the key, in key normal form, is present.
    bool HasKey(const std::string& key) const;

    void Erase(const std::string& key) { map_.erase(key); }
    void Clear() { map_.clear(); }
    std::size_t Size() const { return map_.size(); }

    Container::const_iterator begin() const { return map_.begin(); }
    Container::const_iterator end() const { return map_.end(); }

    // Throws the missing-key exception of Get.
    [[noreturn]] static void ThrowMissingKey(const std::string& key);
    // Throws the type-mismatch exception of Get.
    [[noreturn]] static void ThrowTypeMismatch(const std::string& key, const std::type_info& stored,
                                               const std::type_info& requested);

private:
    const IGenericType& Lookup(const std::string& key) const;

    Container map_;
};
