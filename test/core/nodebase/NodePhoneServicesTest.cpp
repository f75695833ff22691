// What the node phases ask of the phone: DLF logging around the run and the
// watching of the phone's diagnostic messages.
#include <gtest/gtest.h>

#include <deque>
#include <mutex>
#include <regex>
#include <string>
#include <vector>

#include "NodeTestSupport.h"
#include "TestOnlyNode.h"
#include "base/CApplicationException.h"
#include "phonelib/async/CTRUX_Async_Dispatcher.h"
#include "phonelib/diag/DlixApi.h"
#include "repository/IGlobalRepository.h"

namespace {

using namespace nodebase_test;

IGlobalRepository& PhoneServicesRepo() { return *GetGlobalRepository(); }

// A phone's debug message (0x79) without arguments, handed to the
// process-wide dispatcher as the library's packet callback does.
void SendDebugMessage(phone_seam::PhoneHandle handle, const std::string& text) {
    std::vector<uint8_t> packet{0x79, 0, 0, 0};
    packet.resize(20, 0);
    packet.insert(packet.end(), text.begin(), text.end());
    packet.push_back(0);
    packet.push_back(0);  // no file name
    TRUX_AsyncPacketCallback(static_cast<uint32_t>(packet.size()), packet.data(), handle);
}

class NodePhoneServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetScript();
        OpenResultLog();
        for (const char* key : {"currentDomIndexValue", "boolParallelPhoneTest", "Message String", "Message Mask",
                                "Message SSID"})
            PhoneServicesRepo().RemoveValue(key);
        PhoneServicesRepo().SetSharedInt("cpinfo_numphones", 1);
        PhoneServicesRepo().SetSharedString("cpinfo_comport0", "COM5");
        PhoneServicesRepo().SetSharedString("MultipleUUTIDString", "");
    }
    void TearDown() override {
        for (const char* key : {"boolParallelPhoneTest", "Message String", "Message Mask", "Message SSID"})
            PhoneServicesRepo().RemoveValue(key);
    }
    void SetWatch(const std::vector<std::string>& texts, const std::vector<uint16_t>& masks,
                  const std::vector<uint16_t>& ssids) {
        PhoneServicesRepo().SetContainerItem("Message String", texts, 3);
        PhoneServicesRepo().SetContainerItem("Message Mask", masks, 3);
        PhoneServicesRepo().SetContainerItem("Message SSID", ssids, 3);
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
    EXPECT_EQ(PhoneServicesRepo().GetInt("enable_dlf_logging"), 1);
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

// A phone-library handle over a user-defined transport that answers every
// request frame with its own payload (the event-report switch with its
// command byte alone, as a phone does) and keeps the request payloads.
class EchoTransport {
public:
    EchoTransport() {
        current_ = this;
        handle_ = DLIX_ConnectServerUserDefinedTransport(412, &Send, &Receive, &Flush, 1, 1);
    }
    ~EchoTransport() {
        if (handle_) DLIX_DisconnectServer(handle_);
        current_ = nullptr;
    }
    DLIX_HANDLE Handle() const { return handle_; }
    std::vector<std::vector<uint8_t>> Requests() {
        std::lock_guard<std::mutex> lock(mutex_);
        return requests_;
    }

private:
    static uint16_t Fcs16(const std::vector<uint8_t>& bytes) {
        uint16_t fcs = 0xFFFF;
        for (uint8_t b : bytes) {
            fcs ^= b;
            for (int i = 0; i < 8; ++i) fcs = (fcs & 1) ? static_cast<uint16_t>((fcs >> 1) ^ 0x8408) : fcs >> 1;
        }
        return static_cast<uint16_t>(~fcs);
    }
    void Answer(std::vector<uint8_t> payload) {
        requests_.push_back(payload);
        if (!payload.empty() && payload[0] == 0x60) payload.resize(1);
        const uint16_t fcs = Fcs16(payload);
        payload.push_back(static_cast<uint8_t>(fcs & 0xFF));
        payload.push_back(static_cast<uint8_t>(fcs >> 8));
        for (uint8_t b : payload) {
            if (b == 0x7E || b == 0x7D) {
                pending_.push_back(0x7D);
                b ^= 0x20;
            }
            pending_.push_back(b);
        }
        pending_.push_back(0x7E);
    }
    static int Send(void*, int, uint32_t count, const uint8_t* bytes, uint32_t* written) {
        EchoTransport& t = *current_;
        std::lock_guard<std::mutex> lock(t.mutex_);
        for (uint32_t i = 0; i < count; ++i) {
            const uint8_t b = bytes[i];
            if (b == 0x7E) {
                if (t.frame_.size() > 2) t.Answer(std::vector<uint8_t>(t.frame_.begin(), t.frame_.end() - 2));
                t.frame_.clear();
            } else if (b == 0x7D) {
                t.escaped_ = true;
            } else {
                t.frame_.push_back(t.escaped_ ? static_cast<uint8_t>(b ^ 0x20) : b);
                t.escaped_ = false;
            }
        }
        *written = count;
        return 0;
    }
    static int Receive(void*, int, uint32_t* count, uint8_t* buffer) {
        EchoTransport& t = *current_;
        std::lock_guard<std::mutex> lock(t.mutex_);
        uint32_t n = 0;
        while (n < *count && !t.pending_.empty()) {
            buffer[n++] = t.pending_.front();
            t.pending_.pop_front();
        }
        *count = n;
        return 0;
    }
    static int Flush(void*, int) { return 0; }

    static inline EchoTransport* current_ = nullptr;
    std::mutex mutex_;
    std::vector<uint8_t> frame_;
    bool escaped_ = false;
    std::vector<std::vector<uint8_t>> requests_;
    std::deque<uint8_t> pending_;
    DLIX_HANDLE handle_ = nullptr;
};

class LibraryHandleServices : public phone_seam::IPhoneServices {
public:
    explicit LibraryHandleServices(phone_seam::PhoneHandle handle) : handle_(handle) {}
    phone_seam::PhoneHandle GetPhoneHandle(uint16_t, int32_t, int32_t) override { return handle_; }

private:
    phone_seam::PhoneHandle handle_;
};

// The default services hand the message masks and the DLF log codes and
// event controls to the phone library's own entry points.
TEST(NodeDefaultPhoneServicesTest, DiagControlsGoThroughThePhoneLibrary) {
    ResetScript();
    OpenResultLog();
    PhoneServicesRepo().SetContainerItem("Message String", std::vector<std::string>{"fault"}, 3);
    PhoneServicesRepo().SetContainerItem("Message Mask", std::vector<uint16_t>{0x1F}, 3);
    PhoneServicesRepo().SetContainerItem("Message SSID", std::vector<uint16_t>{5000}, 3);
    EchoTransport phone;
    ASSERT_NE(phone.Handle(), nullptr);
    LibraryHandleServices services(phone.Handle());
    phone_seam::SetPhoneServices(&services);
    StreamCapture streams;
    {
        TestOnlyNode node;
        node.collections = 1;
        node.dataSets = 1;
        node.SetParameters(1, 0, 1);
        node.SetDlf("0x1234", "ECHO");
        EXPECT_TRUE(node.Init());
        EXPECT_TRUE(node.Run());
        node.Exit();
    }
    phone_seam::SetPhoneServices(nullptr);
    for (const char* key : {"Message String", "Message Mask", "Message SSID"}) PhoneServicesRepo().RemoveValue(key);

    const std::vector<std::vector<uint8_t>> requests = phone.Requests();
    auto sent = [&](const std::vector<uint8_t>& prefix) {
        for (const auto& r : requests)
            if (r.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), r.begin())) return true;
        return false;
    };
    // Runtime message mask 0x1F for subsystem id 5000 (0x1388) alone.
    EXPECT_TRUE(sent({125, 4, 0x88, 0x13, 0x88, 0x13, 0, 0, 0x1F, 0}));
    // Event reporting on at the start of the DLF log and off at its end.
    EXPECT_TRUE(sent({0x60, 1}));
    EXPECT_TRUE(sent({0x60, 0}));
    // The log codes go through the log-mask command (the range query first);
    // the stop clears the mask of equipment id 1 and sets the event mask.
    EXPECT_TRUE(sent({0x73, 0, 0, 0, 1}));
    EXPECT_TRUE(sent({0x73, 0, 0, 0, 3, 0, 0, 0, 1, 0, 0, 0}));
    EXPECT_TRUE(sent({129}));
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
        if (tag == "c0d0") {
            SendDebugMessage(RecordingPhoneServices::HandleOf(0xFFFF), "PA fault on chain 1");
            SendDebugMessage(RecordingPhoneServices::HandleOf(0xFFFF), "all fine");
            SendDebugMessage(RecordingPhoneServices::HandleOf(7), "overheat elsewhere");
        }
    };
    TestOnlyNode node;
    node.collections = 1;
    node.SetParameters(1, 0, 0);
    ASSERT_TRUE(node.Init());
    EXPECT_TRUE(node.MessageWatchArmed());
    EXPECT_EQ(phone.calls, (std::vector<std::string>{"GetPhoneHandle 65535 30000 -1"}));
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
    PhoneServicesRepo().SetSharedInt("cpinfo_numphones", 4);
    const char* ports[] = {"COM7", "AUTO", "CO", "COM12x"};
    for (int i = 0; i < 4; ++i) PhoneServicesRepo().SetSharedString("cpinfo_comport" + std::to_string(i), ports[i]);
    PhoneServicesRepo().SetInt("boolParallelPhoneTest", 1, 3);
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
    PhoneServicesRepo().SetSharedInt("cpinfo_numphones", 1);
}

}  // namespace
