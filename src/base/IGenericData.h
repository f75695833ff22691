#pragma once
// One typed value behind a common interface: text conversion (through a key
// formatter when one is set), six comparisons and value copy in and out.
// CGenericData<T> (CGenericData.h) is the implementation.

#include <cstdint>
#include <string>
#include <typeinfo>

#include "base/ParamKey.h"

// The value of an integer or enumeration holder, for comparisons and reads
// between holders of different integer types (a 32-bit value with limits of
// another integer width).
struct IntegralValue {
    bool isSigned = true;
    int64_t s = 0;   // when isSigned
    uint64_t u = 0;  // otherwise
};

class IGenericData {
public:
    virtual ~IGenericData() = default;

    // A new heap holder with a copy of the value and the same formatter.
    virtual IGenericData* Clone() const = 0;
    // The value as text, through the formatter when one is set.
    virtual void ToString(std::string& out) const = 0;
    virtual bool IsLessThan(const IGenericData& other) const = 0;
    virtual bool IsGreaterThan(const IGenericData& other) const = 0;
    virtual bool IsLessOrEqual(const IGenericData& other) const = 0;
    virtual bool IsGreaterOrEqual(const IGenericData& other) const = 0;
    virtual bool IsNotEqual(const IGenericData& other) const = 0;
    virtual bool IsEqual(const IGenericData& other) const = 0;
    virtual void SetFormatter(KeyFormatter f) { formatter = f; }

    // The C++ type of the held value.
    virtual const std::type_info& StoredType() const = 0;
    // Integer and enumeration holders give their value; others answer false.
    virtual bool GetIntegral(IntegralValue&) const { return false; }
    // Integer and enumeration holders take a value that fits their type.
    virtual bool SetIntegral(const IntegralValue&) { return false; }

    std::string ToString() const {
        std::string s;
        ToString(s);
        return s;
    }

    // Typed access with a check of the held type; a holder of another type
    // throws CApplicationException (integers of another width are converted
    // when the value fits). Defined in CGenericData.h.
    template <class T>
    void GetValueAs(T& out) const;
    template <class T>
    void SetValueAs(const T& value);

    KeyFormatter formatter = nullptr;
};

// Throws the CApplicationException for a holder of another type than asked.
[[noreturn]] void ThrowGenericTypeMismatch(const std::type_info& stored, const std::type_info& asked,
                                           const std::string& what);
