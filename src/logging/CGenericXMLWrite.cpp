#include "logging/CGenericXMLWrite.h"

#include <filesystem>
#include <system_error>
#include <unistd.h>

#include "base/CApplicationException.h"
#include "platform/PathMap.h"

namespace detail_CGenericXMLWrite {

[[noreturn]] void Raise(const std::string& text, const char* where, int line)
{
    throw CApplicationException("GENERAL_EXCEPTION", text + where + std::to_string(line));
}

const char kNoName[] = "No File name inputted. Cannot proceed with document loading. ";

} // namespace detail_CGenericXMLWrite

MsXmlElement CGenericXMLWrite::LoadXmlDocument(const std::string& path, const std::string& rootName)
{
    namespace D = detail_CGenericXMLWrite;
    if (path.empty())
        D::Raise(D::kNoName, "CGenericXMLWrite::LoadXmlDocument", 31);
    try {
        Create(platform::xml::Document::Load(platform::MapPath(path).string()));
    } catch (const platform::xml::XmlError&) {
        try {
            Create(platform::xml::Document::Parse("<" + ToXmlText(rootName) + "></" + ToXmlText(rootName) + ">"));
        } catch (const platform::xml::XmlError&) {
            D::Raise("XML File Initialization failed. ", "CGenericXMLWrite::LoadXmlDocument", 42);
        }
    }
    return GetDocumentElement();
}

void CGenericXMLWrite::SaveToXml(const std::string& path)
{
    namespace D = detail_CGenericXMLWrite;
    namespace fs = std::filesystem;
    if (path.empty())
        D::Raise(D::kNoName, "CGenericXMLWrite::SaveToXml", 60);
    const size_t slash = path.find_last_of("\\/");
    if (slash != std::string::npos && slash != 0) {
        std::error_code ec;
        if (!fs::is_directory(platform::MapPath(path.substr(0, slash)), ec))
            throw CApplicationException("GENERAL_EXCEPTION", "File location does not exist\n");
    }
    const fs::path target = platform::MapPath(path);
    fs::path temporary = target;
    temporary += ".saving-" + std::to_string(::getpid());
    platform::xml::SaveOptions options;
    try {
        GetDocument().Save(temporary.string(), options);
        fs::rename(temporary, target);
    } catch (const std::exception&) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        D::Raise(" Cannot Save xml File ", "CGenericXMLWrite::SaveToXml", 90);
    }
}

MsXmlElement CGenericXMLWrite::GetOrCreateChild(const MsXmlElement& parent, const NamedTextList& description)
{
    return MsXml_FindOrAppendChildElement(parent, description);
}

void CGenericXMLWrite::RemoveChildren(const MsXmlNode& node) { MsXml_RemoveAllChildren(node); }
