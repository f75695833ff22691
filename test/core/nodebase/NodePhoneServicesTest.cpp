// What the node phases ask of the phone: DLF logging around the run and the
// watching of the phone's diagnostic messages.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "NodeTestSupport.h"
#include "TestOnlyNode.h"
#include "core/CApplicationException.h"
#include "repository/IGlobalRepository.h"

namespace {

using namespace nodebase_test;

IGlobalRepository& Repo() { return *GetGlobalRepository(); }

class NodePhoneServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetScript();
        OpenResultLog();
        for (const char* key : {"currentDomIndexValue", "boolParallelPhoneTest", "Message String", "Message Mask",
                                "Message SSID"})
            Repo().RemoveValue(key);
        Repo().SetSharedInt("cpinfo_numphones", 1);
        Repo().SetSharedString("cpinfo_comport0", "COM5");
        Repo().SetSharedString("MultipleUUTIDString", "");
    }
    void TearDown() override {
        for (const char* key : {"boolParallelPhoneTest", "Message String", "Message Mask", "Message SSID"})
            Repo().RemoveValue(key);
    }
    void SetWatch(const std::vector<std::string>& texts, const std::vector<uint16_t>& masks,
                  const std::vector<uint16_t>& ssids) {
        Repo().SetContainerItem("Message String", texts, 3);
        Repo().SetContainerItem("Message Mask", masks, 3);
        Repo().SetContainerItem("Message SSID", ssids, 3);
    }
    RecordingPhoneServices phone;
    StreamCapture streams;
};

TEST_F(NodePhoneServicesTest, DlfLogRunsFromInitToTheFirstDataSet) {
    TestOnlyNode node;
    node.collections = 1;
    node.SetParameters(0, 0, 1);
    ASSERT_TRUE(node.Init());
    ASSERT_EQ(phone.calls.size(), 6u);
    EXPECT_EQ(phone.calls[0], "GetPhoneHandle 65535 30000 -1");
    EXPECT_EQ(phone.calls[1], "AddExtendedLogCode 5 0x5082");
    EXPECT_EQ(phone.calls[2], "AddExtendedLogCode 5 0x5260");
    EXPECT_EQ(phone.calls[3], "SetPhoneLoggingState on");
    EXPECT_EQ(phone.calls[4], "EventReportControl on");
    EXPECT_TRUE(std::regex_match(phone.calls[5], std::regex(R"(StartDLF_Logging C:\\Zentrova\\KIVRA\\Temp\\)"
                                                            R"(DLFLog__TEST_\d\dh\d\dm\d\ds\.dlf pc)")))
        << phone.calls[5];
    EXPECT_EQ(Repo().GetInt("enable_dlf_logging"), 1);
    phone.calls.clear();
    ASSERT_TRUE(node.Run());
    // Stopped after each data set (the later stops send the commands again).
    const std::vector<std::string> stop = {"GetPhoneHandle 65535 30000 -1", "StopDLF_Logging",
                                           "SetPhoneLoggingState off", "EventReportControl off",
                                           "SetEntireEventMaskState off", "ClearAllLogCodes 5",
                                           "ClearAllLogCodes 5"};
    std::vector<std::string> twice = stop;
    twice.insert(twice.end(), stop.begin(), stop.end());
    EXPECT_EQ(phone.calls, twice);
    node.Exit();
}

TEST_F(NodePhoneServicesTest, DlfListsAndFileNames) {
    EXPECT_EQ(CCommonAlgorithmManager::ComposeDlfLogPath("TEST", 14, 5, 9),
              "C:\\Zentrova\\KIVRA\\Temp\\DLFLog__TEST_14h05m09s.dlf");
    TestOnlyNode node;
    node.collections = 0;
    node.SetParameters(0, 0, 1);
    node.SetDlf("0x1234;017,junk", "BAND1");
    ASSERT_TRUE(node.Init());
    EXPECT_EQ(phone.calls[1], "AddExtendedLogCode 1 0x1234");
    EXPECT_EQ(phone.calls[2], "AddExtendedLogCode 0 0x000F");  // "017,junk": octal 17, up to the comma
    EXPECT_NE(phone.calls[5].find("DLFLog__BAND1_"), std::string::npos);
    node.Run();
    node.Exit();
}

TEST_F(NodePhoneServicesTest, DlfFileFailureGoesToTheErrorStreamAndInitPasses) {
    phone.dlfFileCreated = false;
    TestOnlyNode node;
    node.SetParameters(0, 0, 1);
    EXPECT_TRUE(node.Init());
    EXPECT_NE(streams.Error().find("File Could Not be Created"), std::string::npos) << streams.Error();
    EXPECT_TRUE(node.Run());
    EXPECT_TRUE(node.Exit());

    // Without a phone the DLF start is the phase's failure, not a crash.
    phone.failHandles = true;
    TestOnlyNode noPhone;
    noPhone.SetParameters(0, 0, 1);
    EXPECT_THROW(noPhone.Init(), CApplicationException);
}

// The phone library's own DLF start refuses a handle it does not know; the
// node reports the missing file and goes on.
class HandleOnlyServices : public phone_seam::IPhoneServices {
public:
    phone_seam::PhoneHandle GetPhoneHandle(uint16_t, int32_t, int32_t) override { return nullptr; }
};

TEST(NodeDefaultPhoneServicesTest, LibraryRefusalOfTheDlfFileIsReported) {
    ResetScript();
    OpenResultLog();
    HandleOnlyServices services;
    phone_seam::SetPhoneServices(&services);
    StreamCapture streams;
    TestOnlyNode node;
    node.SetParameters(0, 0, 1);
    EXPECT_TRUE(node.Init());
    EXPECT_NE(streams.Error().find("GENERAL_EXCEPTION:  File Could Not be Created"), std::string::npos)
        << streams.Error();
    EXPECT_TRUE(node.Run());
    node.Exit();
    phone_seam::SetPhoneServices(nullptr);
    // Without any phone access layer the handle request itself fails.
    EXPECT_THROW(phone_seam::GetPhoneServices().GetPhoneHandle(0xFFFF, 30000, -1), CApplicationException);
}

TEST_F(NodePhoneServicesTest, DlfOffTouchesNoPhone) {
    TestOnlyNode node;
    ASSERT_TRUE(node.Init());
    ASSERT_TRUE(node.Run());
    node.Exit();
    EXPECT_TRUE(phone.calls.empty());
}

TEST_F(NodePhoneServicesTest, WatchedMessagesBecomeExceptionsOfTheDataSets) {
    SetWatch({"overheat", "PA fault"}, {0x1F, 0x02}, {5000, 20});
    Script().onRun = [](const std::string& tag, RefPtr<IDataSet>) {
        auto& dispatcher = phone_seam::CTRUX_Async_Dispatcher::Instance();
        if (tag == "c0d0") {
            dispatcher.DispatchDebugMessage(RecordingPhoneServices::HandleOf(0xFFFF), "PA fault on chain 1");
            dispatcher.DispatchDebugMessage(RecordingPhoneServices::HandleOf(0xFFFF), "all fine");
            dispatcher.DispatchDebugMessage(RecordingPhoneServices::HandleOf(7), "overheat elsewhere");
        }
    };
    TestOnlyNode node;
    node.collections = 1;
    node.SetParameters(1, 0, 0);
    ASSERT_TRUE(node.Init());
    EXPECT_TRUE(node.MessageWatchArmed());
    EXPECT_EQ(phone.calls, (std::vector<std::string>{"GetPhoneHandle 65535 30000 -1",
                                                     "SetExtendedMessageMask 65535 31 5000",
                                                     "SetExtendedMessageMask 65535 2 20"}));
    EXPECT_TRUE(node.Run());  // captured messages do not fail the verdict
    RefPtr<CDataSetCollection> c = node.Collections().Collections().front();
    for (int d = 0; d < 2; ++d) {
        const auto& exceptions = (*c)[d]->Exceptions();
        ASSERT_EQ(exceptions.size(), 1u) << d;  // the collector keeps its messages
        EXPECT_EQ(exceptions[0].GetName(), "CAPTURED_MESSAGE");
        EXPECT_EQ(exceptions[0].GetMessageText(), "PA fault on chain 1");
    }
    node.Exit();
}

TEST_F(NodePhoneServicesTest, WatchSetUpErrors) {
    {
        // No message texts stored: nothing is watched and Init passes.
        TestOnlyNode node;
        node.SetParameters(1, 0, 0);
        EXPECT_TRUE(node.Init());
        EXPECT_FALSE(node.MessageWatchArmed());
        EXPECT_TRUE(phone.calls.empty());
        node.Run();
        node.Exit();
    }
    {
        SetWatch({"x"}, {1, 2}, {3});
        TestOnlyNode node;
        node.SetParameters(1, 0, 0);
        try {
            node.Init();
            ADD_FAILURE() << "Init passed";
        } catch (const CApplicationException& e) {
            EXPECT_EQ(e.GetMessageText(), "Number of Masks and SSIDs must be equal");
        }
    }
    {
        SetWatch({}, {1}, {3});
        TestOnlyNode node;
        node.SetParameters(1, 0, 0);
        EXPECT_TRUE(node.Init());
        EXPECT_FALSE(node.MessageWatchArmed());
        node.Run();
        node.Exit();
    }
}

TEST_F(NodePhoneServicesTest, ParallelWatchOpensEachPhonesPort) {
    Repo().SetSharedInt("cpinfo_numphones", 4);
    const char* ports[] = {"COM7", "AUTO", "CO", "COM12x"};
    for (int i = 0; i < 4; ++i) Repo().SetSharedString("cpinfo_comport" + std::to_string(i), ports[i]);
    Repo().SetInt("boolParallelPhoneTest", 1, 3);
    SetWatch({"fault"}, {}, {});
    TestOnlyNode node;
    node.SetParameters(1, 0, 0);
    // A port text too short to hold a number reads as port 0 instead of
    // failing the set-up.
    ASSERT_TRUE(node.Init());
    EXPECT_EQ(phone.openedPorts, (std::vector<uint16_t>{7, 0, 0, 12}));
    EXPECT_EQ(node.WatchHandles().size(), 4u);
    node.Run();
    node.Exit();
    Repo().SetSharedInt("cpinfo_numphones", 1);
}

}  // namespace
