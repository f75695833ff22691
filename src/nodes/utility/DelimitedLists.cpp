#include "nodes/utility/DelimitedLists.h"

#include <sstream>

#include "repository/TextHelpers.h"

void ParseDelimitedListToUShortVector(const std::string& text, std::vector<uint16_t>& out, bool clearFirst)
{
    if (clearFirst)
        out.clear();
    const char delimiter = text.find(';') != std::string::npos ? ';' : ',';
    unsigned short value = 0;
    std::istringstream in;
    for (const std::string& piece : SplitString(text, delimiter)) {
        in.clear();
        in.str(piece);
        unsigned short read = 0;
        if (in >> read)
            value = read;
        out.push_back(value);
    }
}
