#pragma once
// Cleanup of texts read from instruments, the phone and command output.
#include <string>

// Removes the pattern until it no longer occurs (removals that create a new
// occurrence are removed too); an empty pattern leaves the text unchanged.
std::string RemoveAllOccurrences(const std::string& text, const std::string& pattern);

// The text up to and including its last double quote; empty without one.
std::string TrimAfterLastQuote(const std::string& text);

// The text up to and including its last line feed; empty without one.
std::string TrimAfterLastLineFeed(const std::string& text);
