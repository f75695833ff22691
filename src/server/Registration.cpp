#include "server/Registration.h"

#include <fstream>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "platform/InstallRoot.h"

namespace registration {

std::filesystem::path RegistrationFile() {
    return platform::InstallRoot() / "registration" / "RFCalibration.json";
}

bool RegisterServer(const std::filesystem::path& executable, std::string& error) {
    const std::filesystem::path file = RegistrationFile();
    const nlohmann::json content = {
        {"ProgID", kProgId},
        {"VersionIndependentProgID", kVersionIndependentProgId},
        {"Description", kClassDescription},
        {"Version", kVersion},
        {"CLSID", kClassId},
        {"AppID", kAppId},
        {"AppName", kAppName},
        {"TypeLib", kTypeLibId},
        {"LocalServer32", executable.string() + " --embedding"},
        {"ServerExecutable", executable.string()},
    };
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) {
        error = "cannot create " + file.parent_path().string() + ": " + ec.message();
        return false;
    }
    const std::filesystem::path temp = file.string() + ".tmp" + std::to_string(::getpid());
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << content.dump(2) << '\n';
        out.close();
        if (!out) {
            std::filesystem::remove(temp, ec);
            error = "cannot write " + temp.string();
            return false;
        }
    }
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        error = "cannot write " + file.string();
        return false;
    }
    return true;
}

bool UnregisterServer(std::string& error) {
    std::error_code ec;
    std::filesystem::remove(RegistrationFile(), ec);
    if (ec) {
        error = "cannot remove " + RegistrationFile().string() + ": " + ec.message();
        return false;
    }
    return true;
}

std::filesystem::path CurrentExecutable() {
    std::error_code ec;
    std::filesystem::path p = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : p;
}

} // namespace registration
