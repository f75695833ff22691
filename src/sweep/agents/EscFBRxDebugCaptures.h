#pragma once
// The phone's FBRx debug sample captures, fetched and written as a text file
// in the "Debug" folder of the installation's temporary folder.
#include <cstdint>
#include <string>
#include <vector>

// Fetches the captures of the current phone into the buffer (resized to the
// capture buffer's size); true on success, CApplicationException otherwise.
bool ESC_FetchFBRxDebugCaptures(std::vector<uint8_t>& buffer);
// Fetches the captures and writes "<Debug folder>\<baseName>.txt" (replacing
// an older file). A base name that would leave the Debug folder (a path
// separator or "..") is refused like a file that cannot be opened.
void ESC_SaveFBRxDebugCaptures(std::string baseName);
