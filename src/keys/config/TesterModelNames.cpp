#include "keys/config/TesterModelNames.h"

std::string ToModelNameForm(const std::string& text) {
    std::string out = text;
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

std::vector<std::string> SplitCommandLanguages(const std::string& text) {
    std::vector<std::string> out;
    if (text.empty()) return out;
    const std::string lower = ToModelNameForm(text);
    size_t pos = 0;
    for (;;) {
        size_t comma = lower.find(',', pos);
        if (comma == std::string::npos) {
            out.push_back(lower.substr(pos));
            return out;
        }
        out.push_back(lower.substr(pos, comma - pos));
        pos = comma + 1;
    }
}

bool HasCommandLanguage(const std::string& languageText, const char* language) {
    for (const std::string& element : SplitCommandLanguages(languageText)) {
        if (element == language) return true;
    }
    return false;
}
