#pragma once
// How configured model names and command languages are compared with the
// constants of keys/config/TesterModels.h: lower-cased, byte for byte, no
// trimming; languages split at every comma.
#include <string>
#include <vector>

#include "keys/config/TesterModels.h"

// The text with A-Z lower-cased (other bytes unchanged).
std::string ToModelNameForm(const std::string& text);

// The language elements of an equipment entry's "language" text, lower-cased;
// an empty text gives no element, blanks stay.
std::vector<std::string> SplitCommandLanguages(const std::string& text);

// True when one element of the language text equals the value.
bool HasCommandLanguage(const std::string& languageText, const char* language);
