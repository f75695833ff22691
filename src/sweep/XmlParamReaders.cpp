#include "sweep/XmlParamReaders.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

#include "repository/TextHelpers.h"
#include "sweep/CommaListParse.h"
#include "sweep/Sweep.h"

namespace detail_XmlParamReaders {

// The normalised scalar text of a value (empty: leave the field).
std::string ScalarText(const XmlElement& element, const std::string& name)
{
    return StripWhitespaceToUpper(GetXmlChildText(element, name));
}

} // namespace detail_XmlParamReaders

std::string GetXmlChildText(const XmlElement& element, const std::string& name)
{
    if (!element)
        return {};
    XmlElement found = element.FirstDescendant(name);
    return found ? found.Text() : std::string();
}

std::string GetXmlParamText(const XmlElement& element, const std::string& name)
{
    if (!element)
        return {};
    return StripWhitespaceToUpper(element.Attribute(name));
}

int32_t GetXmlAttrUShort(const XmlElement& element, const std::string& name, int32_t defaultValue)
{
    const std::string text = GetXmlParamText(element, name);
    if (text.empty())
        return defaultValue;
    std::istringstream in(text);
    int32_t value = 0;
    if (!(in >> value))
        return defaultValue;
    return value;
}

bool FindDirectChildElement(XmlElement& out, const XmlElement& parent, const std::string& name)
{
    out = parent ? parent.FirstChild(name) : XmlElement();
    return bool(out);
}

void ReadXmlBoolParam(const XmlElement& element, const std::string& name, uint8_t& field)
{
    const std::string t = detail_XmlParamReaders::ScalarText(element, name);
    if (!t.empty())
        field = (t == "TRUE" || t == "1") ? 1 : 0;
}

void ReadXmlU8Param(const XmlElement& element, const std::string& name, uint8_t& field)
{
    const std::string t = detail_XmlParamReaders::ScalarText(element, name);
    if (!t.empty())
        field = static_cast<uint8_t>(std::atol(t.c_str()));
}

void ReadXmlU16Param(const XmlElement& element, const std::string& name, uint16_t& field)
{
    const std::string t = detail_XmlParamReaders::ScalarText(element, name);
    if (!t.empty())
        field = static_cast<uint16_t>(std::atol(t.c_str()));
}

void ReadXmlIntParam(const XmlElement& element, const std::string& name, int32_t& field)
{
    const std::string t = detail_XmlParamReaders::ScalarText(element, name);
    if (!t.empty())
        field = static_cast<int32_t>(std::atol(t.c_str()));
}

void ReadXmlDoubleParam(const XmlElement& element, const std::string& name, double& field)
{
    const std::string t = detail_XmlParamReaders::ScalarText(element, name);
    if (!t.empty())
        field = std::atof(t.c_str());
}

void ReadXmlIntAsDouble(const XmlElement& element, const std::string& name, double& field)
{
    const std::string t = detail_XmlParamReaders::ScalarText(element, name);
    if (!t.empty())
        field = static_cast<double>(static_cast<int32_t>(std::atol(t.c_str())));
}

void ReadXmlDecimalAsShort(const XmlElement& element, const std::string& name, int16_t& field)
{
    const std::string t = detail_XmlParamReaders::ScalarText(element, name);
    if (t.empty())
        return;
    const double v = std::trunc(std::atof(t.c_str()));
    // Out-of-range values keep their low 16 bits, as an integer store would.
    const long long whole = std::isfinite(v) && std::fabs(v) < 9.0e18 ? static_cast<long long>(v) : 0;
    field = static_cast<int16_t>(static_cast<uint16_t>(static_cast<unsigned long long>(whole) & 0xFFFFu));
}

void ReadXmlStringParam(const XmlElement& element, const std::string& name, std::string& text)
{
    const std::string t = GetXmlChildText(element, name);
    if (!t.empty())
        text = t;
}

void ParseCommaListToIntVector(const std::string& text, std::vector<int32_t>& out, bool clear)
{
    CommaListParse::Append(text, out, clear, "signed 32-bit", "ParseCommaListToIntVector");
}

void ParseCommaListToLongVector(const std::string& text, std::vector<int32_t>& out, bool clear)
{
    CommaListParse::Append(text, out, clear, "signed 32-bit", "ParseCommaListToLongVector");
}

void ParseCommaListToUIntVector(const std::string& text, std::vector<uint32_t>& out, bool clear)
{
    CommaListParse::Append(text, out, clear, "unsigned 32-bit", "ParseCommaListToUIntVector");
}

void ParseCommaListToULongVector(const std::string& text, std::vector<uint32_t>& out, bool clear)
{
    CommaListParse::Append(text, out, clear, "unsigned 32-bit", "ParseCommaListToULongVector");
}

namespace detail_XmlParamReaders {

template <typename T, typename Parse>
void ReadList(const XmlElement& element, const std::string& name, std::vector<T>& list, Parse parse)
{
    const std::string t = GetXmlChildText(element, name);
    if (t.find_first_not_of(" \t\r\n\f\v") == std::string::npos)
        return;
    std::vector<T> read;
    parse(t, read, true);
    list = std::move(read);
}

} // namespace detail_XmlParamReaders

void ReadXmlIntListParam(const XmlElement& element, const std::string& name, std::vector<int32_t>& list)
{
    detail_XmlParamReaders::ReadList(element, name, list, &ParseCommaListToIntVector);
}

void ReadXmlUIntListParam(const XmlElement& element, const std::string& name, std::vector<uint32_t>& list)
{
    detail_XmlParamReaders::ReadList(element, name, list, &ParseCommaListToUIntVector);
}

void ReadXmlShortListParam(const XmlElement& element, const std::string& name, std::vector<int16_t>& list)
{
    detail_XmlParamReaders::ReadList(element, name, list, &ParseCommaListToShortVector);
}

void ReadXmlUShortListParam(const XmlElement& element, const std::string& name, std::vector<uint16_t>& list)
{
    detail_XmlParamReaders::ReadList(element, name, list, &ParseCommaListToUShortVector);
}
