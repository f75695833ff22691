#pragma once
// A fresh temporary installation root, set as RFCAL_ROOT for the object's
// lifetime; the previous value is restored and the folder removed at the end.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace test_support {

class TempInstallRoot {
public:
    explicit TempInstallRoot(const char* tag = "rfcal_test")
    {
        std::string pattern = (std::filesystem::temp_directory_path() / (std::string(tag) + "_XXXXXX")).string();
        if (!mkdtemp(pattern.data()))
            std::abort();  // no temporary folder: nothing a test can do
        path_ = pattern;
        const char* old = std::getenv("RFCAL_ROOT");
        hadOld_ = old != nullptr;
        if (old)
            old_ = old;
        setenv("RFCAL_ROOT", path_.c_str(), 1);
    }
    ~TempInstallRoot()
    {
        if (hadOld_)
            setenv("RFCAL_ROOT", old_.c_str(), 1);
        else
            unsetenv("RFCAL_ROOT");
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempInstallRoot(const TempInstallRoot&) = delete;
    TempInstallRoot& operator=(const TempInstallRoot&) = delete;

    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
    std::string old_;
    bool hadOld_ = false;
};

} // namespace test_support
