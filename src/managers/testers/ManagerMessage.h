#pragma once
// The message buffer of a tester common manager: every error or warning text
// is composed afresh in it (emptied first), numbers in general notation with
// six significant digits as the run-time library writes them ("1e+009").
#include <cstdint>
#include <string>

class ManagerMessage {
public:
    // Empties the buffer; returns it for composing.
    ManagerMessage& Begin();
    ManagerMessage& operator<<(const std::string& text);
    ManagerMessage& operator<<(const char* text);
    ManagerMessage& operator<<(char c);
    ManagerMessage& operator<<(int value);
    ManagerMessage& operator<<(unsigned value);
    ManagerMessage& operator<<(long value);
    ManagerMessage& operator<<(double value);

    const std::string& Text() const { return text_; }
    // Throws the text as "GENERAL_EXCEPTION" without a source location.
    [[noreturn]] void Throw() const;

private:
    std::string text_;
};
