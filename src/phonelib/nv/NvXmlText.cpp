#include "phonelib/nv/NvXmlText.h"

#include <cctype>
#include <cstring>
#include <sstream>
#include <zlib.h>

namespace detail_NvXmlText {

bool IsHexDigit(char c)
{
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return 0;
}

template <typename T>
bool StreamNumber(const std::string& text, T& value)
{
    if (text == "TRUE" || text == "true") {
        value = 1;
        return true;
    }
    if (text == "FALSE" || text == "false") {
        value = 0;
        return true;
    }
    std::istringstream in(text);
    long long wide = 0;
    if (!(in >> wide))
        return true;
    value = static_cast<T>(wide);
    return true;
}

template <typename T>
bool ChildNumber(const platform::xml::Element& node, const std::string& path, T& value)
{
    if (!node)
        return false;
    std::string text;
    if (!NvXml_GetChildText(node, path, text)) {
        value = 0;
        return false;
    }
    T parsed = 0;
    StreamNumber(text, parsed);
    value = parsed;
    return true;
}

} // namespace detail_NvXmlText

std::string NvText_BytesToHex(const uint8_t* bytes, size_t count)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(count * 3);
    for (size_t i = 0; i < count; ++i) {
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 0x0F];
        text += ' ';
    }
    return text;
}

bool NvText_BytesToHex(const std::vector<uint8_t>& bytes, std::string& text)
{
    text = NvText_BytesToHex(bytes.data(), bytes.size());
    return true;
}

bool NvText_HexToBytes(const std::string& text, std::vector<uint8_t>& bytes)
{
    using detail_NvXmlText::IsHexDigit;
    bytes.clear();
    if (text.size() < 2)
        return true;
    size_t i = 0;
    while (i + 1 < text.size()) {
        const char c = text[i];
        if (c == ' ' || c == 'x' || c == 'X' || (c == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X'))) {
            ++i;
            continue;
        }
        if (IsHexDigit(c) && IsHexDigit(text[i + 1])) {
            bytes.push_back(static_cast<uint8_t>(detail_NvXmlText::HexValue(c) * 16 + detail_NvXmlText::HexValue(text[i + 1])));
            i += 2;
            continue;
        }
        ++i;
    }
    return true;
}

uint8_t NvText_ParseHexByte(const std::string& text, size_t& position)
{
    if (position >= text.size())
        throw NvTextError("Expected raw byte data are missing.");
    if (text.size() == 1)
        return static_cast<uint8_t>(detail_NvXmlText::HexValue(text[0]));
    if (position + 1 >= text.size() || !detail_NvXmlText::IsHexDigit(text[position]) ||
        !detail_NvXmlText::IsHexDigit(text[position + 1]))
        throw NvTextError("The raw data includes NON hex characters. The raw data must be 00 - FF (case insensitive).");
    const uint8_t value =
        static_cast<uint8_t>(detail_NvXmlText::HexValue(text[position]) * 16 + detail_NvXmlText::HexValue(text[position + 1]));
    position += 3;
    return value;
}

uint8_t NvText_FirstHexByte(const std::string& text)
{
    size_t position = 0;
    return NvText_ParseHexByte(text, position);
}

bool NvText_HexBytesToText(const std::string& text, size_t count, std::string& out)
{
    size_t position = 0;
    for (size_t i = 0; i < count; ++i) {
        const uint8_t byte = NvText_ParseHexByte(text, position);
        if (byte == 0)
            break;
        out += static_cast<char>(byte);
        if (out.size() > 300)
            break;
    }
    return true;
}

std::string NvText_ToLower(const std::string& text)
{
    std::string lower = text;
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

bool NvText_ToInt(const std::string& text, int32_t& value)
{
    return detail_NvXmlText::StreamNumber(text, value);
}

bool NvText_ToUInt16(const std::string& text, uint16_t& value)
{
    return detail_NvXmlText::StreamNumber(text, value);
}

bool NvText_ToUInt32(const std::string& text, uint32_t& value)
{
    return detail_NvXmlText::StreamNumber(text, value);
}

std::string NvText_FromUnsigned(uint64_t value)
{
    return std::to_string(value);
}

std::vector<platform::xml::Element> NvXml_SelectNodes(const platform::xml::Element& node, const std::string& path)
{
    if (!node)
        return {};
    try {
        return node.Select(path);
    } catch (const platform::xml::XmlError&) {
        return {};
    }
}

platform::xml::Element NvXml_SelectSingleNode(const platform::xml::Element& node, const std::string& path)
{
    if (!node)
        return {};
    try {
        return node.SelectFirst(path);
    } catch (const platform::xml::XmlError&) {
        return {};
    }
}

bool NvXml_GetAttributeText(const platform::xml::Element& node, const std::string& name, std::string& text)
{
    if (!node || !node.HasAttribute(name)) {
        text.clear();
        return false;
    }
    text = node.Attribute(name);
    return true;
}

bool NvXml_GetChildText(const platform::xml::Element& node, const std::string& path, std::string& text)
{
    const platform::xml::Element target = path.empty() ? node : NvXml_SelectSingleNode(node, path);
    if (!target)
        return false;
    text = target.Text();
    return true;
}

bool NvXml_GetChildUInt16(const platform::xml::Element& node, const std::string& path, uint16_t& value)
{
    return detail_NvXmlText::ChildNumber(node, path, value);
}

bool NvXml_GetChildUInt32(const platform::xml::Element& node, const std::string& path, uint32_t& value)
{
    return detail_NvXmlText::ChildNumber(node, path, value);
}

bool NvXml_GetChildInt(const platform::xml::Element& node, const std::string& path, int32_t& value)
{
    return detail_NvXmlText::ChildNumber(node, path, value);
}

platform::xml::Element NvXml_AppendTextElement(platform::xml::Element& parent, const std::string& name,
                                               const std::string& text)
{
    platform::xml::Element element = parent.AppendChild(name);
    element.SetText(text);
    return element;
}

bool NVTree_IsBasicTypeName(const std::string& name)
{
    for (const char* basic : {"uint8", "uint16", "uint32", "uint64", "int8", "int16", "int32", "int64"})
        if (name == basic)
            return true;
    return false;
}

uint16_t NVTree_DataTypeFromName(const std::string& name)
{
    if (name.size() < 3 || name.size() > 6)
        return 0xFFFF;
    const auto width = [&](size_t at, uint16_t base) -> uint16_t {
        if (at < name.size() && name[at] == '8')
            return base;
        if (at + 1 < name.size()) {
            const std::string two = name.substr(at, 2);
            if (two == "16")
                return static_cast<uint16_t>(base + 1);
            if (two == "32")
                return static_cast<uint16_t>(base + 2);
            if (two == "64")
                return static_cast<uint16_t>(base + 3);
        }
        return 0xFFFF;
    };
    if (name.compare(0, 4, "uint") == 0)
        return width(4, 0);
    if (name.compare(0, 3, "int") == 0)
        return width(3, 4);
    return 0xFFFF;
}

std::string NVTree_DataTypeName(uint32_t code)
{
    static const char* const names[] = {"uint8", "uint16", "uint32", "uint64", "int8", "int16", "int32", "int64"};
    return code < 8 ? names[code] : "";
}

uint32_t NVTree_DataTypeSize(uint32_t code)
{
    static const uint32_t sizes[] = {1, 2, 4, 8, 1, 2, 4, 8};
    return code < 8 ? sizes[code] : 0;
}

int NvZip_Decompress(std::vector<uint8_t>& out, const uint8_t* data, size_t size)
{
    out.assign(3000000, 0);
    uLongf length = out.size();
    const int result = uncompress(out.data(), &length, data, static_cast<uLong>(size));
    if (result == Z_OK)
        out.resize(length);
    return result;
}

int NvZip_Compress(std::vector<uint8_t>& out, const std::vector<uint8_t>& bytes)
{
    out.assign(compressBound(static_cast<uLong>(bytes.size())), 0);
    uLongf length = out.size();
    const int result = compress(out.data(), &length, bytes.data(), static_cast<uLong>(bytes.size()));
    if (result == Z_OK)
        out.resize(length);
    else
        out.clear();
    return result;
}
