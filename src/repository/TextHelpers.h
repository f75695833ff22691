#pragma once
// Small stateless helpers on byte strings shared by the whole server: the key
// normal form used by the repository and the shared-memory store, splitting,
// first-line and control-character cleanup, integer lists and the folder of
// the running executable.
#include <string>
#include <vector>

// Removes tab, CR, LF, blank, form feed and vertical tab anywhere in the text
// and upper-cases a-z (bytes of 128 and above stay unchanged).
std::string StripWhitespaceToUpper(const std::string& text);

// Lower-cases A-Z only (the "C" locale conversion; other bytes unchanged).
std::string ToLowerAscii(std::string text);

// Removes bytes 1..31 except tab and line feed.
std::string StripControlChars(const std::string& text);

// The text before the first line feed (the whole text when there is none).
std::string GetFirstLine(const std::string& text);

// Tokens between delimiters; empty tokens are kept, an empty text gives none.
std::vector<std::string> SplitString(const std::string& text, char delimiter);

// As SplitString, a token ending at any byte of the delimiter list.
std::vector<std::string> SplitStringAtAny(const std::string& text, const std::string& delimiters);

// Reads each token as a strtol-style 32-bit integer; tokens without a number
// or out of range are skipped and make the result false.
bool ParseIntList(const std::string& text, char delimiter, std::vector<int>& values);

// Folder of the server's executable file, without the trailing separator.
std::string GetModuleFolder();
