#pragma once
// Helpers of the front-end tests: a fresh installation root, fixture files,
// the paths of the server executables.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <unistd.h>

namespace server_test {

inline const char* ServerExe() { return RFCAL_SERVER_EXE; }
inline const char* FixtureServerExe() { return RFCAL_FIXTURE_SERVER_EXE; }
inline std::string SourceDir() { return RFCAL_SOURCE_DIR; }

// A fresh folder set as RFCAL_ROOT while the object lives (removed after).
class ScratchRoot {
public:
    ScratchRoot() {
        char pattern[] = "/tmp/rfcal_server_XXXXXX";
        path_ = ::mkdtemp(pattern);
        if (const char* old = std::getenv("RFCAL_ROOT")) old_ = old;
        ::setenv("RFCAL_ROOT", path_.c_str(), 1);
    }
    ~ScratchRoot() {
        if (old_)
            ::setenv("RFCAL_ROOT", old_->c_str(), 1);
        else
            ::unsetenv("RFCAL_ROOT");
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchRoot(const ScratchRoot&) = delete;
    ScratchRoot& operator=(const ScratchRoot&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::string Env() const { return "RFCAL_ROOT=" + path_.string(); }

    // Writes a file below the root; returns its absolute path.
    std::string Write(const std::string& relative, const std::string& text) const {
        const std::filesystem::path p = path_ / relative;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
        return p.string();
    }

    // A station configuration file that switches the message streams on.
    void EnableMessageStreams() const {
        Write("drive_c/Zentrova/KIVRA/Databases/StationConfig.xml",
              "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
              "<!DOCTYPE StationConfiguration [ <!ELEMENT ItemGroup (ConfigItem*)> "
              "<!ATTLIST ItemGroup id ID #REQUIRED> ]>\n"
              "<StationConfiguration><ItemGroup id=\"BoolItems\">"
              "<ConfigItem name=\"enableServerDebugLogsOutput\" value=\"1\"/>"
              "</ItemGroup></StationConfiguration>\n");
    }

private:
    std::filesystem::path path_;
    std::optional<std::string> old_;
};

}  // namespace server_test
