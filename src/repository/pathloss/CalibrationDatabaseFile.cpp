#include "repository/pathloss/CalibrationDatabaseFile.h"

#include "platform/Codepage.h"
#include "platform/PathMap.h"
#include "platform/WinFormat.h"
#include "platform/xml/XmlDocument.h"
#include "repository/pathloss/CalibrationMessages.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <limits>
#include <locale.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using platform::xml::Document;
using platform::xml::Element;
using platform::xml::XmlError;

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Decimal integer as the C run-time's atoi reads it: leading blanks, an
// optional sign, digits up to the first other character; no digits give 0.
// Values beyond 32 bits are clamped.
int32_t ParseInteger(const std::string& text)
{
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > static_cast<long long>(INT32_MAX) + 1)
            value = static_cast<long long>(INT32_MAX) + 1;
    }
    if (negative)
        value = -value;
    if (value > INT32_MAX)
        value = INT32_MAX;
    return static_cast<int32_t>(value);
}

// Decimal floating-point number as atof reads it (leading blanks, optional
// sign, reading stops at the first character that does not fit, nothing
// readable gives 0), independent of the locale. "inf"/"nan" and numbers
// above the range of a double give a non-finite value, which the callers
// refuse; numbers below it read as 0.
double ParseReal(const std::string& text)
{
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        return 0.0;
    double value = 0.0;
    const char* first = text.data() + i;
    const char* last = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(first, last, value, std::chars_format::general);
    if (ec == std::errc::result_out_of_range) {
        // Too large gives infinity; too small gives 0 or the nearest
        // subnormal, as atof does (the "C" locale's strtod on the same digits).
        static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
        const std::string digits(first, ptr);
        value = cLocale ? strtod_l(digits.c_str(), nullptr, cLocale) : std::numeric_limits<double>::infinity();
    } else if (ec != std::errc()) {
        value = 0.0;
    }
    return negative ? -value : value;
}

// Shortest decimal text that reads back to exactly the same double.
std::string FormatReal(double value)
{
    char buffer[64];
    const auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (ec != std::errc())
        return "0";
    return std::string(buffer, ptr);
}

std::string FromXml(const std::string& utf8) { return platform::Utf8ToCp1252(utf8); }
std::string ToXml(const std::string& text) { return platform::Cp1252ToUtf8(text); }

// The attribute's value: nothing when absent, else its text (possibly empty).
bool ReadAttribute(const Element& element, const char* name, std::string& value)
{
    if (!element.HasAttribute(name))
        return false;
    value = FromXml(element.Attribute(name));
    return true;
}

bool NonEmptyAttribute(const Element& element, const char* name, std::string& value)
{
    return ReadAttribute(element, name, value) && !value.empty();
}

void ReportSkippedPoint(const std::string& path, const std::string& where, double freq, double loss)
{
    WriteCalibrationError("Calibration point skipped in " + path + ": " + where + ": frequency " +
                          platform::WinFormat("%g", freq) + " MHz, loss " + platform::WinFormat("%g", loss) +
                          " dB (frequency and loss must be finite numbers).");
}

struct PendingLink {
    std::string srcCalConfig;
    int32_t srcPathNumber = 0;
    int32_t destPathNumber = 0;
};

bool LoadDocument(const fs::path& file, Document& document)
{
    std::error_code ec;
    if (!fs::is_regular_file(file, ec))
        return false;  // a folder or a device is not a database
    try {
        document = Document::Load(file.string());
    } catch (const XmlError&) {
        return false;
    }
    return static_cast<bool>(document.Root());
}

void ReadPathListDocument(const Document& document, const std::string& path,
                          CalConfigurations& configurations)
{
    for (const Element& pathElement : document.Root().Descendants("Path")) {
        const Element nameElement = pathElement.FirstDescendant("PathName");
        const std::string configName = nameElement ? FromXml(nameElement.Text()) : std::string();
        if (configName.empty())
            continue;

        CalPath calPath;
        const Element dateElement = pathElement.FirstDescendant("Cal_Date");
        calPath.date = dateElement ? FromXml(dateElement.Text()) : std::string();
        if (calPath.date.empty())
            calPath.date = "99/99/99";
        const Element additionalElement = pathElement.FirstDescendant("AdditionalLoss");
        const double additionalLoss =
            additionalElement ? static_cast<double>(ParseInteger(FromXml(additionalElement.Text()))) : 0.0;

        const Element dataList = pathElement.FirstDescendant("DataList");
        if (!dataList)
            throw XmlError("Path \"" + nameElement.Text() + "\" of " + path + " has no DataList element");
        for (const Element& data : dataList.Descendants("Data")) {
            const Element frequencyElement = data.FirstDescendant("Frequency");
            const Element valueElement = data.FirstDescendant("Value");
            if (!frequencyElement || !valueElement)
                continue;
            const double freq = ParseReal(FromXml(frequencyElement.Text()));
            const double loss = ParseReal(FromXml(valueElement.Text())) + additionalLoss;
            if (!std::isfinite(freq) || !std::isfinite(loss)) {
                ReportSkippedPoint(path, "path list \"" + configName + "\"", freq, loss);
                continue;
            }
            calPath.points.emplace(freq, loss);  // the first point at a frequency stays
        }
        configurations[configName].emplace(0, std::move(calPath));  // the first path 0 stays
    }
}

// Writes bytes to `target` through a temporary file in the same folder and a
// rename, so that readers see either the old or the new file.
void ReplaceFile(const fs::path& target, const std::string& bytes)
{
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::string pattern = (folder / ("." + target.filename().string() + ".tmp-XXXXXX")).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = mkstemp(name.data());
    if (fd < 0)
        throw XmlError("cannot create a temporary file for '" + target.string() + "': " + std::strerror(errno));
    const std::string temporary(name.data());
    auto fail = [&](const std::string& what) {
        const std::string reason = std::strerror(errno);
        ::close(fd);
        ::unlink(temporary.c_str());
        throw XmlError("cannot write '" + target.string() + "': " + what + ": " + reason);
    };

    struct stat existing {};
    const mode_t mode = ::stat(target.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : 0644;
    if (::fchmod(fd, mode) != 0)
        fail("fchmod");
    size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            fail("write");
        }
        written += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0)
        fail("fsync");
    if (::close(fd) != 0) {
        const std::string reason = std::strerror(errno);
        ::unlink(temporary.c_str());
        throw XmlError("cannot write '" + target.string() + "': close: " + reason);
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        const std::string reason = std::strerror(errno);
        ::unlink(temporary.c_str());
        throw XmlError("cannot replace '" + target.string() + "': " + reason);
    }
}

} // namespace

CalibrationFileResult CalibrationDatabaseFile::Read(const std::string& path, CalConfigurations& configurations,
                                                    bool keepExisting) const
{
    const fs::path file = platform::MapPath(path);
    std::error_code ec;
    if (!fs::exists(file, ec))
        return CalibrationFileResult::FileNotFound;
    if (!keepExisting)
        configurations.clear();

    Document document;
    if (!LoadDocument(file, document))
        return CalibrationFileResult::FileUnreadable;

    const std::vector<Element> configElements = document.Root().Descendants("CalConfig");
    if (configElements.empty()) {
        ReadPathListDocument(document, path, configurations);
        return CalibrationFileResult::Success;
    }

    // Links are noted per configuration name and resolved once every
    // configuration of the file is known.
    std::map<std::string, std::vector<PendingLink>> links;
    std::string configName;
    for (const Element& configElement : configElements) {
        std::string name;
        if (NonEmptyAttribute(configElement, "name", name))
            configName = name;  // a nameless CalConfig continues the previous name
        CalConfig& config = configurations[configName];
        config = CalConfig();

        int32_t number = 0;
        for (const Element& pathElement : configElement.Descendants("CalPath")) {
            CalPath calPath;
            std::string text;
            if (NonEmptyAttribute(pathElement, "number", text))
                number = ParseInteger(text);
            if (NonEmptyAttribute(pathElement, "name", text))
                calPath.name = text;
            if (!ReadAttribute(pathElement, "date", calPath.date))
                calPath.date = "99/99/99";
            calPath.dayLimit = NonEmptyAttribute(pathElement, "dayLimit", text) ? ParseInteger(text) : 999;

            double freq = 0.0;
            double loss = 0.0;
            for (const Element& pointElement : pathElement.Descendants("CalPoint")) {
                if (NonEmptyAttribute(pointElement, "freq", text))
                    freq = ParseReal(text);
                if (NonEmptyAttribute(pointElement, "loss", text))
                    loss = ParseReal(text);
                if (!std::isfinite(freq) || !std::isfinite(loss)) {
                    ReportSkippedPoint(path,
                                       "configuration \"" + configName + "\", path " + std::to_string(number),
                                       freq, loss);
                    continue;
                }
                calPath.points.emplace(freq, loss);  // the first point at a frequency stays
            }
            config.emplace(number, std::move(calPath));  // the first path of a number stays
        }

        for (const Element& linkElement : configElement.Descendants("CalPathLink")) {
            PendingLink link;
            std::string text;
            ReadAttribute(linkElement, "srcCalConfig", link.srcCalConfig);
            if (NonEmptyAttribute(linkElement, "srcPathNumber", text))
                link.srcPathNumber = ParseInteger(text);
            if (NonEmptyAttribute(linkElement, "destPathNumber", text))
                link.destPathNumber = ParseInteger(text);
            links[configName].push_back(std::move(link));
        }
    }

    CalibrationFileResult result = CalibrationFileResult::Success;
    for (const auto& [name, configLinks] : links) {
        for (const PendingLink& link : configLinks) {
            const auto source = configurations.find(link.srcCalConfig);
            if (source == configurations.end())
                continue;
            const auto sourcePath = source->second.find(link.srcPathNumber);
            if (sourcePath == source->second.end())
                continue;
            CalConfig& config = configurations[name];
            if (config.count(link.destPathNumber) != 0) {
                result = CalibrationFileResult::LinkDestinationExists;
                continue;
            }
            CalPath copy = sourcePath->second;
            copy.isLink = true;
            copy.srcCalConfig = link.srcCalConfig;
            copy.srcPathNumber = link.srcPathNumber;
            copy.destPathNumber = link.destPathNumber;
            config.emplace(link.destPathNumber, std::move(copy));
        }
    }
    return result;
}

CalibrationFileResult CalibrationDatabaseFile::ReadPathListFile(const std::string& path,
                                                                CalConfigurations& configurations) const
{
    Document document;
    if (!LoadDocument(platform::MapPath(path), document))
        return CalibrationFileResult::FileUnreadable;
    ReadPathListDocument(document, path, configurations);
    return CalibrationFileResult::Success;
}

CalibrationFileResult CalibrationDatabaseFile::Write(const std::string& path,
                                                     const CalConfigurations& configurations) const
{
    Document document;
    Element root = document.CreateRoot("CalibrationData");
    for (const auto& [configName, config] : configurations) {
        Element configElement = root.AppendChild("CalConfig");
        configElement.SetAttribute("name", ToXml(configName));
        for (const auto& [number, calPath] : config) {
            if (!calPath.isLink) {
                Element pathElement = configElement.AppendChild("CalPath");
                pathElement.SetAttribute("number", std::to_string(number));
                pathElement.SetAttribute("name", ToXml(calPath.name));
                pathElement.SetAttribute("date", ToXml(calPath.date));
                pathElement.SetAttribute("dayLimit", std::to_string(calPath.dayLimit));
                for (const auto& [freq, loss] : calPath.points) {
                    Element pointElement = pathElement.AppendChild("CalPoint");
                    pointElement.SetAttribute("freq", FormatReal(freq));
                    pointElement.SetAttribute("loss", FormatReal(loss));
                }
            } else {
                Element linkElement = configElement.AppendChild("CalPathLink");
                linkElement.SetAttribute("srcCalConfig", ToXml(calPath.srcCalConfig));
                linkElement.SetAttribute("srcPathNumber", std::to_string(calPath.srcPathNumber));
                linkElement.SetAttribute("destPathNumber", std::to_string(number));
            }
        }
    }
    platform::xml::SaveOptions options;
    options.xmlDeclaration = false;
    options.indent = false;
    ReplaceFile(platform::MapPath(path), document.ToString(options));
    return CalibrationFileResult::Success;
}

std::string CalibrationDatabaseFile::ResultText(CalibrationFileResult result)
{
    switch (result) {
    case CalibrationFileResult::Success:
        return "Success";
    case CalibrationFileResult::FileNotFound:
        return "The XML file provided could not be found.";
    case CalibrationFileResult::FileUnreadable:
        return "The XML file provided could not incorrectly formatted and cannot be read.";
    case CalibrationFileResult::LinkDestinationExists:
        return "Calibration path link destination already exists";
    }
    return "An unspecified error was encountered";
}
