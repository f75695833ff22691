#include "core/CModuleVersion.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

void Put16(Bytes& b, uint16_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(Bytes& b, uint32_t v) {
    Put16(b, static_cast<uint16_t>(v));
    Put16(b, static_cast<uint16_t>(v >> 16));
}
void Set32(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}
void Pad4(Bytes& b) {
    while (b.size() % 4) b.push_back(0);
}

// One version-resource block: header, key, value, children.
Bytes VersionBlock(const std::string& key, uint16_t type, const Bytes& value, uint16_t valueLength,
                   const std::vector<Bytes>& children) {
    Bytes b(6, 0);
    for (char c : key) Put16(b, static_cast<uint16_t>(static_cast<unsigned char>(c)));
    Put16(b, 0);
    Pad4(b);
    b.insert(b.end(), value.begin(), value.end());
    Pad4(b);
    for (const Bytes& c : children) {
        b.insert(b.end(), c.begin(), c.end());
        Pad4(b);
    }
    b[0] = static_cast<uint8_t>(b.size());
    b[1] = static_cast<uint8_t>(b.size() >> 8);
    b[2] = static_cast<uint8_t>(valueLength);
    b[3] = static_cast<uint8_t>(valueLength >> 8);
    b[4] = static_cast<uint8_t>(type);
    return b;
}

Bytes Text(const std::string& name, const std::string& text) {
    Bytes v;
    for (char c : text) Put16(v, static_cast<uint16_t>(static_cast<unsigned char>(c)));
    Put16(v, 0);
    return VersionBlock(name, 1, v, static_cast<uint16_t>(text.size() + 1), {});
}

Bytes VersionInfo(bool withProductVersion) {
    Bytes fixed;
    Put32(fixed, 0xFEEF04BD);
    Put32(fixed, 0x00010000);
    Put32(fixed, (1u << 16) | 2);  // file version 1.2.3.4
    Put32(fixed, (3u << 16) | 4);
    Put32(fixed, (10u << 16) | 20);  // product version 10.20.30.40
    Put32(fixed, (30u << 16) | 40);
    for (int i = 0; i < 7; ++i) Put32(fixed, 0);
    std::vector<Bytes> strings{Text("FileDescription", "Test tool")};
    if (withProductVersion) strings.push_back(Text("ProductVersion", "5.6.7-beta"));
    Bytes table = VersionBlock("040904b0", 1, {}, 0, strings);
    Bytes stringInfo = VersionBlock("StringFileInfo", 1, {}, 0, {table});
    Bytes translation;
    Put16(translation, 0x0409);
    Put16(translation, 0x04b0);
    Bytes var = VersionBlock("Translation", 0, translation, 4, {});
    Bytes varInfo = VersionBlock("VarFileInfo", 1, {}, 0, {var});
    return VersionBlock("VS_VERSION_INFO", 0, fixed, 52, {stringInfo, varInfo});
}

// A minimal 32-bit PE file whose only section holds the version resource.
Bytes PeFile(const Bytes& version) {
    const uint32_t sectionRva = 0x1000, raw = 0x200;
    Bytes rsrc;
    auto directory = [&](uint32_t id, uint32_t offset) {
        for (int i = 0; i < 3; ++i) Put32(rsrc, 0);
        Put16(rsrc, 0);
        Put16(rsrc, 1);
        Put32(rsrc, id);
        Put32(rsrc, offset);
    };
    directory(16, 0x80000000u | 0x18);
    directory(1, 0x80000000u | 0x30);
    directory(0x409, 0x48);
    Put32(rsrc, sectionRva + 0x58);
    Put32(rsrc, static_cast<uint32_t>(version.size()));
    Put32(rsrc, 0);
    Put32(rsrc, 0);
    rsrc.insert(rsrc.end(), version.begin(), version.end());

    Bytes f(raw, 0);
    f[0] = 'M';
    f[1] = 'Z';
    Set32(f, 0x3C, 0x40);
    Set32(f, 0x40, 0x00004550);
    f[0x44] = 0x4c;
    f[0x45] = 0x01;
    f[0x46] = 1;        // one section
    f[0x54] = 224;      // optional header size
    const size_t opt = 0x58;
    f[opt] = 0x0b;
    f[opt + 1] = 0x01;  // PE32
    Set32(f, opt + 92, 16);
    Set32(f, opt + 96 + 2 * 8, sectionRva);
    Set32(f, opt + 96 + 2 * 8 + 4, static_cast<uint32_t>(rsrc.size()));
    const size_t section = opt + 224;
    std::memcpy(&f[section], ".rsrc", 5);
    Set32(f, section + 8, static_cast<uint32_t>(rsrc.size()));
    Set32(f, section + 12, sectionRva);
    Set32(f, section + 16, static_cast<uint32_t>(rsrc.size()));
    Set32(f, section + 20, raw);
    f.insert(f.end(), rsrc.begin(), rsrc.end());
    return f;
}

class ModuleVersionTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("rfcal_modver_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string Write(const std::string& name, const Bytes& bytes) {
        const std::filesystem::path p = dir / name;
        std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                  static_cast<std::streamsize>(bytes.size()));
        return p.string();
    }
    std::filesystem::path dir;
};

TEST_F(ModuleVersionTest, NumericVersionsAndDescription) {
    CModuleVersion v;
    EXPECT_TRUE(v.ReadVersionInfo(Write("tool.exe", PeFile(VersionInfo(true)))));
    EXPECT_EQ(v.fileVersion, "1,2,3,4");
    EXPECT_EQ(v.productVersion, "10,20,30,40");
    EXPECT_EQ(v.fileDescription, "Test tool");
}

TEST_F(ModuleVersionTest, ProductVersionStringOrNumericFallback) {
    CModuleVersion_V2 v;
    EXPECT_TRUE(v.ReadProductVersion(Write("a.exe", PeFile(VersionInfo(true)))));
    EXPECT_EQ(v.fileVersion, "5.6.7-beta");
    EXPECT_EQ(v.productVersion, "5.6.7-beta");
    EXPECT_EQ(v.fileDescription, "");
    CModuleVersion_V2 w;
    EXPECT_TRUE(w.ReadVersionInfoExtended(Write("b.exe", PeFile(VersionInfo(false)))));
    EXPECT_EQ(w.fileVersion, "1,2,3,4");
    EXPECT_EQ(w.fileDescription, "Test tool");
}

TEST_F(ModuleVersionTest, FilesWithoutAVersionResource) {
    CModuleVersion v;
    EXPECT_FALSE(v.ReadVersionInfo((dir / "missing.exe").string()));
    EXPECT_FALSE(v.ReadVersionInfo(Write("text.exe", Bytes{'h', 'i'})));
    Bytes broken = PeFile(VersionInfo(true));
    broken.resize(0x210);  // resource section cut short
    EXPECT_FALSE(v.ReadVersionInfo(Write("cut.exe", broken)));
    EXPECT_FALSE(v.ReadVersionInfo("/proc/self/exe"));  // an ELF file
    EXPECT_EQ(v.fileVersion, "");
    CModuleVersion_V2 v2;
    EXPECT_FALSE(v2.ReadVersionInfo((dir / "missing.exe").string()));
}

TEST_F(ModuleVersionTest, CorruptBlocksNeverReadPastTheData) {
    Bytes good = PeFile(VersionInfo(true));
    // Every single-byte corruption of the resource section stays inside the file.
    for (size_t at = 0x200; at < good.size(); ++at) {
        Bytes bad = good;
        bad[at] = 0xFF;
        CModuleVersion v;
        v.ReadVersionInfo(Write("bad.exe", bad));
    }
}

TEST(FilePathTest, FolderParts) {
    CFilePath p;
    p.SetPath("C:\\a\\b.txt");
    EXPECT_EQ(p.GetFolder(), "C:\\a");
    p.SetPath("b.txt");
    EXPECT_EQ(p.GetFolder(), "");
    EXPECT_TRUE(p.FolderExists());
    p.SetPath("/tmp/x");
    EXPECT_TRUE(p.FolderExists());
    p.SetPath("/no/such/folder/x");
    EXPECT_FALSE(p.FolderExists());
}

TEST(ResolvePathTest, DrivePathsStayOthersJoinTheExecutableFolder) {
    CModuleVersion_V2 v;
    EXPECT_EQ(v.ResolvePath("C:\\x.exe"), "C:\\x.exe");
    CFilePath exe;
    exe.SetPath(std::filesystem::read_symlink("/proc/self/exe").string());
    EXPECT_EQ(v.ResolvePath("C:\\"), exe.GetFolder() + "\\C:\\");
    EXPECT_EQ(v.ResolvePath("..\\tool.exe"), exe.GetFolder() + "\\..\\tool.exe");
}

}  // namespace
