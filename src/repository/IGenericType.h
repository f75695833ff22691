#pragma once
// One typed value behind an untyped interface, as kept by HeterogenousMap and
// the global repository. Every value carries its type tag: a read with
// another type than the stored one is refused instead of copying bytes.
#include <string>
#include <typeinfo>
#include <utility>

// Readable name of a stored type for error messages ("long", "double",
// "text", "EquipCommTL_Type", ...).
std::string GenericTypeDisplayName(const std::type_info& type);

class IGenericType {
public:
    virtual ~IGenericType() = default;
    // A new heap copy of the same concrete type; the caller owns it.
    virtual IGenericType* Clone() const = 0;
    // Copies the value at source into the object; false (nothing copied)
    // when source is not of the stored type.
    virtual bool SetValue(const void* source, const std::type_info& sourceType) = 0;
    // Copies the object's value to target; false (nothing copied) when target
    // is not of the stored type.
    virtual bool GetValue(void* target, const std::type_info& targetType) const = 0;
    virtual const std::type_info& StoredType() const = 0;

    template <class T>
    bool SetValue(const T& source) { return SetValue(&source, typeid(T)); }
    template <class T>
    bool GetValue(T& target) const { return GetValue(&target, typeid(T)); }
    template <class T>
    bool Holds() const { return StoredType() == typeid(T); }
};

template <class T>
class CGenericType : public IGenericType {
public:
    explicit CGenericType(T value) : value_(std::move(value)) {}

    IGenericType* Clone() const override { return new CGenericType<T>(value_); }

    bool SetValue(const void* source, const std::type_info& sourceType) override
    {
        if (sourceType != typeid(T))
            return false;
        value_ = *static_cast<const T*>(source);
        return true;
    }

    bool GetValue(void* target, const std::type_info& targetType) const override
    {
        if (targetType != typeid(T))
            return false;
        *static_cast<T*>(target) = value_;
        return true;
    }

    const std::type_info& StoredType() const override { return typeid(T); }

    const T& Value() const { return value_; }

    using IGenericType::GetValue;
    using IGenericType::SetValue;

private:
    T value_;
};
