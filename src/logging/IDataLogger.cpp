#include "logging/IDataLogger.h"

#include "base/CApplicationException.h"
#include "logging/TestCollectionLog.h"
#include "logging/streams/MessageCallback.h"
#include "platform/Codepage.h"
#include "platform/PathMap.h"
#include "platform/xml/XmlStylesheet.h"
#include "base/ExceptionNames.h"

#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <strings.h>

namespace {

[[noreturn]] void Fail(const std::string& message)
{
    throw CApplicationException(ExceptionNames::GENERAL_EXCEPTION, message);
}

// XML layer messages are UTF-8; the system's texts are in its code page.
std::string Describe(const std::exception& e) { return platform::Utf8ToCp1252(e.what()); }

void WriteBytes(const std::filesystem::path& file, const std::string& bytes, const std::string& shownName)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out)
        Fail("Cannot create the file " + shownName + ": " + std::strerror(errno));
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out)
        Fail("Cannot write the file " + shownName);
}

void WriteGzip(const std::filesystem::path& file, const std::string& bytes, const std::string& shownName)
{
    gzFile gz = gzopen(file.c_str(), "wb");
    if (!gz)
        Fail("Cannot create the compressed file " + shownName);
    gzbuffer(gz, static_cast<unsigned>(compressBound(static_cast<uLong>(bytes.size())) + 64));
    size_t done = 0;
    bool ok = true;
    while (ok && done < bytes.size()) {
        unsigned chunk = static_cast<unsigned>(std::min<size_t>(bytes.size() - done, 1u << 30));
        ok = gzwrite(gz, bytes.data() + done, chunk) == static_cast<int>(chunk);
        done += chunk;
    }
    if (gzclose(gz) != Z_OK || !ok)
        Fail("Cannot write the compressed file " + shownName);
}

// The transformed text in the system's code page, whatever form of Unicode
// the stylesheet asked for; a sheet that names another encoding already
// produced single-byte text.
std::string TransformToCodePage(const platform::xml::Stylesheet& sheet, const platform::xml::Document& data)
{
    std::string bytes = sheet.TransformToString(data);
    const std::string encoding = sheet.OutputEncoding();
    if (encoding.empty() || strcasecmp(encoding.c_str(), "UTF-8") == 0 || strcasecmp(encoding.c_str(), "UTF8") == 0)
        bytes = platform::Utf8ToCp1252(bytes);
    return bytes;
}

std::string PercentEncodePath(const std::string& path)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == '/') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0xF];
        }
    }
    return out;
}

} // namespace

std::string ResultLogXmlFileName(const std::string& path)
{
    size_t separator = path.find_last_of("\\/");
    size_t dot = path.rfind('.');
    if (dot == std::string::npos || (separator != std::string::npos && dot < separator))
        return path + ".xml";
    // "unit.xml.gz" -> "unit.xml": a stem that already ends in ".xml" is kept.
    std::string stem = path.substr(0, dot);
    if (stem.size() >= 4 && strcasecmp(stem.c_str() + stem.size() - 4, ".xml") == 0 &&
        (separator == std::string::npos || stem.size() - 4 > separator))
        return stem;
    return stem + ".xml";
}

std::string StylesheetInstructionData(const std::string& stylesheetPath)
{
    std::filesystem::path mapped = platform::MapPath(stylesheetPath);
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(mapped, ec);
    if (ec)
        absolute = mapped;
    return "href=\"file://" + PercentEncodePath(absolute.lexically_normal().generic_string()) + "\" type=\"text/xsl\"";
}

// ----------------------------------------------------------------- IDataLogger

IDataLogger::IDataLogger() = default;
IDataLogger::~IDataLogger() = default;

TestLog* IDataLogger::CurrentTest()
{
    if (!m_collection || m_collection->tests.empty())
        return nullptr;
    return &m_collection->tests.back();
}

namespace {
DataSetCollectionLog* CurrentCollection(TestLog* test)
{
    if (!test || test->collections.empty())
        return nullptr;
    return &test->collections.back();
}
DataSetLog* CurrentDataSet(TestLog* test)
{
    DataSetCollectionLog* c = CurrentCollection(test);
    if (!c || c->dataSets.empty())
        return nullptr;
    return &c->dataSets.back();
}
ResultLog* CurrentResult(TestLog* test)
{
    DataSetLog* ds = CurrentDataSet(test);
    if (!ds || ds->outputs.results.empty())
        return nullptr;
    return &ds->outputs.results.back();
}
} // namespace

void IDataLogger::GetXmlText(std::string& out)
{
    if (!m_collection)
        return;
    out.clear();
    m_collection->ToXmlText(out);
}

void IDataLogger::DiscardTestCollection() { m_collection.reset(); }

bool IDataLogger::HasTestCollection() const { return m_collection != nullptr; }

void IDataLogger::Transform(const std::string&, std::string&, const std::string&, bool) {}

void IDataLogger::BeginTestCollection(const std::string& name)
{
    m_collection = std::make_unique<TestCollectionLog>(true);
    m_collection->name = name;
}

void IDataLogger::SetUUT(const std::string& id, const std::string& swBuildId, const std::string& type,
                         const std::string& basebandId, const std::string& deviceSerialNo)
{
    if (!m_collection)
        return;
    UUTLog& u = m_collection->unit;
    u.id = id;
    u.swBuildId = swBuildId;
    u.type = type;
    u.basebandId = basebandId;
    u.deviceSerialNo = deviceSerialNo;
}

void IDataLogger::SetUUT(const std::string& id, const std::string& swBuildId, const std::string& type,
                         const std::string& basebandId)
{
    if (m_collection)
        SetUUT(id, swBuildId, type, basebandId, m_collection->unit.deviceSerialNo);
}

void IDataLogger::SetUUT(const std::string& id, const std::string& swBuildId, const std::string& type)
{
    SetUUT(id, swBuildId, type, std::string());
}

void IDataLogger::SetUUT(const std::string& id, const std::string& swBuildId)
{
    SetUUT(id, swBuildId, std::string(), std::string());
}

void IDataLogger::SetUUT(const std::string& id) { SetUUT(id, std::string(), std::string(), std::string()); }

void IDataLogger::SetImage(const std::string& name, const std::string& value, const std::string& fileName,
                           const std::string& uncFileName)
{
    if (!m_collection)
        return;
    ImageLog& image = m_collection->image;
    image.itemName = name;
    image.itemValue = value;
    image.fileName = fileName;
    image.uncFileName = uncFileName;
}

void IDataLogger::SetTester(const std::string& name, const std::string& type)
{
    if (!m_collection)
        return;
    m_collection->tester.name = name;
    m_collection->tester.type = type;
}

void IDataLogger::AddSoftwareVersion(const std::string& name, const std::string& value)
{
    if (m_collection)
        m_collection->tester.softwareVersions.emplace_back(name, value);
}

void IDataLogger::AddEquipmentConfig(const std::string& name, const std::string& value, bool hasF,
                                     const std::string& fText)
{
    if (!m_collection)
        return;
    DataItemLog item(name, value);
    if (hasF)
        item.fText = fText;
    m_collection->tester.equipmentConfig.push_back(std::move(item));
}

void IDataLogger::AddEquipmentConfig(const std::string& name, const std::string& value)
{
    if (m_collection)
        m_collection->tester.equipmentConfig.emplace_back(name, value);
}

void IDataLogger::AddPCConfig(const std::string& name, const std::string& value)
{
    if (m_collection)
        m_collection->tester.pcConfig.emplace_back(name, value);
}

void IDataLogger::BeginTest(const std::string& name, int32_t id)
{
    if (!m_collection)
        return;
    m_collection->tests.emplace_back(true);
    m_collection->tests.back().name = name;
    m_collection->tests.back().id = std::to_string(id);
}

void IDataLogger::BeginTest(const std::string& name)
{
    if (!m_collection)
        return;
    m_collection->tests.emplace_back(true);
    m_collection->tests.back().name = name;
}

void IDataLogger::SetTestExtendedName(const std::string& text)
{
    if (TestLog* t = CurrentTest())
        t->extendedName = text;
}

void IDataLogger::SetTestNodeName(const std::string& text)
{
    if (TestLog* t = CurrentTest())
        t->nodeName = text;
}

void IDataLogger::EndTest(int8_t verdict, const std::string& errorName, const std::string& errorValue)
{
    if (TestLog* t = CurrentTest())
        t->Finish(verdict, errorName, errorValue);
}

void IDataLogger::RemoveLastTest()
{
    if (m_collection && !m_collection->tests.empty())
        m_collection->tests.pop_back();
}

void IDataLogger::BeginDataSetCollection(const std::string& name) { BeginDataSetCollection(name, std::string()); }

void IDataLogger::BeginDataSetCollection() { BeginDataSetCollection(std::string(), std::string()); }

void IDataLogger::BeginDataSetCollection(const std::string& name, const std::string& message)
{
    TestLog* t = CurrentTest();
    if (!t)
        return;
    t->collections.emplace_back();
    t->collections.back().name = name;
    t->collections.back().message = message;
}

void IDataLogger::BeginDataSet(int32_t id)
{
    DataSetCollectionLog* c = CurrentCollection(CurrentTest());
    if (!c)
        return;
    c->dataSets.emplace_back();
    c->dataSets.back().id = std::to_string(id);
    c->dataSets.back().ts = std::to_string(static_cast<uint64_t>(m_collection->GetElapsedMs()));
}

void IDataLogger::SetDataSetDuration(uint32_t ms)
{
    if (DataSetLog* ds = CurrentDataSet(CurrentTest()))
        ds->dur = std::to_string(ms);
}

void IDataLogger::AddDataSetReference(int32_t id)
{
    if (DataSetLog* ds = CurrentDataSet(CurrentTest()))
        ds->references.push_back(std::to_string(id));
}

void IDataLogger::AddException(const CApplicationException& exception)
{
    DataSetLog* ds = CurrentDataSet(CurrentTest());
    if (!ds)
        return;
    ExceptionLog log;
    log.className = exception.GetKindName();
    log.name = exception.GetName();
    log.description = exception.GetMessageText();
    std::string file;
    int32_t line = -1;
    exception.GetSourceLocation(file, line);
    if (line != -1) {
        log.file = file;
        log.line = std::to_string(line);
    }
    ds->exceptions.push_back(std::move(log));
}

void IDataLogger::AddInput(const std::string& name, const std::string& value, const std::string& units, int32_t lp,
                           int32_t base)
{
    DataSetLog* ds = CurrentDataSet(CurrentTest());
    if (!ds)
        return;
    DataItemLog& item = ds->inputs.items.emplace_back(name, value);
    item.units = units;
    if (lp != 0)
        item.lp = std::to_string(lp);
    if (base != 10)
        item.base = std::to_string(base);
}

void IDataLogger::AddInput(const std::string& name, const std::string& value, int32_t lp, int32_t base)
{
    AddInput(name, value, std::string(), lp, base);
}

void IDataLogger::AddResult(const std::string& name, const std::string& value, const std::string& units, int32_t lp,
                            int32_t base, bool valid)
{
    DataSetLog* ds = CurrentDataSet(CurrentTest());
    if (!ds)
        return;
    ResultLog& result = ds->outputs.results.emplace_back();
    result.item.name = name;
    result.item.value = value;
    result.item.units = units;
    if (base != 10)
        result.item.base = std::to_string(base);
    if (!valid)
        result.item.invalid = "true";
    if (lp != 0)
        result.lp = std::to_string(lp);
}

void IDataLogger::AddResult(const std::string& name, const std::string& value, int32_t lp, int32_t base, bool valid)
{
    AddResult(name, value, std::string(), lp, base, valid);
}

void IDataLogger::AddLink(const std::string& name, const std::string& href)
{
    DataSetLog* ds = CurrentDataSet(CurrentTest());
    if (!ds)
        return;
    LinkLog& link = ds->outputs.links.emplace_back();
    link.name = name;
    link.href = href;
}

void IDataLogger::SetLimits(const std::string& min, const std::string& max)
{
    SetLimitMin(min);
    SetLimitMax(max);
}

void IDataLogger::SetLimitMin(const std::string& text)
{
    if (ResultLog* r = CurrentResult(CurrentTest()))
        r->limits.min = text;
}

void IDataLogger::SetLimitMax(const std::string& text)
{
    if (ResultLog* r = CurrentResult(CurrentTest()))
        r->limits.max = text;
}

void IDataLogger::SetLimitVerdict(bool passed)
{
    if (ResultLog* r = CurrentResult(CurrentTest()))
        r->limits.verdict = passed ? 1 : 0;
}

void IDataLogger::SetStylesheet(const std::string&) {}

bool IDataLogger::IsPassed() const { return m_collection && m_collection->AllTestsPassed(); }

void IDataLogger::PublishAndWrite(const std::string&, bool) {}

// --------------------------------------------------------------- XmlDataLogger

XmlDataLogger::~XmlDataLogger() = default;

void XmlDataLogger::SetStylesheet(const std::string& path) { m_stylesheet = path; }

void XmlDataLogger::Write(const std::string& path, bool discardAfterWrite, bool alsoCompressed)
{
    if (!m_collection)
        return;
    const std::string xmlName = ResultLogXmlFileName(path);
    const std::filesystem::path xmlFile = platform::MapPath(xmlName);
    const std::filesystem::path gzFile = alsoCompressed ? platform::MapPath(path) : std::filesystem::path();
    if (alsoCompressed && xmlFile == gzFile)
        Fail("The compressed result log " + path + " would replace its XML file; give it an extension of its own");

    std::string bytes;
    try {
        MsXmlDocument document;
        MsXmlElement source = document.CreateDocumentElement("source");
        m_collection->Write(document, source);
        if (!m_stylesheet.empty())
            document.GetDocument().AddProcessingInstruction("xml-stylesheet",
                                                            MsXmlDocument::ToXmlText(StylesheetInstructionData(m_stylesheet)));
        // Both copies carry the same bytes and so the same declared encoding.
        bytes = document.GetDocument().ToString({"UTF-8", false, true});
    } catch (const platform::xml::XmlError& e) {
        Fail("Cannot build the result log " + xmlName + ": " + Describe(e));
    }
    WriteBytes(xmlFile, bytes, xmlName);
    if (alsoCompressed)
        WriteGzip(gzFile, bytes, path);
    if (discardAfterWrite)
        DiscardTestCollection();
}

void XmlDataLogger::Transform(const std::string& source, std::string& output, const std::string& stylesheetPath, bool)
{
    try {
        platform::xml::Stylesheet sheet = platform::xml::Stylesheet::Load(platform::MapPath(stylesheetPath).string());
        platform::xml::Document data = platform::xml::Document::Load(platform::MapPath(source).string());
        WriteBytes(platform::MapPath(output), TransformToCodePage(sheet, data), output);
    } catch (const platform::xml::XmlError& e) {
        Fail("Cannot transform " + source + " with the stylesheet " + stylesheetPath + ": " + Describe(e));
    }
}

// ------------------------------------------------------------ StreamDataLogger

void StreamDataLogger::Transform(const std::string& source, std::string& output, const std::string& stylesheetPath,
                                 bool sourceIsFile)
{
    if (sourceIsFile) {
        XmlDataLogger::Transform(source, output, stylesheetPath, sourceIsFile);
        return;
    }
    try {
        platform::xml::Stylesheet sheet = platform::xml::Stylesheet::Load(platform::MapPath(stylesheetPath).string());
        platform::xml::Document data = platform::xml::Document::Parse(source);
        output = TransformToCodePage(sheet, data);
    } catch (const platform::xml::XmlError& e) {
        Fail("Cannot transform the log text with the stylesheet " + stylesheetPath + ": " + Describe(e));
    }
}

void StreamDataLogger::EndTest(int8_t verdict, const std::string& errorName, const std::string& errorValue)
{
    XmlDataLogger::EndTest(verdict, errorName, errorValue);
    TestLog* test = CurrentTest();
    if (!test)
        return;
    std::string text;
    test->ToXmlText(text);
    if (!text.empty())
        TestLogHook.Invoke(text);
}

void StreamDataLogger::PublishAndWrite(const std::string& path, bool discardAfterWrite)
{
    std::string text;
    GetXmlText(text);
    if (!text.empty())
        CompleteLogHook.Invoke(text);
    Write(path, discardAfterWrite, false);
}

// ------------------------------------------------------------------- factory

void CreateXMLDataLogger(std::unique_ptr<IDataLogger>& holder)
{
    int version = GetDataLoggerVersion();
    if (version == 0)
        holder = std::make_unique<XmlDataLogger>();
    else if (version == 1)
        holder = std::make_unique<StreamDataLogger>();
    else
        throw CApplicationException(ExceptionNames::GENERAL_EXCEPTION,
                                    "Unknown XML Data Logger version requested, version: " + std::to_string(version),
                                    std::string(), -1);
}
