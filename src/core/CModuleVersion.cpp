#include "core/CModuleVersion.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <system_error>
#include <vector>

#include "platform/Codepage.h"
#include "platform/PathMap.h"
#include "platform/WinFormat.h"

namespace {

using Bytes = std::vector<uint8_t>;

uint16_t U16(const Bytes& b, size_t at) { return static_cast<uint16_t>(b[at] | (b[at + 1] << 8)); }
uint32_t U32(const Bytes& b, size_t at) {
    return static_cast<uint32_t>(b[at]) | (static_cast<uint32_t>(b[at + 1]) << 8) |
           (static_cast<uint32_t>(b[at + 2]) << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}
bool Has(const Bytes& b, size_t at, size_t n) { return at <= b.size() && n <= b.size() - at; }

// The whole file when it starts like a PE file ("MZ"); other files are not read.
std::optional<Bytes> ReadPeFile(const std::string& path) {
    std::ifstream in(platform::MapPath(path), std::ios::binary);
    char magic[2] = {0, 0};
    if (!in || !in.read(magic, 2) || magic[0] != 'M' || magic[1] != 'Z') return std::nullopt;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size <= 0) return std::nullopt;
    Bytes data(static_cast<size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(data.data()), size)) return std::nullopt;
    return data;
}

// The VS_VERSIONINFO block of a PE file's resources; nothing for other files.
std::optional<Bytes> VersionResource(const Bytes& file) {
    if (!Has(file, 0, 0x40) || file[0] != 'M' || file[1] != 'Z') return std::nullopt;
    const size_t pe = U32(file, 0x3C);
    if (!Has(file, pe, 24) || U32(file, pe) != 0x00004550u) return std::nullopt;
    const uint16_t sections = U16(file, pe + 6);
    const uint16_t optionalSize = U16(file, pe + 20);
    const size_t opt = pe + 24;
    if (!Has(file, opt, optionalSize) || optionalSize < 2) return std::nullopt;
    const uint16_t magic = U16(file, opt);
    const size_t countAt = magic == 0x20b ? 108 : magic == 0x10b ? 92 : 0;
    if (countAt == 0 || optionalSize < countAt + 4) return std::nullopt;
    if (U32(file, opt + countAt) < 3 || optionalSize < countAt + 4 + 3 * 8) return std::nullopt;
    const uint32_t resourceRva = U32(file, opt + countAt + 4 + 2 * 8);
    if (resourceRva == 0) return std::nullopt;

    const size_t sectionTable = opt + optionalSize;
    auto toOffset = [&](uint32_t rva) -> std::optional<size_t> {
        for (uint16_t i = 0; i < sections; ++i) {
            const size_t s = sectionTable + size_t{i} * 40;
            if (!Has(file, s, 40)) return std::nullopt;
            const uint32_t va = U32(file, s + 12), rawSize = U32(file, s + 16), raw = U32(file, s + 20);
            const uint32_t size = std::max(U32(file, s + 8), rawSize);
            if (rva >= va && rva - va < size) {
                if (rva - va >= rawSize) return std::nullopt;
                return size_t{raw} + (rva - va);
            }
        }
        return std::nullopt;
    };
    const std::optional<size_t> root = toOffset(resourceRva);
    if (!root) return std::nullopt;

    // Picks the entry with the id (or the first entry when id < 0) of a
    // resource directory; returns the entry's offset field.
    auto entry = [&](size_t dir, int32_t id) -> std::optional<uint32_t> {
        if (!Has(file, dir, 16)) return std::nullopt;
        const size_t count = size_t{U16(file, dir + 12)} + U16(file, dir + 14);
        for (size_t i = 0; i < count; ++i) {
            const size_t e = dir + 16 + i * 8;
            if (!Has(file, e, 8)) return std::nullopt;
            const uint32_t name = U32(file, e);
            if (id < 0 || (!(name & 0x80000000u) && name == static_cast<uint32_t>(id))) return U32(file, e + 4);
        }
        return std::nullopt;
    };
    auto subdirectory = [&](std::optional<uint32_t> off) -> std::optional<size_t> {
        if (!off || !(*off & 0x80000000u)) return std::nullopt;
        return *root + (*off & 0x7FFFFFFFu);
    };
    const std::optional<size_t> names = subdirectory(entry(*root, 16));  // RT_VERSION
    if (!names) return std::nullopt;
    const std::optional<size_t> languages = subdirectory(entry(*names, -1));
    if (!languages) return std::nullopt;
    const std::optional<uint32_t> dataEntry = entry(*languages, -1);
    if (!dataEntry || (*dataEntry & 0x80000000u)) return std::nullopt;
    const size_t data = *root + *dataEntry;
    if (!Has(file, data, 16)) return std::nullopt;
    const std::optional<size_t> at = toOffset(U32(file, data));
    const uint32_t size = U32(file, data + 4);
    if (!at || size == 0 || !Has(file, *at, size)) return std::nullopt;
    return Bytes(file.begin() + static_cast<std::ptrdiff_t>(*at),
                 file.begin() + static_cast<std::ptrdiff_t>(*at + size));
}

// One block of a version resource: length, value length, type, key, value
// and children.
struct Block {
    size_t start = 0, end = 0;
    uint16_t valueLength = 0, type = 0;
    std::u16string key;
    size_t value = 0, children = 0;
};

size_t Align4(size_t v) { return (v + 3) & ~size_t{3}; }

std::optional<Block> ParseBlock(const Bytes& b, size_t start, size_t limit) {
    if (!Has(b, start, 6) || start + 6 > limit) return std::nullopt;
    Block k;
    k.start = start;
    const uint16_t length = U16(b, start);
    if (length < 6 || start + length > limit) return std::nullopt;
    k.end = start + length;
    k.valueLength = U16(b, start + 2);
    k.type = U16(b, start + 4);
    size_t at = start + 6;
    while (at + 1 < k.end && U16(b, at) != 0) {
        k.key.push_back(static_cast<char16_t>(U16(b, at)));
        at += 2;
    }
    at += 2;
    k.value = Align4(at);
    const size_t valueBytes = k.type == 1 ? size_t{k.valueLength} * 2 : k.valueLength;
    k.children = Align4(k.value + valueBytes);
    if (k.value > k.end) k.value = k.end;
    if (k.children > k.end) k.children = k.end;
    return k;
}

std::vector<Block> Children(const Bytes& b, const Block& parent) {
    std::vector<Block> list;
    for (size_t at = parent.children; at < parent.end;) {
        std::optional<Block> c = ParseBlock(b, at, parent.end);
        if (!c) break;
        list.push_back(*c);
        at = Align4(c->end);
    }
    return list;
}

bool KeyEquals(const std::u16string& key, const std::string& ascii) {
    if (key.size() != ascii.size()) return false;
    for (size_t i = 0; i < key.size(); ++i) {
        char16_t a = key[i], c = static_cast<char16_t>(static_cast<unsigned char>(ascii[i]));
        if (a >= 'A' && a <= 'Z') a = static_cast<char16_t>(a + 32);
        if (c >= 'A' && c <= 'Z') c = static_cast<char16_t>(c + 32);
        if (a != c) return false;
    }
    return true;
}

std::optional<Block> Child(const Bytes& b, const Block& parent, const std::string& key) {
    for (const Block& c : Children(b, parent))
        if (KeyEquals(c.key, key)) return c;
    return std::nullopt;
}

// The text of a string value, in the system code page.
std::string TextValue(const Bytes& b, const Block& k) {
    std::string utf8;
    for (size_t at = k.value; at + 1 < k.end; at += 2) {
        uint32_t c = U16(b, at);
        if (c == 0) break;
        if (c >= 0xD800 && c < 0xDC00 && at + 3 < k.end) {
            const uint32_t low = U16(b, at + 2);
            if (low >= 0xDC00 && low < 0xE000) {
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                at += 2;
            }
        }
        if (c < 0x80) {
            utf8 += static_cast<char>(c);
        } else if (c < 0x800) {
            utf8 += static_cast<char>(0xC0 | (c >> 6));
            utf8 += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            utf8 += static_cast<char>(0xE0 | (c >> 12));
            utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            utf8 += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            utf8 += static_cast<char>(0xF0 | (c >> 18));
            utf8 += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            utf8 += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return platform::Utf8ToCp1252(utf8);
}

struct VersionInfo {
    Bytes data;
    Block root;
};

std::optional<VersionInfo> LoadVersionInfo(const std::string& path) {
    std::optional<Bytes> file = ReadPeFile(path);
    if (!file) return std::nullopt;
    std::optional<Bytes> resource = VersionResource(*file);
    if (!resource) return std::nullopt;
    std::optional<Block> root = ParseBlock(*resource, 0, resource->size());
    if (!root) return std::nullopt;
    return VersionInfo{std::move(*resource), *root};
}

// "\VarFileInfo\Translation": the first language and code page as "%04x%04x".
std::optional<std::string> FirstTranslation(const VersionInfo& v) {
    std::optional<Block> var = Child(v.data, v.root, "VarFileInfo");
    if (!var) return std::nullopt;
    std::optional<Block> translation = Child(v.data, *var, "Translation");
    if (!translation || translation->valueLength < 4 || !Has(v.data, translation->value, 4)) return std::nullopt;
    return platform::WinFormat("%04x%04x", U16(v.data, translation->value), U16(v.data, translation->value + 2));
}

// "\StringFileInfo\<translation>\<name>".
std::optional<std::string> StringValue(const VersionInfo& v, const std::string& translation, const std::string& name) {
    std::optional<Block> info = Child(v.data, v.root, "StringFileInfo");
    if (!info) return std::nullopt;
    std::optional<Block> table = Child(v.data, *info, translation);
    if (!table) return std::nullopt;
    std::optional<Block> text = Child(v.data, *table, name);
    if (!text) return std::nullopt;
    return TextValue(v.data, *text);
}

std::string ExecutablePath() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || exe.native().size() > 1024) return std::string();
    return exe.string();
}

}  // namespace

// ---- CFilePath ----

std::string CFilePath::GetFolder() const {
    const size_t at = path_.find_last_of("\\/");
    return at == std::string::npos ? std::string() : path_.substr(0, at);
}

bool CFilePath::FolderExists() const {
    const std::string folder = GetFolder();
    if (folder.empty()) return true;
    std::error_code ec;
    return std::filesystem::is_directory(platform::MapPath(folder), ec);
}

// ---- CModuleVersion ----

bool CModuleVersion::ReadVersionInfo(const std::string& path) {
    std::optional<VersionInfo> v = LoadVersionInfo(path);
    if (!v) return false;
    const Bytes& b = v->data;
    if (v->root.valueLength >= 52 && Has(b, v->root.value, 52) && U32(b, v->root.value) == 0xFEEF04BDu) {
        const size_t f = v->root.value;
        auto parts = [&](size_t at) {
            const uint32_t ms = U32(b, at), ls = U32(b, at + 4);
            return platform::WinFormat("%u,%u,%u,%u", ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF);
        };
        fileVersion = parts(f + 8);
        productVersion = parts(f + 16);
    }
    if (std::optional<std::string> translation = FirstTranslation(*v)) {
        if (std::optional<std::string> d = StringValue(*v, *translation, "FileDescription")) fileDescription = *d;
    }
    return true;
}

// ---- CModuleVersion_V2 ----

std::string CModuleVersion_V2::ResolvePath(const std::string& fileName) {
    if (fileName.size() > 3 && fileName[1] == ':') return fileName;
    if (!fileName.empty() && fileName[0] == '/') return fileName;
    const std::string exe = ExecutablePath();
    if (exe.empty()) return std::string();
    CFilePath holder;
    holder.SetPath(exe);
    return holder.GetFolder() + "\\" + fileName;
}

namespace {
bool FileExists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(platform::MapPath(path), ec);
}
}  // namespace

bool CModuleVersion_V2::ReadVersionInfo(const std::string& fileName) {
    const std::string path = ResolvePath(fileName);
    if (!FileExists(path)) return false;
    return CModuleVersion::ReadVersionInfo(path);
}

bool CModuleVersion_V2::ReadVersionInfoExtended(const std::string& fileName) {
    const std::string path = ResolvePath(fileName);
    if (!FileExists(path)) return false;
    return ReadProductVersion(path);
}

bool CModuleVersion_V2::ReadProductVersion(const std::string& path) {
    std::optional<VersionInfo> v = LoadVersionInfo(path);
    if (!v) return false;
    if (std::optional<std::string> translation = FirstTranslation(*v)) {
        const std::string text = StringValue(*v, *translation, "ProductVersion").value_or(std::string());
        fileVersion = text;
        productVersion = text;
    }
    if (!fileVersion.empty()) return true;
    return CModuleVersion::ReadVersionInfo(path);
}
