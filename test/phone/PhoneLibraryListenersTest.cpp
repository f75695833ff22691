// The phone library's log listener and the phone handle manager's shutdown
// listener against emulated phones over the real diag link: where the
// library log goes and what it keeps, library messages as time points, and
// every connection closed by the suite's shutdown notice.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "PhoneTestSupport.h"
#include "core/nodebase/CCallBackManager.h"
#include "logging/CTimeProfiler.h"
#include "logging/streams/MessageCallback.h"
#include "phone/CSUITE_TRUX_LibLogListener.h"
#include "phone/SUITE_PhoneHandleManager.h"
#include "phonelib/async/CTRUX_Async_Dispatcher.h"
#include "phonelib/diag/DataLogFileHandler.h"
#include "phonelib/diag/DlixApi.h"
#include "phonelib/handles/CTRUX_HandleManager.h"
#include "platform/PathMap.h"
#include "repository/IGlobalRepository.h"

using namespace phone_test;
namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class PhoneLibraryListenersTest : public PhoneLayerTest {
protected:
    void SetUp() override
    {
        PhoneLayerTest::SetUp();
        std::string pattern = (fs::temp_directory_path() / "rfcal-liblog-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_drive = pattern;
        platform::SetDriveFolder('C', m_drive);
        GetGlobalRepository()->RemoveValue("TRUXDebugBitMask");
    }
    void TearDown() override
    {
        GetGlobalRepository()->RemoveValue("TRUXDebugBitMask");
        PhoneLayerTest::TearDown();
        platform::SetDriveFolder('C', {});
        std::error_code ec;
        fs::remove_all(m_drive, ec);
    }
    fs::path m_drive;
};

TEST_F(PhoneLibraryListenersTest, LogFolderPerDutAndTheMaskReachesTheLibrary)
{
    struct Case {
        const char* dutIndex;  // null: the key is absent
        const char* mask;      // null: the key is absent
        const char* folder;
        bool keepsKind3;
    };
    const Case cases[] = {
        {nullptr, nullptr, "C:\\Zentrova\\KIVRA\\Temp\\", true},
        {"0", "512", "C:\\Zentrova\\KIVRA\\Temp\\", false},
        {"2", "66048", "C:\\Zentrova\\KIVRA\\Temp\\DUT_2\\", false},  // 0x10200: low 16 bits only
        {"3", "515", "C:\\Zentrova\\KIVRA\\Temp\\DUT_3\\", true},
    };
    EmulatedPhone phone;
    phone.Attach(NextPort());
    DLIX_HANDLE handle = SUITE_PhoneHandleManager::GetPhoneHandle(phone.port, 2000, -1);
    ASSERT_NE(handle, nullptr);
    IGlobalRepository& repository = *GetGlobalRepository();
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        repository.RemoveValue("Multi_DUT_Index");
        repository.RemoveValue("TRUXDebugBitMask");
        if (c.dutIndex != nullptr)
            repository.SetInt("Multi_DUT_Index", std::atoi(c.dutIndex), 3);
        if (c.mask != nullptr)
            repository.SetInt("TRUXDebugBitMask", std::atol(c.mask), 3);
        const fs::path drive = m_drive / ("case" + std::to_string(n++));
        platform::SetDriveFolder('C', drive);

        CSUITE_TRUX_LibLogListener listener;
        EXPECT_EQ(repository.GetString("TRUX_DebugFileFolderRoot"), c.folder);
        EXPECT_EQ(repository.GetString("TRUX_DebugFileName"), std::string(c.folder) + "PhoneLog.txt");

        // The open connection now logs into the file, filtered by the mask.
        Dlix_LogHighLevelCall(handle, 3, "Kind three step", 0);
        Dlix_LogHighLevelCall(handle, LOG_C_HIGH_LEVEL_START, "High level step", 0);
        const fs::path file = platform::MapPath(std::string(c.folder) + "PhoneLog.txt");
        EXPECT_EQ(file.string().rfind(drive.string(), 0), 0u) << file;
        ASSERT_TRUE(fs::exists(file)) << file;
        const std::string text = ReadFile(file);
        EXPECT_NE(text.find("High level step"), std::string::npos) << text;
        EXPECT_EQ(text.find("Kind three step") != std::string::npos, c.keepsKind3) << text;
    }
    repository.RemoveValue("Multi_DUT_Index");
}

// Library messages as time points and the single registration; the dispatch
// is process-wide state that every connection shut-down closes, so this runs
// in a fresh child process.
void TimePointScenario(uint16_t port, EmulatedPhone& phone)
{
    IGlobalRepository& repository = *GetGlobalRepository();
    repository.SetInt("SequenceWindowBitMask", 0xFFFFFFFFL, 3);
    repository.SetInt("Multi_DUT_Index", 2, 3);
    phone.Attach(port);
    DLIX_HANDLE handle = SUITE_PhoneHandleManager::GetPhoneHandle(port, 2000, -1);
    if (handle == nullptr)
        std::_Exit(10);
    CTRUX_Async_Dispatcher* dispatcher = CTRUX_Async_Dispatcher::Instance();
    CSUITE_TRUX_LibLogListener& listener = GetPhoneLibraryLogListener();
    if (dispatcher->RegistrationKind(TRUX_AllPhones(), &listener) != CTRUX_Async_Dispatcher::kTextLogListener)
        std::_Exit(11);
    const size_t registrations = dispatcher->RegistrationCount();
    // Settings applied again (and a later DUT index): still one listener,
    // and the log stays where it was.
    repository.SetInt("Multi_DUT_Index", 5, 3);
    SUITE_PhoneHandleManager::ResetLibrarySettings();
    if (SUITE_PhoneHandleManager::GetPhoneHandle(port, 2000, -1) != handle)
        std::_Exit(12);
    if (dispatcher->RegistrationCount() != registrations || &GetPhoneLibraryLogListener() != &listener)
        std::_Exit(13);
    if (repository.GetString("TRUX_DebugFileFolderRoot") != "C:\\Zentrova\\KIVRA\\Temp\\DUT_2\\")
        std::_Exit(14);

    std::vector<std::pair<std::string, std::string>> points;
    GetTimeProfiler().SetSequenceWindowSink(
        [&](const SYSTEMTIME&, const std::string& name, const std::string& category) {
            points.emplace_back(name, category);
        });
    Dlix_LogHighLevelCall(handle, 3, "Kind three step", 0);
    const std::pair<std::string, std::string> expected{"Kind three step", "TRUX_LOG_IO"};
    if (std::find(points.begin(), points.end(), expected) == points.end())
        std::_Exit(15);

    // Records straight from the dispatcher: short or unterminated ones are
    // taken as far as they go, never read past.
    points.clear();
    const uint8_t kindOnly[] = {0x00, 0x02};
    listener.Collect(sizeof kindOnly, kindOnly);
    listener.Collect(1, kindOnly);
    listener.Collect(0, nullptr);
    std::vector<uint8_t> unterminated = {0x02, 0x00, 0, 0, 0, 0, 0, 0, 'a', 'b', 'c'};
    listener.Collect(static_cast<uint32_t>(unterminated.size()), unterminated.data());
    const std::vector<std::pair<std::string, std::string>> want = {{"", "TRUX_LOG_C_HIGH_LEVEL_START"},
                                                                    {"abc", "TRUX_LOG_FN"}};
    if (points != want)
        std::_Exit(16);
    std::_Exit(0);
}

TEST_F(PhoneLibraryListenersTest, LibraryMessagesBecomeTimePointsOfOneListener)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EmulatedPhone phone;
    const uint16_t port = NextPort();
    EXPECT_EXIT(TimePointScenario(port, phone), ::testing::ExitedWithCode(0), "");
}

// The shutdown notice ends every connection; the callback manager, which
// keeps a registration of its own, hears it too.
void ShutdownScenario(EmulatedPhone& a, EmulatedPhone& b)
{
    a.Attach(NextPort());
    b.Attach(NextPort());
    CCallBackManager& callbacks = *GetCallBackManager();
    if (SUITE_PhoneHandleManager::GetPhoneHandle(a.port, 2000, -1) == nullptr ||
        SUITE_PhoneHandleManager::GetPhoneHandle(b.port, 2000, -1) == nullptr)
        std::_Exit(20);
    CTRUX_HandleManager* manager = CTRUX_HandleManager::Instance();
    if (manager == nullptr || manager->connections.size() != 2)
        std::_Exit(21);
    ShutdownHook.Invoke("STOP");
    ShutdownHook.Invoke("shutdown");
    if (manager->connections.size() != 2 || callbacks.IsShutDown())
        std::_Exit(22);
    ShutdownHook.Invoke("SHUTDOWN");
    if (!manager->connections.empty())
        std::_Exit(23);
    if (!callbacks.IsShutDown())
        std::_Exit(24);
    std::_Exit(0);
}

TEST_F(PhoneLibraryListenersTest, ShutdownNoticeClosesEveryConnection)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EmulatedPhone a, b;
    EXPECT_EXIT(ShutdownScenario(a, b), ::testing::ExitedWithCode(0), "");
}

}  // namespace
