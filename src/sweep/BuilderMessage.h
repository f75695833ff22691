#pragma once
// Error entries and exception texts of the sequence builders: the pieces
// (texts and numbers) joined with nothing between them, e.g. the message,
// the values, " passed.", "Class::Method" and the statement number.
#include <sstream>
#include <string>

template <typename... Parts>
std::string BuilderMessage(const Parts&... parts)
{
    std::ostringstream out;
    ((out << parts), ...);
    return out.str();
}

// One text to the debug or the error stream of the UI manager, with a line
// feed unless asked otherwise.
void BuilderDebug(const std::string& text, bool lineEnd = true);
void BuilderErrorStream(const std::string& text);
