#pragma once
// Windows-1252 (the ANSI code page of the system's texts) <-> UTF-8, used only
// at the boundaries (JSON-RPC, XML files that declare UTF-8).
#include <string>
#include <string_view>

namespace platform {

// Every byte maps: 0x80-0x9F per the Windows-1252 table (0x80 -> U+20AC, ...),
// the five undefined bytes (0x81, 0x8D, 0x8F, 0x90, 0x9D) to the C1 code
// points U+0081 etc., so the round trip Utf8ToCp1252(Cp1252ToUtf8(x)) == x for
// every byte string x.
std::string Cp1252ToUtf8(std::string_view text);

// Characters with no Windows-1252 byte become '?', and so does each invalid
// UTF-8 sequence (a maximal invalid subpart counts once: overlong forms,
// surrogates, code points above U+10FFFF, stray continuation bytes, truncated
// sequences). C1 code points other than the five above become '?' too.
std::string Utf8ToCp1252(std::string_view text);

// True when `text` is well-formed UTF-8.
bool IsValidUtf8(std::string_view text);

} // namespace platform
