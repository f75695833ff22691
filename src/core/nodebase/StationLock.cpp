#include "core/nodebase/StationLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "base/CApplicationException.h"
#include "logging/streams/CUIManagerV1_0.h"
#include "platform/InstallRoot.h"

std::string StationLock::PathOf(const std::string& name) {
    return (platform::InstallRoot() / "locks" / (name + ".lock")).string();
}

StationLock::StationLock(const std::string& name) {
    const std::string path = PathOf(name);
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
        GetUIManager()->WriteError("Station lock unavailable, working unlocked: " + path + ": " + std::strerror(errno),
                                   true);
        return;
    }
    int rc;
    do {
        rc = ::flock(fd, LOCK_EX);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        ::close(fd);
        return;
    }
    fd_ = fd;
}

StationLock::~StationLock() {
    if (fd_ >= 0) {
        ::flock(fd_, LOCK_UN);
        ::close(fd_);
    }
}
