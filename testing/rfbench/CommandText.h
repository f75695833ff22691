#pragma once
// Small readers of the command texts the emulated testers receive.
#include <string>
#include <vector>

namespace rfbench {

bool StartsWith(const std::string& text, const std::string& head);
// The numbers of a comma-separated list; anything that is not a number
// (unit suffixes, separators) is skipped.
std::vector<double> Numbers(const std::string& text);

} // namespace rfbench
