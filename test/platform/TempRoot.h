#pragma once
// A fresh folder under the system's temporary folder, set as RFCAL_ROOT for the
// lifetime of the object (the previous environment is restored), removed at
// the end.
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace platform_test {

class EnvGuard {
public:
    explicit EnvGuard(std::vector<std::string> names) : m_names(std::move(names))
    {
        for (const auto& n : m_names) {
            const char* v = std::getenv(n.c_str());
            m_saved.push_back(v ? std::optional<std::string>(v) : std::nullopt);
        }
    }
    ~EnvGuard()
    {
        for (size_t i = 0; i < m_names.size(); ++i) {
            if (m_saved[i])
                setenv(m_names[i].c_str(), m_saved[i]->c_str(), 1);
            else
                unsetenv(m_names[i].c_str());
        }
    }
    EnvGuard(const EnvGuard&) = delete;
    EnvGuard& operator=(const EnvGuard&) = delete;

private:
    std::vector<std::string> m_names;
    std::vector<std::optional<std::string>> m_saved;
};

class TempRoot {
public:
    TempRoot()
        : m_env({"RFCAL_ROOT", "XDG_DATA_HOME", "HOME", "RFCAL_DRIVE_C", "RFCAL_DRIVE_S", "RFCAL_DRIVE_D"})
    {
        static std::atomic<int> counter{0};
        m_path = std::filesystem::temp_directory_path() /
                 ("rfcal_platform_test_" + std::to_string(getpid()) + "_" + std::to_string(counter++));
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
        m_path = std::filesystem::canonical(m_path);
        setenv("RFCAL_ROOT", m_path.c_str(), 1);
        unsetenv("RFCAL_DRIVE_C");
        unsetenv("RFCAL_DRIVE_S");
        unsetenv("RFCAL_DRIVE_D");
    }
    ~TempRoot()
    {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    TempRoot(const TempRoot&) = delete;
    TempRoot& operator=(const TempRoot&) = delete;

    const std::filesystem::path& Path() const { return m_path; }

    // Creates a file (and its folders) below the root.
    std::filesystem::path File(const std::string& relative, const std::string& content = "x") const
    {
        auto p = m_path / relative;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p) << content;
        return p;
    }
    std::filesystem::path Dir(const std::string& relative) const
    {
        auto p = m_path / relative;
        std::filesystem::create_directories(p);
        return p;
    }

private:
    EnvGuard m_env;
    std::filesystem::path m_path;
};

} // namespace platform_test
