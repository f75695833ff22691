#pragma once
// Lists of numbers given as one text: split at ";" when the text holds one,
// else at ","; every piece gives one element (a piece that does not read as
// a number repeats the element before it).
#include <cstdint>
#include <string>
#include <vector>

void ParseDelimitedListToUShortVector(const std::string& text, std::vector<uint16_t>& out, bool clearFirst = true);
