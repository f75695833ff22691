#pragma once
// Placeholder identifiers for units under test, and two output operators used
// when values are written into log lines.
#include <cstddef>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

// Fills outputIds[0 .. count-1] with "UUTID<n>_<process id>_<thread id>_<ms>"
// (n from 1; ms from the steady millisecond clock, taken once), each cut to
// fit bufferSize characters with its terminating zero. inputIds, text1 and
// text2 are not used. Returns true (also for count <= 0).
bool GenerateUUTIds(const char* const* inputIds, char** outputIds, int count, const char* text1, const char* text2,
                    size_t bufferSize = 512);

// For value types without a text form.
template <class T>
std::ostream& WriteStreamingNotSupported(std::ostream& stream, const T&)
{
    return stream << "Streaming not supported";
}

// Sequences of such values: element by element, separated by one blank.
template <class T>
std::ostream& WriteStreamingNotSupported(std::ostream& stream, const std::vector<T>& values)
{
    for (size_t i = 0; i < values.size(); ++i) {
        if (i)
            stream << ' ';
        WriteStreamingNotSupported(stream, values[i]);
    }
    return stream;
}

// "first:second", no blanks.
std::ostream& WriteNameValuePair(std::ostream& stream, const std::pair<std::string, std::string>& pair);
