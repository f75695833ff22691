#pragma once
// Shared helpers of the path-loss tests: a temporary installation root, the
// fixture files, messages captured from the real message streams.
#include "base/CApplicationException.h"
#include "logging/streams/MessageCallback.h"
#include "repository/pathloss/CalibrationRecords.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <unistd.h>
#include <vector>

// Readable failure output for the records.
inline void PrintTo(const CalPath& p, std::ostream* os)
{
    *os << "{name=" << p.name << " date=" << p.date << " dayLimit=" << p.dayLimit;
    if (p.isLink)
        *os << " link " << p.srcCalConfig << ":" << p.srcPathNumber << "->" << p.destPathNumber;
    *os << " points:";
    for (const auto& [f, l] : p.points)
        *os << " " << f << "=" << l;
    *os << "}";
}

namespace pathloss_test {

namespace fs = std::filesystem;

inline fs::path FixturePath(const std::string& name)
{
    return fs::path(RFCAL_SOURCE_DIR) / "testing" / "fixtures" / "pathloss" / name;
}

inline std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A fresh installation root (RFCAL_ROOT) for one test; the previous value is
// restored and the folder removed at the end. Drive C: is <root>/drive_c.
class TempInstall {
public:
    TempInstall()
    {
        static std::atomic<int> counter{0};
        if (const char* old = std::getenv("RFCAL_ROOT"))
            old_ = old;
        if (const char* drive = std::getenv("RFCAL_DRIVE_C"))
            oldDrive_ = drive;
        root_ = fs::temp_directory_path() /
                ("rfcal_pathloss_" + std::to_string(getpid()) + "_" + std::to_string(counter++));
        fs::remove_all(root_);
        fs::create_directories(root_ / "drive_c");
        root_ = fs::canonical(root_);
        setenv("RFCAL_ROOT", root_.c_str(), 1);
        unsetenv("RFCAL_DRIVE_C");
    }
    ~TempInstall()
    {
        if (old_)
            setenv("RFCAL_ROOT", old_->c_str(), 1);
        else
            unsetenv("RFCAL_ROOT");
        if (oldDrive_)
            setenv("RFCAL_DRIVE_C", oldDrive_->c_str(), 1);
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    TempInstall(const TempInstall&) = delete;
    TempInstall& operator=(const TempInstall&) = delete;

    const fs::path& Root() const { return root_; }
    // The file system path of a "C:\..." text below this root.
    fs::path DriveC(const std::string& relative) const { return root_ / "drive_c" / relative; }

    // Copies a fixture to C:\<relative> and returns the Windows path text.
    std::string InstallFixture(const std::string& fixture, const std::string& relative) const
    {
        const fs::path target = DriveC(relative);
        fs::create_directories(target.parent_path());
        fs::copy_file(FixturePath(fixture), target, fs::copy_options::overwrite_existing);
        return WinPath(relative);
    }
    // Writes C:\<relative> and returns the Windows path text.
    std::string WriteFile(const std::string& relative, const std::string& content) const
    {
        const fs::path target = DriveC(relative);
        fs::create_directories(target.parent_path());
        std::ofstream(target, std::ios::binary) << content;
        return WinPath(relative);
    }
    static std::string WinPath(std::string relative)
    {
        for (char& c : relative)
            if (c == '/')
                c = '\\';
        return "C:\\" + relative;
    }

private:
    fs::path root_;
    std::optional<std::string> old_;
    std::optional<std::string> oldDrive_;
};

// Texts that reach the client through the error and debug streams while the
// object lives (each text as written, with its line end).
class StreamCapture {
public:
    StreamCapture()
    {
        ErrorStreamHook.Bind(&errors, &Append);
        DebugStreamHook.Bind(&debug, &Append);
    }
    ~StreamCapture()
    {
        ErrorStreamHook.Bind(nullptr, nullptr);
        DebugStreamHook.Bind(nullptr, nullptr);
    }
    StreamCapture(const StreamCapture&) = delete;
    StreamCapture& operator=(const StreamCapture&) = delete;

    std::vector<std::string> errors;
    std::vector<std::string> debug;

private:
    static void Append(void* context, const std::string& text)
    {
        static_cast<std::vector<std::string>*>(context)->push_back(text);
    }
};

// Runs f and returns the CApplicationException it throws.
template <class F>
CApplicationException Thrown(F f)
{
    try {
        f();
    } catch (const CApplicationException& e) {
        return e;
    }
    ADD_FAILURE() << "no CApplicationException";
    return CApplicationException("", "");
}

} // namespace pathloss_test
