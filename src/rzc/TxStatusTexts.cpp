#include "rzc/TxStatusTexts.h"

std::string GetXptStatusText(uint8_t code)
{
    for (const CodeText& entry : kXptStatusTexts)
        if (entry.code == code)
            return entry.text;
    return std::string();
}

std::string GetMLineStatusText(uint32_t mask)
{
    if (mask == 0)
        return "Success";
    std::string text;
    for (const CodeText& entry : kMLineStatusTexts)
        if ((mask >> entry.code) & 1u)
            text += entry.text;
    return text;
}
