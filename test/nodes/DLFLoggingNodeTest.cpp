// The DLF logging node: its lists and file name, and a test tree of a start
// node, emulator traffic and a stop node against the phone emulator.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <regex>
#include <sstream>
#include <thread>

#include "support/StreamsStationConfig.h"
#include "support/TempInstallRoot.h"
#include "base/CDataSetCollection.h"
#include "core/TestDatabase.h"
#include "base/CApplicationException.h"
#include "logging/streams/CUIManagerV1_0.h"
#include "core/VOVIRE_CTest.h"
#include "core/nodebase/CCommonAlgorithmManager.h"
#include "logging/streams/MessageCallback.h"
#include "nodes/utility/CGenericDLFLogging.h"
#include "nodes/utility/DelimitedLists.h"
#include "phone_emulator/PhoneModel.h"
#include "phone_emulator/UnsolicitedTraffic.h"
#include "phonelib/diag/CSerialPort.h"
#include "phonelib/diag/Diag_FTM.h"
#include "phonelib/diag/DlixApi.h"
#include "platform/PathMap.h"
#include "repository/IGlobalRepository.h"

namespace {

using Bytes = std::vector<uint8_t>;

TEST(DlfLoggingListsTest, EquipmentIdsCodesAndFileNames)
{
    EXPECT_EQ(CGenericDLFLogging::LogCodeEquipmentId(0x5082), 5);
    EXPECT_EQ(CGenericDLFLogging::LogCodeEquipmentId(0x1098), 1);
    EXPECT_EQ(CGenericDLFLogging::LogCodeEquipmentId(0x0FFF), 0);
    EXPECT_EQ(CGenericDLFLogging::LogCodeEquipmentId(0xF000), 15);

    // ";" splits before ","; each item is read with base 0.
    EXPECT_EQ(CGenericDLFLogging::ParseLogCodes("0x5082,0x5260"), (std::vector<uint16_t>{0x5082, 0x5260}));
    EXPECT_EQ(CGenericDLFLogging::ParseLogCodes("0x10;010;16"), (std::vector<uint16_t>{0x10, 8, 16}));
    EXPECT_EQ(CGenericDLFLogging::ParseLogCodes("0x1098,0x10C0;0x5082"), (std::vector<uint16_t>{0x1098, 0x5082}));
    EXPECT_TRUE(CGenericDLFLogging::ParseLogCodes("").empty());

    EXPECT_EQ(CGenericDLFLogging::ComposeFileName(7, 5, 9, ""), "C:\\Zentrova\\KIVRA\\Temp\\DLFLog_07h05m09s.dlf");
    EXPECT_EQ(CGenericDLFLogging::ComposeFileName(23, 59, 0, "UUT42"),
              "C:\\Zentrova\\KIVRA\\Temp\\DLFLog_23h59m00s_UUT42.dlf");
}

TEST(DelimitedListsTest, UnsignedShortLists)
{
    struct Case {
        std::string text;
        std::vector<uint16_t> values;
    };
    const std::vector<Case> cases = {
        {"1,2,3", {1, 2, 3}},   {"1;2;3", {1, 2, 3}}, {"1;2,3", {1, 2}},     {" 7 , 8", {7, 8}},
        {"", {}},               {"4,,5", {4, 4, 5}},  {"4,", {4, 4}},       {"65535,65536", {65535, 65535}},
        {"12abc;0x10", {12, 0}},
    };
    for (const Case& c : cases) {
        std::vector<uint16_t> out{99};
        ParseDelimitedListToUShortVector(c.text, out, true);
        EXPECT_EQ(out, c.values) << c.text;
    }
    std::vector<uint16_t> kept{9};
    ParseDelimitedListToUShortVector("1", kept, false);
    EXPECT_EQ(kept, (std::vector<uint16_t>{9, 1}));
}

TEST(DlfLoggingDeclarationTest, RecordListsTheFiveParametersWithTheirDefaults)
{
    VOVIRE_CTestClassInfo* info = FindTestClassInfo("DEVud_DLFLogging");
    ASSERT_NE(info, nullptr);
    struct Expected {
        const char* name;
        int32_t typeCode;
        const char* defaultText;
        const char* description;
    };
    const std::vector<Expected> expected = {
        {"List of Log Packets", 4, "0x5082,0x5260", ""},
        {"List of Events", 4, "", ""},
        {"Start or Stop?", 0, "1", "1=Start, 0=Stop"},
        {"Use PC Time?", 0, "1", "0=Phone Time, 1=PC Time"},
        {"List of Debug Messages", 4, "",
         "In the format of <SUBSYSTEM>,<REAL_TIME_MASK>,...  for example 0,255 starts subsystem 0 with a realtime "
         "mask of 255"},
    };
    int32_t lastOrdinal = -1;
    for (const Expected& e : expected) {
        const ParameterDescriptor* found = nullptr;
        for (const auto& entry : info->GetDescriptors())
            if (entry.second.name == e.name)
                found = &entry.second;
        ASSERT_NE(found, nullptr) << e.name;
        EXPECT_EQ(found->typeCode, e.typeCode) << e.name;
        EXPECT_EQ(found->defaultText, e.defaultText) << e.name;
        EXPECT_EQ(found->description, e.description) << e.name;
        EXPECT_GT(found->memberOffset, lastOrdinal) << e.name;  // member order
        lastOrdinal = found->memberOffset;
    }
    // The common test parameters come first.
    bool common = false;
    for (const auto& entry : info->GetDescriptors())
        common = common || entry.second.name == "Enable DLF Logging";
    EXPECT_TRUE(common);
}

// Phone services that hand out the emulator's handle.
class EmulatorServices : public phone_seam::IPhoneServices {
public:
    DLIX_HANDLE handle = nullptr;
    phone_seam::PhoneHandle GetPhoneHandle(uint16_t, int32_t, int32_t) override { return handle; }
};

emu::PhoneEmulator* g_trafficPhone = nullptr;
Bytes g_marker = {0xDE, 0xAD, 0xBE, 0xEF, 0x5A};

std::filesystem::path TempFolder()
{
    return platform::MapPath("C:\\Zentrova\\KIVRA\\Temp");
}

std::vector<std::filesystem::path> DlfFiles()
{
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(TempFolder(), ec))
        if (e.path().extension() == ".dlf")
            files.push_back(e.path());
    return files;
}

std::string ReadAll(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A test-only node standing where a tree would wait: the phone sends its
// traffic, and the node returns once the library wrote it to the DLF file.
class TrafficNode : public VOVIRE_CTest {
public:
    bool Run() override
    {
        emu::UnsolicitedTraffic traffic(*g_trafficPhone);
        traffic.Add(emu::PhoneEmulator::LogPacket(0x5082, g_marker, 77));
        traffic.Add(emu::PhoneEmulator::LogPacket(0x1098, {1, 2, 3}));
        emu::DebugMessage m;
        m.format = "during capture";
        traffic.Add(emu::MessagePacket(m));
        traffic.Play();
        const std::string marker(g_marker.begin(), g_marker.end());
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < end) {
            for (const auto& f : DlfFiles())
                if (ReadAll(f).find(marker) != std::string::npos)
                    return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
};
VOVIRE_CTest* CreateTrafficNode()
{
    return new TrafficNode();
}
void DeclareNothing(VOVIRE_CTestClassInfo&) {}
VOVIRE_CTestClassInfo g_trafficClass(&CreateTrafficNode, &DeclareNothing, "DEVud_TestOnlyPhoneTraffic", "1");

// One installation root for the whole program, with a station configuration
// that switches the message streams on (the streams read it once).
class NodesEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        root = std::make_unique<test_support::TempInstallRoot>("rfcal_nodes");
        test_support::WriteStreamsStationConfig(root->Path());
        GetGlobalRepository();
        GetUIManager();
    }
    void TearDown() override { root.reset(); }
    std::unique_ptr<test_support::TempInstallRoot> root;
};
[[maybe_unused]] ::testing::Environment* const g_nodesEnvironment =
    ::testing::AddGlobalTestEnvironment(new NodesEnvironment());

uint16_t NextPort()
{
    static uint16_t next = 5100;
    return next++;
}

class DlfNodeTreeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::error_code ec;
        std::filesystem::remove_all(TempFolder(), ec);
        std::filesystem::create_directories(TempFolder());
        model.Install();
        model.SetLogRange(5, 0xFFF);
        const uint16_t port = NextPort();
        CSerialPort::SetDevicePath(port, phone.OpenPty());
        services.handle = DLIX_ConnectServer(port);
        ASSERT_NE(services.handle, nullptr);
        // The acknowledgement of event reporting off can pass for an event
        // report and go unanswered: keep that wait short.
        DLIX_ConfigureTimeOut(services.handle, TRUX_Timeout_SendSync, 300);
        phone_seam::SetPhoneServices(&services);
        g_trafficPhone = &phone;
        debug.clear();
        DebugStreamHook.Bind(this, &DlfNodeTreeTest::OnDebug);
        GetGlobalRepository()->RemoveValue("UtilityDataSetCollection");
    }
    void TearDown() override
    {
        DebugStreamHook.Bind(nullptr, nullptr);
        phone_seam::SetPhoneServices(nullptr);
        g_trafficPhone = nullptr;
        if (services.handle != nullptr)
            DLIX_DisconnectServer(services.handle);
        phone.Stop();
        GetGlobalRepository()->RemoveValue("UtilityDataSetCollection");
    }
    static void OnDebug(void* context, const std::string& text)
    {
        auto* self = static_cast<DlfNodeTreeTest*>(context);
        std::lock_guard<std::mutex> lock(self->mutex);
        self->debug += text;
    }
    void AddDlfNode(TestDatabase& db, const std::string& name, const std::string& startOrStop)
    {
        const int32_t id = db.AddTest(name, "DEVud_DLFLogging");
        db.AddParameter(id, "List of Log Packets", "0x1098,0x5082,0x10C0", "", "", "");
        db.AddParameter(id, "List of Events", "324;400", "", "", "");
        db.AddParameter(id, "List of Debug Messages", "23,31,5000,4,7", "", "", "");
        db.AddParameter(id, "Start or Stop?", startOrStop, "", "", "");
    }
    // Utility outcomes recorded by the nodes, as {name, status, description}.
    std::vector<std::string> Outcomes()
    {
        std::vector<std::string> out;
        RefPtr<CDataSetCollection> c;
        GetGlobalRepository()->GetItem("UtilityDataSetCollection", c);
        for (int32_t i = 0; i < c->Size(); ++i) {
            RefPtr<IDataSet> ds = (*c)[i];
            out.push_back(ds->GetParameterText(ParamKey("utilityID")) + "|" +
                          ds->GetResultText(ParamKey("utilityStatus")) + "|" +
                          ds->GetResultText(ParamKey("utilityStatusDesc")));
        }
        return out;
    }

    emu::PhoneEmulator phone;
    emu::PhoneModel model{phone};
    EmulatorServices services;
    std::mutex mutex;
    std::string debug;
};

uint32_t Le32(const Bytes& b, size_t at)
{
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

bool Bit(const Bytes& mask, size_t at, uint32_t bit)
{
    return (mask[at + bit / 8] >> (bit % 8)) & 1;
}

} // namespace

TEST_F(DlfNodeTreeTest, StartTrafficStopWritesTheDlfFileAndSetsAndClearsThePhone)
{
    GetGlobalRepository()->SetSharedString("cpinfo_uutid0", "UUT42");
    TestDatabase db;
    AddDlfNode(db, "DLF start", "1");
    db.AddTest("wait for traffic", "DEVud_TestOnlyPhoneTraffic");
    AddDlfNode(db, "DLF stop", "0");
    EXPECT_TRUE(db.ExecuteAll());
    GetGlobalRepository()->SetSharedString("cpinfo_uutid0", "");

    const auto files = DlfFiles();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_TRUE(std::regex_match(files[0].filename().string(), std::regex("DLFLog_\\d\\dh\\d\\dm\\d\\ds_UUT42\\.dlf")))
        << files[0];
    EXPECT_NE(ReadAll(files[0]).find(std::string(g_marker.begin(), g_marker.end())), std::string::npos);

    emu::UnsolicitedTraffic recorded(phone);
    // Log codes grouped by equipment id in order of first appearance, then
    // cleared once per id.
    const auto logMasks = recorded.LogMaskRequests();
    ASSERT_EQ(logMasks.size(), 4u);
    EXPECT_EQ(Le32(logMasks[0], 8), 1u);
    EXPECT_TRUE(Bit(logMasks[0], 16, 0x098));
    EXPECT_TRUE(Bit(logMasks[0], 16, 0x0C0));
    EXPECT_EQ(Le32(logMasks[1], 8), 5u);
    EXPECT_TRUE(Bit(logMasks[1], 16, 0x082));
    EXPECT_EQ(Le32(logMasks[2], 8), 1u);
    EXPECT_EQ(Le32(logMasks[3], 8), 5u);
    for (size_t i = 2; i < 4; ++i)
        EXPECT_EQ(std::count(logMasks[i].begin() + 16, logMasks[i].end(), 0), static_cast<long>(logMasks[i].size() - 16));
    EXPECT_FALSE(model.IsLogCodeEnabled(0x5082));

    // Events on at the start, off again at the stop (the listed ones, then all).
    const auto eventMasks = recorded.EventMaskRequests();
    ASSERT_EQ(eventMasks.size(), 3u);
    EXPECT_TRUE(Bit(eventMasks[0], 6, 324));
    EXPECT_TRUE(Bit(eventMasks[0], 6, 400));
    EXPECT_FALSE(Bit(eventMasks[1], 6, 324));
    const Bytes finalMask = model.EventMask();
    EXPECT_EQ(std::count(finalMask.begin(), finalMask.end(), 0), static_cast<long>(finalMask.size()));

    // Message filters of the complete pairs, cleared all at once at the stop.
    const auto filters = recorded.MessageFilterRequests();
    ASSERT_EQ(filters.size(), 3u);
    EXPECT_EQ(filters[0], (Bytes{0x7D, 4, 23, 0, 23, 0, 0, 0, 31, 0, 0, 0}));
    EXPECT_EQ(filters[1], (Bytes{0x7D, 4, 0x88, 0x13, 0x88, 0x13, 0, 0, 4, 0, 0, 0}));
    EXPECT_EQ(filters[2], (Bytes{0x7D, 5, 0, 0, 0, 0, 0, 0}));
    const auto reporting = recorded.EventReportingRequests();
    ASSERT_EQ(reporting.size(), 2u);
    EXPECT_EQ(reporting[0], (Bytes{0x60, 1}));
    EXPECT_EQ(reporting[1], (Bytes{0x60, 0}));

    EXPECT_NE(debug.find("equipID ( 1 )\nlog_codes = 1098,10c0"), std::string::npos) << debug;
    EXPECT_NE(debug.find("equipID ( 5 )\nlog_codes = 5082"), std::string::npos) << debug;
    EXPECT_EQ(Outcomes(), (std::vector<std::string>{"GenericDLFLogging - Start|1|", "GenericDLFLogging - Stop|1|"}));
}

TEST_F(DlfNodeTreeTest, FileThatCannotBeCreatedFailsTheStart)
{
    // A file where the temporary folder belongs.
    std::filesystem::remove_all(TempFolder());
    { std::ofstream(TempFolder()) << "not a folder"; }
    TestDatabase db;
    const int32_t id = db.AddTest("DLF start", "DEVud_DLFLogging");
    db.AddParameter(id, "List of Events", "", "", "", "");
    EXPECT_FALSE(db.ExecuteAll());
    EXPECT_EQ(Outcomes(), (std::vector<std::string>{"GenericDLFLogging - Start|0|GENERAL_EXCEPTION File Could Not be Created"}));
    // Without events no event mask is touched; the log codes stay set.
    emu::UnsolicitedTraffic recorded(phone);
    EXPECT_TRUE(recorded.EventMaskRequests().empty());
    EXPECT_TRUE(recorded.MessageFilterRequests().empty());
    EXPECT_TRUE(model.IsLogCodeEnabled(0x5082));
    EXPECT_TRUE(model.IsLogCodeEnabled(0x5260));
}
