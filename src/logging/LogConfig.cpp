#include "logging/LogConfig.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <unistd.h>

#include "base/CApplicationException.h"
#include "logging/LogUtilities.h"
#include "logging/streams/CUIManagerV1_0.h"
#include "platform/PathMap.h"
#include "platform/xml/XmlDocument.h"

namespace detail_LogConfig {

const char* const kKindNames[kLogKindCount] = {"XML",     "HTML",     "TRUX",      "TPL3",    "Debug",
                                               "Log",     "Error",    "IQ",        "TXT-TRUX", "TXT-Debug",
                                               "TXT-Log", "TXT-Error", "CXML"};
const char* const kDefaultBaseFolder = "C:\\Zentrova\\Log";
const char* const kDefaultFolderTemplate = "%PCNAME%-%DATE%-%TREENAME%";
const char* const kDefaultStylesheetFolder = "C:\\Program Files (x86)\\Zentrova\\KIVRA\\MORLStyleSheets";
const char* const kDefaultFileTemplate = "UserDefine-%SN%-%DATE_TIME%-%TECHNOLOGIES%-%DUT_ID%";

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

void Log(const std::string& text) { GetUIManager()->WriteLog(text, true); }

// An attribute read into a 16-character buffer: 16 characters or more read as empty.
std::string ShortAttribute(const platform::xml::Element& e, const char* name) {
    std::string v = e.Attribute(name);
    return v.size() >= 16 ? std::string() : v;
}

bool IsDriveOrNetworkPath(const std::string& path) {
    return path.find(":\\") != std::string::npos || path.find("\\\\") != std::string::npos;
}

void DropTrailingBackslash(std::string& path) {
    if (!path.empty() && path.back() == '\\') path.pop_back();
}

struct tm Now(bool utc, int& milliseconds) {
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    milliseconds = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
    struct tm parts {};
    if (utc) gmtime_r(&t, &parts);
    else localtime_r(&t, &parts);
    return parts;
}

void FormatTimestamp(char* buffer, size_t size, bool utc) {
    int ms = 0;
    const struct tm t = Now(utc, ms);
    std::snprintf(buffer, size, "%04d_%02d_%02d_%02d_%02d_%02d_%03d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                  t.tm_hour, t.tm_min, t.tm_sec, ms);
}

}  // namespace detail_LogConfig

std::string LogKindName(int index) {
    if (index < 0 || index >= kLogKindCount) return "log";
    return detail_LogConfig::kKindNames[index];
}

void FormatLocalDate(char* buffer, size_t size) {
    int ms = 0;
    const struct tm t = detail_LogConfig::Now(false, ms);
    std::snprintf(buffer, size, "%04d_%02d_%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
}

void FormatUtcTime(char* buffer, size_t size) {
    int ms = 0;
    const struct tm t = detail_LogConfig::Now(true, ms);
    std::snprintf(buffer, size, "%02d_%02d_%02d", t.tm_hour, t.tm_min, t.tm_sec);
}

void FormatUtcTimestamp(char* buffer, size_t size) { detail_LogConfig::FormatTimestamp(buffer, size, true); }
void FormatLocalTimestamp(char* buffer, size_t size) { detail_LogConfig::FormatTimestamp(buffer, size, false); }

std::string ComputerName() {
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0) return std::string();
    return name;
}

void CreateFolderPath(std::string path) {
    if (!path.empty() && path.back() == '\\') path.pop_back();
    const auto create = [&path](const std::string& folder, bool whole) {
        std::error_code ec;
        const std::filesystem::path mapped = platform::MapPath(folder);
        if (std::filesystem::create_directory(mapped, ec) || !ec) return;
        if (std::filesystem::is_directory(mapped)) return;
        if (ec == std::errc::permission_denied)
            throw std::runtime_error((whole ? "Acess denied to the folder2 : " : "Acess denied to the folder : ") +
                                     path);
        throw std::runtime_error("Failed to Create folder : " + path);
    };
    const size_t firstSlash = path.find('\\');
    if (firstSlash != std::string::npos)
        for (size_t p = path.find('\\', firstSlash + 1); p != std::string::npos; p = path.find('\\', p + 1))
            create(path.substr(0, p), false);
    create(path, true);
}

void LoadLogConfig(const std::string& path, const std::string& treeName, const std::string& dutId,
                   const std::string& serialNumber, bool* globalSettings, LogConfigSettings* settings) {
    using namespace detail_LogConfig;
    using platform::xml::Element;
    std::string baseFolder = kDefaultBaseFolder;
    std::string folderTemplate = kDefaultFolderTemplate;
    std::string stylesheetFolder = kDefaultStylesheetFolder;
    std::string fileTemplate = kDefaultFileTemplate;

    platform::xml::Document document;
    try {
        document = platform::xml::Document::Load(platform::MapPath(path).string());
    } catch (const platform::xml::XmlError&) {
        Log("Legacy log rules will be used.");
        return;
    }
    Log("Loaded LogConfig file " + path + " successfully.");
    const Element logSettings = document.Root().FirstChild("LogSettings");

    if (const Element use = logSettings.FirstChild("UseGlobalSettings")) {
        if (Lower(use.Text()) == "true") {
            *globalSettings = true;
            Log("Global Log setting is enabled. Legacy log rules will be ignored.");
        } else {
            *globalSettings = false;
            Log("Global Log setting is disabled. Legacy log rules will be used.");
            return;
        }
    }

    if (const Element flags = logSettings.FirstChild("LogFlags")) {
        for (const Element& child : flags.Children()) {
            const std::string name = ShortAttribute(child, "name");
            const std::string value = Lower(ShortAttribute(child, "value"));
            for (int i = 0; i < kLogKindCount; ++i) {
                if (name == kKindNames[i]) {
                    settings->LogFlags[i] = value == "true";
                    break;
                }
            }
        }
        auto& f = settings->LogFlags;
        f[kLogKindTrux] = f[kLogKindTrux] || f[kLogKindTxtTrux];
        f[kLogKindDebug] = f[kLogKindDebug] || f[kLogKindTxtDebug];
        f[kLogKindLog] = f[kLogKindLog] || f[kLogKindTxtLog];
        f[kLogKindError] = f[kLogKindError] || f[kLogKindTxtError];
    }

    if (const Element folders = logSettings.FirstChild("FolderSettings")) {
        if (const Element base = folders.FirstChild("BaseFolder")) {
            baseFolder = base.Text();
            if (!IsDriveOrNetworkPath(baseFolder)) baseFolder = kDefaultBaseFolder;
        }
        DropTrailingBackslash(baseFolder);
        CreateFolderPath(baseFolder);
        Log("BaseFolder: " + baseFolder);

        if (const Element name = folders.FirstChild("FolderNameTemplate")) folderTemplate = name.Text();
        char date[64] = {};
        char time[64] = {};
        FormatLocalDate(date, sizeof date);
        FormatUtcTime(time, sizeof time);
        ReplaceFirst(folderTemplate, "%DATE%", date);
        ReplaceFirst(folderTemplate, "%TIME%", time);
        ReplaceFirst(folderTemplate, "%PCNAME%", SafeNameComponent(ComputerName()).c_str());
        ReplaceFirst(folderTemplate, "%TREENAME%", SafeNameComponent(treeName).c_str());
        std::string logFolder = baseFolder;
        if (!folderTemplate.empty()) {
            logFolder = baseFolder + "\\" + folderTemplate;
            CreateFolderPath(logFolder);
        }
        settings->LogFolder = logFolder;
        Log("FolderNameTemplate:" + folderTemplate);

        if (const Element each = folders.FirstChild("CreateFolderForEachLogFlag"))
            if (Lower(each.Text()) == "true") settings->CreateFolderForEachLogFlag = true;

        if (const Element sheets = folders.FirstChild("StylesheetFolder")) {
            stylesheetFolder = sheets.Text();
            if (!IsDriveOrNetworkPath(stylesheetFolder)) stylesheetFolder = kDefaultStylesheetFolder;
        }
        DropTrailingBackslash(stylesheetFolder);
        Log("StylesheetFolder:" + stylesheetFolder);
        settings->StylesheetFolder = stylesheetFolder;

        if (const Element onError = folders.FirstChild("LogOnErrorOnly"))
            settings->LogOnErrorOnly = Lower(onError.Text()) == "true";
    }

    if (const Element fileName = logSettings.FirstChild("FileNameSettings").FirstChild("FileNameTemplate"))
        if (!fileName.Text().empty()) fileTemplate = fileName.Text();
    char utcStamp[32] = {};
    char localStamp[32] = {};
    FormatUtcTimestamp(utcStamp, sizeof utcStamp);
    FormatLocalTimestamp(localStamp, sizeof localStamp);
    ReplaceFirst(fileTemplate, "%DATE_TIME2%", utcStamp);
    ReplaceFirst(fileTemplate, "%DATE_TIME%", localStamp);
    ReplaceFirst(fileTemplate, "%SN%", SafeNameComponent(serialNumber).c_str());
    ReplaceFirst(fileTemplate, "%PCNAME%", SafeNameComponent(ComputerName()).c_str());
    ReplaceFirst(fileTemplate, "%DUT_ID%", SafeNameComponent(dutId).c_str());
    Log("FileNameTemplate:" + fileTemplate);
    settings->FileNameTemplate = fileTemplate;
}
