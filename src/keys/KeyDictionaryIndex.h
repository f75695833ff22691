#pragma once
// Every constant of the shared key dictionary with its group, in declaration
// order; used to check the dictionary as a whole.

#include <cstddef>
#include <string>

#include "base/CTestID.h"
#include "base/ParamKey.h"

struct DictionaryEntry {
    enum Kind { kKey, kTestId, kText };
    const char* group;
    const char* identifier;  // qualified C++ name
    Kind kind;
    const ParamKey* key;
    const CTestID* testId;
    const std::string* text;
};

extern const DictionaryEntry kKeyDictionary[];
extern const size_t kKeyDictionarySize;
