#pragma once
// The installation root: every file the server reads or writes by a fixed
// Windows-style path lives below it (drive folders, settings, logs).
#include <filesystem>

namespace platform {

// RFCAL_ROOT when set and not empty, else "$XDG_DATA_HOME/rfcal" (when
// XDG_DATA_HOME is an absolute path), else "$HOME/.local/share/rfcal" (HOME
// from the password database when unset). A relative RFCAL_ROOT is made
// absolute against the current folder. Read on every call, so tests can change
// it with setenv. Nothing is created.
std::filesystem::path InstallRoot();

} // namespace platform
