#pragma once
// The debug-stream report of a result handler's log step: a title framed by
// two rules (a tab and 49 dashes), then label/value lines, each label and
// value left-aligned in 16 columns after a tab.
#include <string>

class RZCReportText {
public:
    explicit RZCReportText(const std::string& title);
    // "\t<label><value>\n" with both fields 16 wide (a longer label is kept whole).
    void Line(const std::string& label, const std::string& value);
    // Text as it stands.
    void Append(const std::string& text) { text_ += text; }
    const std::string& Text() const { return text_; }
    // Writes the report to the debug stream, without its last line feed.
    void Write() const;

private:
    std::string text_;
};
