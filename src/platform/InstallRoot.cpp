#include "platform/InstallRoot.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace platform {
namespace {

const char* NonEmptyEnv(const char* name)
{
    const char* v = std::getenv(name);
    return v && *v ? v : nullptr;
}

std::filesystem::path HomeFolder()
{
    if (const char* home = NonEmptyEnv("HOME"))
        return home;
    std::vector<char> buf(16384);
    passwd pw{};
    passwd* result = nullptr;
    if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &result) == 0 && result && result->pw_dir &&
        *result->pw_dir)
        return result->pw_dir;
    return std::filesystem::temp_directory_path();
}

} // namespace

std::filesystem::path InstallRoot()
{
    if (const char* root = NonEmptyEnv("RFCAL_ROOT")) {
        std::filesystem::path p(root);
        if (p.is_relative()) {
            std::error_code ec;
            auto abs = std::filesystem::absolute(p, ec);
            if (!ec)
                p = abs;
        }
        return p;
    }
    if (const char* xdg = NonEmptyEnv("XDG_DATA_HOME")) {
        std::filesystem::path p(xdg);
        if (p.is_absolute())  // the XDG rule: relative values are ignored
            return p / "rfcal";
    }
    return HomeFolder() / ".local" / "share" / "rfcal";
}

} // namespace platform
