#pragma once
// A scratch folder per fuzzing process, made the installation root, so that
// what a target reads or writes below the root stays inside it; and the input
// written to a file there, for the readers of files.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fuzz_support {

inline const std::filesystem::path& ScratchFolder()
{
    static const std::filesystem::path folder = [] {
        // scripts/fuzz names a folder that it removes at the end: fuzzing
        // processes that time out or crash leave theirs behind.
        const char* base = std::getenv("RFCAL_FUZZ_SCRATCH");
        const std::filesystem::path parent = base != nullptr ? std::filesystem::path(base)
                                                             : std::filesystem::temp_directory_path();
        std::string pattern = (parent / "rfcal_fuzz_XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            std::abort();
        const std::filesystem::path p = pattern;
        ::setenv("RFCAL_ROOT", p.c_str(), 1);
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(ScratchFolder(), ec);
        });
        return p;
    }();
    return folder;
}

// Writes the input to <scratch>/<name> (replacing it) and returns the path.
inline std::string WriteInputFile(const uint8_t* data, size_t size, const char* name)
{
    const std::string path = (ScratchFolder() / name).string();
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr)
        std::abort();
    if (size > 0 && std::fwrite(data, 1, size, f) != size)
        std::abort();
    std::fclose(f);
    return path;
}

} // namespace fuzz_support
