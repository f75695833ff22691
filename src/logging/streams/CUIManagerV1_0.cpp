#include "logging/streams/CUIManagerV1_0.h"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <system_error>
#include <utility>
#include <vector>

#include "base/CApplicationException.h"
#include "keys/config/ServerSettingsNames.h"
#include "logging/streams/MessageCallback.h"
#include "platform/PathMap.h"
#include "repository/IGlobalRepository.h"
#include "repository/TextHelpers.h"

namespace {

const char kBannerLine[] = "================================================================";
const char kRoot[] = "C:\\Zentrova\\KIVRA";

// Messages for the client, collected under the lock and delivered after it
// is released, so that a client function may write to the streams again.
struct Outbox {
    std::vector<std::pair<MessageCallback*, std::string>> items;
    void Add(MessageCallback& hook, std::string text) { items.emplace_back(&hook, std::move(text)); }
    // Outside the lock; an exception of a client function reaches the writer.
    void Deliver() {
        for (auto& [hook, text] : items) hook->Invoke(text);
        items.clear();
    }
};

bool ReadFlag(IGlobalRepository& repo, const char* key) {
    try {
        return repo.HasKey(key) && repo.GetBool(key);
    } catch (const CApplicationException&) {
        return false;  // stored with another type: not a set flag
    }
}

std::string LocalTimeStamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm {};
    localtime_r(&now, &tm);
    char buf[64];
    // "%b" in the C locale: Jan .. Dec.
    std::strftime(buf, sizeof buf, "%d%b%Y_%Hh%Mm%Ss", &tm);
    return buf;
}

} // namespace

SYSTEMTIME GetLocalSystemTime() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm tm {};
    localtime_r(&t, &tm);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    SYSTEMTIME st;
    st.wYear = static_cast<uint16_t>(tm.tm_year + 1900);
    st.wMonth = static_cast<uint16_t>(tm.tm_mon + 1);
    st.wDayOfWeek = static_cast<uint16_t>(tm.tm_wday);
    st.wDay = static_cast<uint16_t>(tm.tm_mday);
    st.wHour = static_cast<uint16_t>(tm.tm_hour);
    st.wMinute = static_cast<uint16_t>(tm.tm_min);
    st.wSecond = static_cast<uint16_t>(tm.tm_sec);
    st.wMilliseconds = static_cast<uint16_t>(ms < 0 ? 0 : ms);
    return st;
}

void IUIManager::ThrowIfStopped() {
    if (IsStopRequested()) {
        throw CApplicationException("GENERAL_STOPPED_BY_USER", "Test stopped by user", "", -1, "");
    }
}

IUIManager::~IUIManager() = default;

struct CUIManagerV1_0::State {
    std::recursive_mutex mutex;

    std::string logFileName, debugFileName, errorFileName, tplFileName;
    std::string bannerName;
    std::string nodeName;
    bool bannerOpen = false;
    bool errorInBanner = false;
    std::string logBuffer, debugBuffer, errorBuffer, tplBuffer;
    bool outputEnabled = false;
    bool logOff = false, errorOff = false, debugOff = false, tplOff = false;

    // ---- writers; the caller holds the lock --------------------------------

    void Log(const std::string& text, bool lineEnd, Outbox& out) {
        if (logOff) return;
        std::string t = lineEnd ? text + "\n" : text;
        logBuffer += t;
        out.Add(LogStreamHook, std::move(t));
    }

    void Debug(const std::string& text, bool lineEnd, Outbox& out) {
        if (debugOff) return;
        std::string t = lineEnd ? text + "\n" : text;
        debugBuffer += t;
        out.Add(DebugStreamHook, std::move(t));
    }

    // The error stream always reaches the client; errorOff only stops the
    // copy for the message file.
    void Error(const std::string& text, bool lineEnd, Outbox& out) {
        if (bannerOpen) {
            bannerOpen = false;
            errorInBanner = true;
            ErrorLines(StartLines(bannerName), out);
        }
        ErrorLines(lineEnd ? text + "\n" : text, out);
    }

    void ErrorLines(std::string t, Outbox& out) {
        if (!errorOff) errorBuffer += t;
        out.Add(ErrorStreamHook, std::move(t));
    }

    static std::string StartLines(const std::string& name) {
        return std::string(kBannerLine) + "\n" + name + " start\n" + kBannerLine + "\n";
    }
    static std::string CompleteLines(const std::string& name) {
        return "\n" + name + " complete\n" + kBannerLine + "\n\n\n";
    }

    void StartBanner(const std::string& name, Outbox& out) {
        std::string lines = StartLines(name);
        lines.pop_back();  // the line end comes from the write
        Log(lines, true, out);
        Debug(lines, true, out);
        bannerName = name;
        bannerOpen = true;
        errorInBanner = false;
    }

    void CompleteBanner(const std::string& name, Outbox& out) {
        std::string lines = CompleteLines(name);
        lines.pop_back();
        Log(lines, true, out);
        Debug(lines, true, out);
        if (errorInBanner) ErrorLines(CompleteLines(name), out);
        bannerName = "UNKNOWN";
        bannerOpen = false;
        errorInBanner = false;
    }

    void Tpl(SYSTEMTIME time, const std::string& name, const std::string& kind, Outbox& out) {
        if (tplOff) return;
        std::string line = std::to_string(time.wMinute) + ":" + std::to_string(time.wSecond) + ":" +
                           std::to_string(time.wMilliseconds) + "," + kind + "," + GetFirstLine(name) + "\n";
        tplBuffer += name + "\n";
        out.Add(TplStreamHook, std::move(line));
    }

    // ---- construction -----------------------------------------------------

    void Configure(IGlobalRepository& repo, Outbox& out) {
        namespace S = ServerSettings;
        if (!ReadFlag(repo, S::enableServerDebugLogsOutput)) {
            logOff = errorOff = debugOff = tplOff = true;
            return;
        }
        outputEnabled = true;
        logOff = ReadFlag(repo, S::disableLogOut);
        errorOff = ReadFlag(repo, S::disableErrorOut);
        debugOff = ReadFlag(repo, S::disableDebugOut);
        tplOff = ReadFlag(repo, S::disableTPLOut);

        const std::string databases = std::string(kRoot) + "\\Databases";
        try {
            std::string folder = std::string(kRoot) + "\\Temp\\";
            long index = 0;
            if (repo.HasKey(S::Multi_DUT_Index)) index = repo.GetInt(S::Multi_DUT_Index);
            if (index != 0) folder += "DUT_" + std::to_string(index) + "\\";
            logFileName = folder + "Suite_Log_Window_Messages.txt";
            debugFileName = folder + "Suite_Debug_Window_Messages.txt";
            errorFileName = folder + "Suite_Error_Window_Messages.txt";
            tplFileName = folder + "Suite_tpl_Window_Messages.txt";

            // The drive folder stands for the drive itself, which always exists.
            std::error_code ec;
            std::filesystem::create_directories(platform::DriveFolder('C'), ec);
            // One level each; Temp itself too, so that a DUT subfolder can be
            // made in a fresh installation.
            for (const std::string& f : {std::string("C:\\ZENTROVA"), std::string(kRoot),
                                         std::string(kRoot) + "\\Temp", folder}) {
                std::filesystem::create_directory(platform::MapPath(f), ec);
            }
            const std::string header = "Starting Log at :" + LocalTimeStamp() + "\n";
            for (const std::string* f : {&logFileName, &debugFileName, &errorFileName, &tplFileName}) {
                std::ofstream file(platform::MapPath(*f), std::ios::binary | std::ios::trunc);
                if (file) file << header;
            }
        } catch (...) {
            Error("Cannot Log to Files", true, out);
        }
        try {
            repo.SetString(S::ExecutablePath, "", 3);
            repo.SetString(S::DatabasesPath, databases, 3);
        } catch (const CApplicationException&) {
        }
    }
};

CUIManagerV1_0::CUIManagerV1_0() : CUIManagerV1_0(*GetGlobalRepository()) {}

CUIManagerV1_0::CUIManagerV1_0(IGlobalRepository& repository) : state_(new State) {
    try {
        Outbox out;
        {
            std::lock_guard<std::recursive_mutex> lock(state_->mutex);
            state_->Configure(repository, out);
        }
        out.Deliver();
    } catch (...) {
        delete state_;
        throw;
    }
}

CUIManagerV1_0::~CUIManagerV1_0() { delete state_; }

namespace {
// Runs f(outbox) under the manager's lock; the outbox is delivered after the
// lock is released.
template <class F>
void Locked(CUIManagerV1_0::State& s, F&& f) {
    Outbox out;
    {
        std::lock_guard<std::recursive_mutex> lock(s.mutex);
        f(out);
    }
    out.Deliver();
}
} // namespace

void CUIManagerV1_0::WriteLog(const std::string& text, bool lineEnd) { Locked(*state_, [&](Outbox& out) { state_->Log(text, lineEnd, out); }); }
void CUIManagerV1_0::WriteError(const std::string& text, bool lineEnd) { Locked(*state_, [&](Outbox& out) { state_->Error(text, lineEnd, out); }); }
void CUIManagerV1_0::WriteDebug(const std::string& text, bool lineEnd) { Locked(*state_, [&](Outbox& out) { state_->Debug(text, lineEnd, out); }); }

void CUIManagerV1_0::WriteAll(const std::string& text, bool lineEnd) {
    Locked(*state_, [&](Outbox& out) {
        state_->Log(text, lineEnd, out);
        state_->Error(text, lineEnd, out);
        state_->Debug(text, lineEnd, out);
    });
}

void CUIManagerV1_0::WriteStartBanner(const std::string& name) { Locked(*state_, [&](Outbox& out) { state_->StartBanner(name, out); }); }
void CUIManagerV1_0::WriteCompleteBanner(const std::string& name) { Locked(*state_, [&](Outbox& out) { state_->CompleteBanner(name, out); }); }
void CUIManagerV1_0::WriteStartBanner2(const std::string& name) { WriteStartBanner(name); }
void CUIManagerV1_0::WriteCompleteBanner2(const std::string& name) { WriteCompleteBanner(name); }

void CUIManagerV1_0::WriteDebugStartBanner(const std::string& name) {
    Locked(*state_, [&](Outbox& out) { state_->Debug(State::StartLines(name), false, out); });
}
void CUIManagerV1_0::WriteDebugCompleteBanner(const std::string& name) {
    Locked(*state_, [&](Outbox& out) { state_->Debug(State::CompleteLines(name), false, out); });
}
void CUIManagerV1_0::WriteErrorStartBanner(const std::string& name) {
    Locked(*state_, [&](Outbox& out) { state_->ErrorLines(State::StartLines(name), out); });
}
void CUIManagerV1_0::WriteErrorCompleteBanner(const std::string& name) {
    Locked(*state_, [&](Outbox& out) { state_->ErrorLines(State::CompleteLines(name), out); });
}

void CUIManagerV1_0::OnDataLoggingStarted() {}

bool CUIManagerV1_0::CopyLogFile(const std::string& newFileName) {
    std::string source;
    {
        std::lock_guard<std::recursive_mutex> lock(state_->mutex);
        source = state_->tplFileName;
    }
    if (source.empty() || newFileName.empty()) return false;
    std::error_code ec;
    std::filesystem::copy_file(platform::MapPath(source), platform::MapPath(newFileName),
                               std::filesystem::copy_options::overwrite_existing, ec);
    return !ec;
}

void CUIManagerV1_0::BeginNode(const std::string& name, SYSTEMTIME time) {
    Locked(*state_, [&](Outbox& out) {
        state_->nodeName = name;
        state_->Tpl(time, state_->nodeName, "NODE_BEGIN", out);
    });
}

void CUIManagerV1_0::EndNode(SYSTEMTIME time) { Locked(*state_, [&](Outbox& out) { state_->Tpl(time, state_->nodeName, "NODE_END", out); }); }

void CUIManagerV1_0::WriteTpl(SYSTEMTIME time, const std::string& name, const std::string& kind) {
    Locked(*state_, [&](Outbox& out) { state_->Tpl(time, name, kind, out); });
}

void CUIManagerV1_0::GetMessageFileExtension(std::string& extension) { extension = ".txt"; }

void CUIManagerV1_0::GetLogFileName(std::string& fileName) {
    std::lock_guard<std::recursive_mutex> lock(state_->mutex);
    fileName = state_->logFileName;
}
void CUIManagerV1_0::GetDebugFileName(std::string& fileName) {
    std::lock_guard<std::recursive_mutex> lock(state_->mutex);
    fileName = state_->debugFileName;
}
void CUIManagerV1_0::GetErrorFileName(std::string& fileName) {
    std::lock_guard<std::recursive_mutex> lock(state_->mutex);
    fileName = state_->errorFileName;
}

void CUIManagerV1_0::ResetMessageFiles() {
    std::lock_guard<std::recursive_mutex> lock(state_->mutex);
    State& s = *state_;
    if (!s.outputEnabled) return;
    for (const std::string* f : {&s.logFileName, &s.debugFileName, &s.errorFileName}) {
        std::ofstream file(platform::MapPath(*f), std::ios::binary | std::ios::trunc);
    }
    s.logBuffer.clear();
    s.debugBuffer.clear();
    s.errorBuffer.clear();
    s.tplBuffer.clear();
}

void CUIManagerV1_0::FlushMessageFiles() {
    Locked(*state_, [&](Outbox& out) {
        State& s = *state_;
        if (!s.outputEnabled) return;
        struct Target {
            const std::string* path;
            std::string* buffer;
            const char* failure;
        };
        const Target targets[] = {
            {&s.logFileName, &s.logBuffer, "Error Opening Log Text File: "},
            {&s.debugFileName, &s.debugBuffer, "Error Opening Debug Text File: "},
            {&s.errorFileName, &s.errorBuffer, "Error Opening Error Text File: "},
            {&s.tplFileName, &s.tplBuffer, "Error Opening TPL Text File: "},
        };
        for (const Target& t : targets) {
            std::ofstream file(platform::MapPath(*t.path), std::ios::binary | std::ios::app);
            if (file) {
                file << *t.buffer << "\n";
                file.close();
                t.buffer->clear();
            } else {
                s.Error(t.failure + *t.path, true, out);
            }
        }
    });
}

void CUIManagerV1_0::SendHtmlFile(const std::string& path) {
    std::ifstream file(platform::MapPath(path), std::ios::binary);
    const bool readable = file.is_open() && !std::filesystem::is_directory(platform::MapPath(path));
    file.close();
    if (readable) {
        HtmlStreamHook.Invoke(path);
        return;
    }
    WriteError("The HTML file: [" + path + "] is invalid.", true);
}

bool CUIManagerV1_0::IsStopRequested() { return false; }

void CUIManagerV1_0::OnTestNodeCreated(CCommonAlgorithmManager*) {}
void CUIManagerV1_0::OnTestNodeDestroyed(CCommonAlgorithmManager*) {}
