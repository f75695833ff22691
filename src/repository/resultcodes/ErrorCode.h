#pragma once
// One result code as a value, and the two process-wide indexes through which
// codes are found by number and by description.

#include <cstdint>
#include <map>
#include <string>

// One result code: a row of the result-code table or a code derived from one
// at run time (then with a non-empty context).
struct ErrorCodeRecord {
    int32_t number = 0;
    std::string name;
    uint8_t severity = 0;
    std::string description;
    std::string code;
    std::string context;
};

using ErrorCodeNumberIndex = std::map<int32_t, ErrorCodeRecord>;
using ErrorCodeDescriptionIndex = std::map<std::string, ErrorCodeRecord>;

// The process-wide indexes (empty until the first ErrorCodeManager loads the
// table; they only grow afterwards).
ErrorCodeNumberIndex& GetErrorCodeNumberIndex();
ErrorCodeDescriptionIndex& GetErrorCodeDescriptionIndex();

class ErrorCode {
public:
    // Copies the record filed under the number; throws CApplicationException
    // "Invalid Error Code Generation. [<number>]" when there is none.
    explicit ErrorCode(int32_t number);
    // Copies the record filed under the text (exact, case-sensitive); throws
    // "Invalid Error Code Generation. [<text>]" when there is none.
    explicit ErrorCode(const std::string& text);
    explicit ErrorCode(const char* text) : ErrorCode(std::string(text)) {}
    ErrorCode(const ErrorCode&) = default;
    ErrorCode& operator=(const ErrorCode&) = default;
    virtual ~ErrorCode();

    virtual uint8_t GetFlag() const;               // severity
    virtual std::string GetDefaultText() const;    // name
    virtual std::string GetDescription() const;
    virtual std::string GetCode() const;           // four-character code
    virtual std::string GetContext() const;

private:
    ErrorCodeRecord record_;
};
