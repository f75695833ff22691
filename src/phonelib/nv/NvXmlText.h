#pragma once
// Small helpers of the NV file code: hexadecimal byte text, number texts
// that accept TRUE and FALSE, child-element access by path, the NV tree
// member type names, and zlib buffer wrappers.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/xml/XmlDocument.h"

// Raised by the hexadecimal byte readers with the message text alone.
class NvTextError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Each byte as two upper-case digits and a blank ("01 AB ").
bool NvText_BytesToHex(const std::vector<uint8_t>& bytes, std::string& text);
std::string NvText_BytesToHex(const uint8_t* bytes, size_t count);
// The bytes of the text's digit pairs; blanks, "x" and the "0" of "0x" are
// skipped, any other character separates. Always true.
bool NvText_HexToBytes(const std::string& text, std::vector<uint8_t>& bytes);
// The byte whose two digits start at position; position moves on by 3.
uint8_t NvText_ParseHexByte(const std::string& text, size_t& position);
uint8_t NvText_FirstHexByte(const std::string& text);
// Appends up to count characters made of the text's bytes; stops before a
// 0 byte and once the output holds more than 300 characters.
bool NvText_HexBytesToText(const std::string& text, size_t count, std::string& out);
std::string NvText_ToLower(const std::string& text);

// "TRUE"/"true" 1, "FALSE"/"false" 0, else a decimal number read like
// formatted stream input (leading blanks, stops at the first other
// character). The output is left alone when no number can be read.
bool NvText_ToInt(const std::string& text, int32_t& value);
bool NvText_ToUInt16(const std::string& text, uint16_t& value);
bool NvText_ToUInt32(const std::string& text, uint32_t& value);
std::string NvText_FromUnsigned(uint64_t value);

// Elements the XPath selects below the node; empty on any error.
std::vector<platform::xml::Element> NvXml_SelectNodes(const platform::xml::Element& node, const std::string& path);
platform::xml::Element NvXml_SelectSingleNode(const platform::xml::Element& node, const std::string& path);
bool NvXml_GetAttributeText(const platform::xml::Element& node, const std::string& name, std::string& text);
// Text of the first element the path selects (the node itself for an empty
// path); false, text untouched, when there is none.
bool NvXml_GetChildText(const platform::xml::Element& node, const std::string& path, std::string& text);
// The child's text converted; 0 and false when the path selects nothing,
// false and the output untouched when the node is missing.
bool NvXml_GetChildUInt16(const platform::xml::Element& node, const std::string& path, uint16_t& value);
bool NvXml_GetChildUInt32(const platform::xml::Element& node, const std::string& path, uint32_t& value);
bool NvXml_GetChildInt(const platform::xml::Element& node, const std::string& path, int32_t& value);
platform::xml::Element NvXml_AppendTextElement(platform::xml::Element& parent, const std::string& name,
                                               const std::string& text);

// NV tree member types: uint8 0, uint16 1, uint32 2, uint64 3, int8 4,
// int16 5, int32 6, int64 7.
bool NVTree_IsBasicTypeName(const std::string& name);
uint16_t NVTree_DataTypeFromName(const std::string& name);
std::string NVTree_DataTypeName(uint32_t code);
uint32_t NVTree_DataTypeSize(uint32_t code);

// zlib one-shot helpers; the result is zlib's code.
int NvZip_Decompress(std::vector<uint8_t>& out, const uint8_t* data, size_t size);
int NvZip_Compress(std::vector<uint8_t>& out, const std::vector<uint8_t>& bytes);
