#pragma once
// CGenericData<T>: the typed holder of IGenericData.
//
// Text forms without a formatter: bool as the digit 1 or 0, integers in
// decimal, characters as one character, floating values in general notation
// with 6 significant digits (Windows exponent form), texts as they are,
// enumerations as their 32-bit code, vectors as their elements' texts joined
// by one blank, parameter records as "Streaming not supported".

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <ostream>
#include <sstream>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/CApplicationException.h"
#include "base/IGenericData.h"
#include "platform/WinFormat.h"

namespace generic_data_detail {

template <class T>
struct IsVector : std::false_type {};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {};

// Parameter records compare themselves through these operations (which refuse).
template <class T>
concept RecordComparable = requires(const T& a, const T& b) {
    { a.IsLessThan(b) };
    { a.IsGreaterThan(b) };
    { a.IsLessOrEqual(b) };
    { a.IsGreaterOrEqual(b) };
    { a.IsNotEqual(b) };
    { a.IsEqual(b) };
};

template <class T>
concept Streamable = requires(std::ostream& os, const T& v) {
    { os << v };
};

template <class T>
concept LessComparable = requires(const T& a, const T& b) {
    { a < b } -> std::convertible_to<bool>;
    { a == b } -> std::convertible_to<bool>;
};

// Integer and enumeration types (characters and bool excepted) convert
// between holders of different widths.
template <class T>
constexpr bool kIsIntegral =
    (std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char> &&
     !std::is_same_v<T, wchar_t> && !std::is_same_v<T, char8_t> && !std::is_same_v<T, char16_t> &&
     !std::is_same_v<T, char32_t>) ||
    std::is_enum_v<T>;

template <class T>
void AppendText(std::string& out, const T& v) {
    if constexpr (std::is_same_v<T, bool>) {
        out += v ? "1" : "0";
    } else if constexpr (std::is_same_v<T, char> || std::is_same_v<T, unsigned char> ||
                         std::is_same_v<T, signed char>) {
        out += static_cast<char>(v);
    } else if constexpr (std::is_enum_v<T>) {
        out += std::to_string(static_cast<int32_t>(v));
    } else if constexpr (std::is_integral_v<T>) {
        out += std::to_string(v);
    } else if constexpr (std::is_floating_point_v<T>) {
        out += platform::WinFormat("%g", static_cast<double>(v));
    } else if constexpr (std::is_same_v<T, char*> || std::is_same_v<T, const char*>) {
        if (v) out += v;
    } else if constexpr (std::is_same_v<T, std::string>) {
        out += v;
    } else if constexpr (IsVector<T>::value) {
        bool first = true;
        for (const auto& e : v) {
            if (!first) out += ' ';
            first = false;
            AppendText(out, e);
        }
    } else if constexpr (RecordComparable<T> || !Streamable<T>) {
        out += "Streaming not supported";
    } else {
        std::ostringstream os;
        os << v;
        out += os.str();
    }
}

enum class Op { Less, Greater, LessEq, GreaterEq, NotEq, Eq };

template <class A, class B>
bool ApplyOrdered(const A& a, const B& b, Op op) {
    switch (op) {
        case Op::Less: return a < b;
        case Op::Greater: return a > b;
        case Op::LessEq: return a <= b;
        case Op::GreaterEq: return a >= b;
        case Op::NotEq: return a != b;
        case Op::Eq: return a == b;
    }
    return false;
}

// Element-wise "less" and "equal" used for vectors.
template <class T>
bool ElemLess(const T& a, const T& b);
template <class T>
bool ElemEqual(const T& a, const T& b);

template <class T>
bool CompareValues(const T& a, const T& b, Op op) {
    if constexpr (std::is_same_v<T, char*> || std::is_same_v<T, const char*>) {
        return ApplyOrdered(reinterpret_cast<uintptr_t>(a), reinterpret_cast<uintptr_t>(b), op);
    } else if constexpr (std::is_enum_v<T>) {
        return ApplyOrdered(static_cast<int32_t>(a), static_cast<int32_t>(b), op);
    } else if constexpr (std::is_arithmetic_v<T> || std::is_same_v<T, std::string>) {
        return ApplyOrdered(a, b, op);
    } else if constexpr (IsVector<T>::value) {
        using E = typename T::value_type;
        const bool equal = a.size() == b.size() &&
                           std::equal(a.begin(), a.end(), b.begin(), ElemEqual<E>);
        const bool less = !equal && std::lexicographical_compare(a.begin(), a.end(), b.begin(),
                                                                 b.end(), ElemLess<E>);
        switch (op) {
            case Op::Less: return less;
            case Op::Greater: return !less && !equal;
            case Op::LessEq: return less || equal;
            case Op::GreaterEq: return !less;
            case Op::NotEq: return !equal;
            case Op::Eq: return equal;
        }
        return false;
    } else if constexpr (RecordComparable<T>) {
        switch (op) {
            case Op::Less: return a.IsLessThan(b);
            case Op::Greater: return a.IsGreaterThan(b);
            case Op::LessEq: return a.IsLessOrEqual(b);
            case Op::GreaterEq: return a.IsGreaterOrEqual(b);
            case Op::NotEq: return a.IsNotEqual(b);
            case Op::Eq: return a.IsEqual(b);
        }
        return false;
    } else if constexpr (LessComparable<T>) {
        return ApplyOrdered(a, b, op);
    } else {
        throw CApplicationException("GENERAL_EXCEPTION", "Comparison not supported for this value type");
    }
}

template <class T>
bool ElemLess(const T& a, const T& b) {
    return CompareValues(a, b, Op::Less);
}
template <class T>
bool ElemEqual(const T& a, const T& b) {
    return CompareValues(a, b, Op::Eq);
}

bool CompareIntegral(const IntegralValue& a, const IntegralValue& b, Op op);

template <class T>
IntegralValue ToIntegral(const T& v) {
    IntegralValue r;
    if constexpr (std::is_enum_v<T>) {
        r.isSigned = true;
        r.s = static_cast<int32_t>(v);
    } else if constexpr (std::is_signed_v<T>) {
        r.isSigned = true;
        r.s = static_cast<int64_t>(v);
    } else {
        r.isSigned = false;
        r.u = static_cast<uint64_t>(v);
    }
    return r;
}

template <class T>
bool FromIntegral(const IntegralValue& v, T& out) {
    if constexpr (std::is_enum_v<T>) {
        if (v.isSigned ? !std::in_range<int32_t>(v.s) : !std::in_range<int32_t>(v.u)) return false;
        out = static_cast<T>(v.isSigned ? static_cast<int32_t>(v.s) : static_cast<int32_t>(v.u));
        return true;
    } else {
        if (v.isSigned) {
            if (!std::in_range<T>(v.s)) return false;
            out = static_cast<T>(v.s);
        } else {
            if (!std::in_range<T>(v.u)) return false;
            out = static_cast<T>(v.u);
        }
        return true;
    }
}

}  // namespace generic_data_detail

template <class T>
class CGenericData : public IGenericData {
public:
    CGenericData() : value() {}
    explicit CGenericData(const T& v) : value(v) {}

    IGenericData* Clone() const override {
        auto* copy = new CGenericData<T>(value);
        copy->SetFormatter(formatter);
        return copy;
    }

    using IGenericData::ToString;
    void ToString(std::string& out) const override {
        out.clear();
        if (formatter) {
            formatter(&value, out);
            return;
        }
        generic_data_detail::AppendText(out, value);
    }

    bool IsLessThan(const IGenericData& o) const override { return Compare(o, generic_data_detail::Op::Less); }
    bool IsGreaterThan(const IGenericData& o) const override { return Compare(o, generic_data_detail::Op::Greater); }
    bool IsLessOrEqual(const IGenericData& o) const override { return Compare(o, generic_data_detail::Op::LessEq); }
    bool IsGreaterOrEqual(const IGenericData& o) const override { return Compare(o, generic_data_detail::Op::GreaterEq); }
    bool IsNotEqual(const IGenericData& o) const override { return Compare(o, generic_data_detail::Op::NotEq); }
    bool IsEqual(const IGenericData& o) const override { return Compare(o, generic_data_detail::Op::Eq); }

    virtual void SetValue(const T& v) { value = v; }
    virtual void GetValue(T& out) const { out = value; }

    const std::type_info& StoredType() const override { return typeid(T); }

    bool GetIntegral(IntegralValue& v) const override {
        if constexpr (generic_data_detail::kIsIntegral<T>) {
            v = generic_data_detail::ToIntegral(value);
            return true;
        } else {
            (void)v;
            return false;
        }
    }

    bool SetIntegral(const IntegralValue& v) override {
        if constexpr (generic_data_detail::kIsIntegral<T>) {
            return generic_data_detail::FromIntegral(v, value);
        } else {
            (void)v;
            return false;
        }
    }

    T value;

private:
    bool Compare(const IGenericData& other, generic_data_detail::Op op) const {
        if (const auto* same = dynamic_cast<const CGenericData<T>*>(&other)) {
            return generic_data_detail::CompareValues(value, same->value, op);
        }
        if constexpr (generic_data_detail::kIsIntegral<T>) {
            IntegralValue mine = generic_data_detail::ToIntegral(value);
            IntegralValue theirs;
            if (other.GetIntegral(theirs)) return generic_data_detail::CompareIntegral(mine, theirs, op);
        }
        ThrowGenericTypeMismatch(typeid(T), other.StoredType(), "compared with");
    }
};

template <class T>
void IGenericData::GetValueAs(T& out) const {
    if (const auto* same = dynamic_cast<const CGenericData<T>*>(this)) {
        same->GetValue(out);
        return;
    }
    if constexpr (generic_data_detail::kIsIntegral<T>) {
        IntegralValue v;
        if (GetIntegral(v) && generic_data_detail::FromIntegral(v, out)) return;
    }
    ThrowGenericTypeMismatch(StoredType(), typeid(T), "read as");
}

template <class T>
void IGenericData::SetValueAs(const T& v) {
    if (auto* same = dynamic_cast<CGenericData<T>*>(this)) {
        same->SetValue(v);
        return;
    }
    if constexpr (generic_data_detail::kIsIntegral<T>) {
        if (SetIntegral(generic_data_detail::ToIntegral(v))) return;
    }
    ThrowGenericTypeMismatch(StoredType(), typeid(T), "written as");
}
