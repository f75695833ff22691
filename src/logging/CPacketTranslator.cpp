#include "logging/CPacketTranslator.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace {

// The pieces of a text cut at every separator; empty pieces are kept.
std::vector<std::string> Cut(const std::string& text, char separator)
{
    std::vector<std::string> pieces;
    size_t start = 0;
    while (true) {
        size_t at = text.find(separator, start);
        if (at == std::string::npos) {
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

std::string WithoutBlanksUpper(const std::string& text)
{
    std::string out;
    for (char c : text)
        if (c != ' ')
            out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

} // namespace

CPacketTranslator::CPacketTranslator() : CPacketTranslator(',', ':') {}

CPacketTranslator::CPacketTranslator(char item, char pair) : itemSeparator(item), pairSeparator(pair) { InitTypes(); }

CPacketTranslator::~CPacketTranslator() = default;

void CPacketTranslator::InitTypes()
{
    const struct {
        const char* name;
        int size;
        bool isSigned;
    } table[] = {{"BYTE", 1, false},  {"WORD", 2, false},     {"DWORD", 4, false},   {"BOOLEAN", 1, false},
                 {"QWORD", 8, false}, {"SHORTINT", 2, true}, {"LONGINT", 4, true}};
    for (const auto& t : table) {
        m_sizes[t.name] = t.size;
        m_signed[t.name] = t.isSigned;
    }
}

unsigned char* CPacketTranslator::BuildPacket(const char* text, int* size)
{
    lastText = text ? text : "";
    types.clear();
    values.clear();
    for (const std::string& item : Cut(lastText, itemSeparator)) {
        size_t at = item.find(pairSeparator);
        std::string type = at == std::string::npos ? std::string() : item.substr(0, at);
        std::string value = at == std::string::npos ? item : item.substr(at + 1);
        types.push_back(WithoutBlanksUpper(type));
        values.push_back(WithoutBlanksUpper(value));
    }
    int total = 0;
    for (const std::string& type : types) {
        auto it = m_sizes.find(type);
        if (it == m_sizes.end()) {
            total = 0;
            break;
        }
        total += it->second;
    }
    if (size)
        *size = total;
    m_packet.clear();
    m_packetSize = total;
    if (total == 0)
        return nullptr;
    m_packet.assign(static_cast<size_t>(total), 0);
    size_t offset = 0;
    for (size_t i = 0; i < types.size(); ++i) {
        // strtoull: leading white space, optional sign ('-' gives the two's
        // complement), 0 without digits, all ones on overflow.
        unsigned long long number = std::strtoull(values[i].c_str(), nullptr, 10);
        int bytes = m_sizes[types[i]];
        for (int b = 0; b < bytes; ++b)
            m_packet[offset + static_cast<size_t>(b)] = static_cast<unsigned char>((number >> (8 * b)) & 0xFF);
        offset += static_cast<size_t>(bytes);
    }
    return m_packet.data();
}

void CPacketTranslator::ParsePacket(const char* format, const unsigned char* data, int dataSize,
                                    std::vector<std::pair<std::string, std::string>>& out)
{
    out.clear();
    std::string text = format ? format : "";
    if (text.empty())
        return;
    size_t available = (data && dataSize > 0) ? static_cast<size_t>(dataSize) : 0;
    size_t offset = 0;
    for (const std::string& item : Cut(text, itemSeparator)) {
        std::vector<std::string> parts = Cut(item, pairSeparator);
        if (parts.size() != 2)
            continue;
        auto it = m_sizes.find(parts[0]);
        if (it == m_sizes.end())
            continue;
        size_t bytes = static_cast<size_t>(it->second);
        if (offset + bytes > available)
            return;  // never read beyond the data
        uint64_t word = 0;
        for (size_t b = 0; b < bytes; ++b)
            word |= static_cast<uint64_t>(data[offset + b]) << (8 * b);
        std::string value;
        if (m_signed[parts[0]]) {
            // Sign-extend from the field's width.
            int shift = static_cast<int>(64 - 8 * bytes);
            value = std::to_string(static_cast<int64_t>(word << shift) >> shift);
        } else {
            value = std::to_string(word);
        }
        out.emplace_back(parts[1], value);
        offset += bytes;
    }
}
