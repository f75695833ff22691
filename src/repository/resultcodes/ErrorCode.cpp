#include "repository/resultcodes/ErrorCode.h"

#include "base/CApplicationException.h"
#include "base/ExceptionNames.h"

ErrorCodeNumberIndex& GetErrorCodeNumberIndex() {
    static ErrorCodeNumberIndex index;
    return index;
}

ErrorCodeDescriptionIndex& GetErrorCodeDescriptionIndex() {
    static ErrorCodeDescriptionIndex index;
    return index;
}

namespace {
constexpr const char* kSourceFile = "ErrorCodes\\ErrorCode";
}

ErrorCode::ErrorCode(int32_t number) {
    const auto& index = GetErrorCodeNumberIndex();
    auto it = index.find(number);
    if (it == index.end()) {
        throw CApplicationException(ExceptionNames::GENERAL_EXCEPTION,
                                    "Invalid Error Code Generation. [" + std::to_string(number) + "]",
                                    kSourceFile, 31, "");
    }
    record_ = it->second;
}

ErrorCode::ErrorCode(const std::string& text) {
    const auto& index = GetErrorCodeDescriptionIndex();
    auto it = index.find(text);
    if (it == index.end()) {
        throw CApplicationException(ExceptionNames::GENERAL_EXCEPTION,
                                    "Invalid Error Code Generation. [" + text + "]", kSourceFile, 48, "");
    }
    record_ = it->second;
}

ErrorCode::~ErrorCode() = default;

uint8_t ErrorCode::GetFlag() const { return record_.severity; }
std::string ErrorCode::GetDefaultText() const { return record_.name; }
std::string ErrorCode::GetDescription() const { return record_.description; }
std::string ErrorCode::GetCode() const { return record_.code; }
std::string ErrorCode::GetContext() const { return record_.context; }
