#include "base/CGenericData.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace {
std::string TypeName(const std::type_info& t) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(t.name(), nullptr, nullptr, &status),
                                                std::free);
    return (status == 0 && name) ? std::string(name.get()) : std::string(t.name());
}
}  // namespace

void ThrowGenericTypeMismatch(const std::type_info& stored, const std::type_info& asked,
                              const std::string& what) {
    throw CApplicationException("GENERAL_EXCEPTION",
                                "Value of type " + TypeName(stored) + " " + what + " " + TypeName(asked));
}

namespace generic_data_detail {

bool CompareIntegral(const IntegralValue& a, const IntegralValue& b, Op op) {
    // Exact comparison across signedness.
    auto cmp = [&](auto x, auto y) {
        switch (op) {
            case Op::Less: return std::cmp_less(x, y);
            case Op::Greater: return std::cmp_greater(x, y);
            case Op::LessEq: return std::cmp_less_equal(x, y);
            case Op::GreaterEq: return std::cmp_greater_equal(x, y);
            case Op::NotEq: return std::cmp_not_equal(x, y);
            case Op::Eq: return std::cmp_equal(x, y);
        }
        return false;
    };
    if (a.isSigned && b.isSigned) return cmp(a.s, b.s);
    if (a.isSigned) return cmp(a.s, b.u);
    if (b.isSigned) return cmp(a.u, b.s);
    return cmp(a.u, b.u);
}

}  // namespace generic_data_detail
