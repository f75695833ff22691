#pragma once
// The value readers of the calibration parameter files. A value is the text
// of the first element of its name anywhere below the given element
// (document order). Scalar texts lose every blank, tab, CR, LF, FF and VT and
// are upper-cased before they are converted; numbers are read as C atol /
// atof read them (leading number, 0 without one) and kept in the field's
// low bits. An absent or empty value leaves the field as it was. A none
// element reads nothing.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/xml/XmlDocument.h"

using XmlElement = platform::xml::Element;

// The text of the first element of that name below the element; empty when
// there is none.
std::string GetXmlChildText(const XmlElement& element, const std::string& name);
// The attribute's text without blanks, upper-cased; empty when absent.
std::string GetXmlParamText(const XmlElement& element, const std::string& name);
// The attribute read as a decimal integer (leading number); the default when
// it is absent, empty or does not start with a number.
int32_t GetXmlAttrUShort(const XmlElement& element, const std::string& name, int32_t defaultValue);
// The first child element of that name; true when there is one.
bool FindDirectChildElement(XmlElement& out, const XmlElement& parent, const std::string& name);

// "TRUE" or "1" give 1, any other text 0.
void ReadXmlBoolParam(const XmlElement& element, const std::string& name, uint8_t& field);
void ReadXmlU8Param(const XmlElement& element, const std::string& name, uint8_t& field);
void ReadXmlU16Param(const XmlElement& element, const std::string& name, uint16_t& field);
void ReadXmlIntParam(const XmlElement& element, const std::string& name, int32_t& field);
void ReadXmlDoubleParam(const XmlElement& element, const std::string& name, double& field);
// A leading integer stored as a double ("2.5" gives 2.0).
void ReadXmlIntAsDouble(const XmlElement& element, const std::string& name, double& field);
// A decimal number truncated toward zero, low 16 bits.
void ReadXmlDecimalAsShort(const XmlElement& element, const std::string& name, int16_t& field);
// The text as written (no blanks removed, no case change).
void ReadXmlStringParam(const XmlElement& element, const std::string& name, std::string& text);

// Comma lists of decimal numbers (see CommaListParse.h); the flag empties
// the list first.
void ParseCommaListToIntVector(const std::string& text, std::vector<int32_t>& out, bool clear);
void ParseCommaListToLongVector(const std::string& text, std::vector<int32_t>& out, bool clear);
void ParseCommaListToUIntVector(const std::string& text, std::vector<uint32_t>& out, bool clear);
void ParseCommaListToULongVector(const std::string& text, std::vector<uint32_t>& out, bool clear);

// A list value: a non-empty text replaces the list, an empty one leaves it.
void ReadXmlIntListParam(const XmlElement& element, const std::string& name, std::vector<int32_t>& list);
void ReadXmlUIntListParam(const XmlElement& element, const std::string& name, std::vector<uint32_t>& list);
void ReadXmlShortListParam(const XmlElement& element, const std::string& name, std::vector<int16_t>& list);
void ReadXmlUShortListParam(const XmlElement& element, const std::string& name, std::vector<uint16_t>& list);
