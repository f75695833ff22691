// The GPIB transport over the fake ib* library relaying to the emulator, and
// the station-wide named mutex.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include "EquipmentTestSupport.h"
#include "base/CApplicationException.h"
#include "equipment/CEquipCommTLV1_0_TOLM.h"
#include "equipment/NamedMutex.h"
#include "platform/Clock.h"

namespace {

class GpibTransport : public ::testing::Test {
protected:
    void SetUp() override
    {
        equipment_test::InstallRoot();
        GetGlobalRepository()->SetString("GPIBLibraryPath", FAKE_GPIB_PATH, 3);
        emu_ = equipment_test::MakeEmulator("generic_scpi.dialect");
        setenv("FAKE_GPIB_PORT", std::to_string(emu_->StartTcp(0)).c_str(), 1);
        setenv("FAKE_GPIB_ABSENT_PAD", "7", 1);
    }
    void TearDown() override
    {
        unsetenv("FAKE_GPIB_PORT");
        unsetenv("FAKE_GPIB_ABSENT_PAD");
        GetGlobalRepository()->RemoveValue("StationConfigGPIBTimeout_s");
    }
    std::unique_ptr<instrument_emulator::InstrumentEmulator> emu_;
};

TEST_F(GpibTransport, ExchangesCommandsAndTimeOutCodes)
{
    GetGlobalRepository()->SetInt("StationConfigGPIBTimeout_s", 31, 3);
    CEquipCommTLV1_0_TOLM tl(14, 0, 0);
    EXPECT_TRUE(tl.IsConnected());
    EXPECT_EQ(tl.GetNativeHandle(), 14);
    EXPECT_DOUBLE_EQ(tl.GetTimeout(), 100.0);  // 31 s configured: code 15
    std::string reply;
    tl.Query("FREQ 10MHz;FREQ?", reply);
    EXPECT_EQ(reply, "10\n");
    EXPECT_TRUE(tl.LastOperationOk());
    tl.Query("{\"1.5\"}", reply);
    EXPECT_EQ(reply, "1.5");
    EXPECT_TRUE(tl.SetTimeout(0.0005));
    EXPECT_DOUBLE_EQ(tl.GetTimeout(), 0.001);
    EXPECT_TRUE(tl.SetTimeout(0.0));
    EXPECT_DOUBLE_EQ(tl.GetTimeout(), 0.0);
    EXPECT_TRUE(tl.SetTimeout(0.05));
    std::string silent;
    EXPECT_FALSE(tl.ReadString(silent));  // nothing to read: the device time-out
    EXPECT_FALSE(tl.LastOperationOk());
    unsigned char stb = 0;
    EXPECT_TRUE(tl.SerialPoll(stb));
    EXPECT_EQ(stb, 0x40);
    GpibSendList(0, {14, 15}, "OUTP ON", 7, 1);
    tl.SetTimeout(1.0);
    tl.Query("OUTP?", reply);
    EXPECT_EQ(reply, "1\n");
    EXPECT_EQ(emu_->CommandLog(), (std::vector<std::string>{"FREQ 10MHz", "FREQ?", "OUTP ON", "OUTP?"}));
}

TEST_F(GpibTransport, AbsentDeviceAndMissingBoard)
{
    try {
        CEquipCommTLV1_0_TOLM tl(7, 0, 0);
        ADD_FAILURE();
    } catch (const CApplicationException& e) {
        EXPECT_EQ(e.GetName(), "GENERAL_GPIB_INTERFACE_ERROR");
        EXPECT_EQ(e.GetMessageText(), "Device not found or online at address GPIB0::7::0::INSTR");
    }
    unsetenv("FAKE_GPIB_PORT");
    platform::ManualClock clock;
    platform::ScopedClock scoped(clock);
    try {
        CEquipCommTLV1_0_TOLM tl(5, 0, 0);
        ADD_FAILURE();
    } catch (const CApplicationException& e) {
        EXPECT_EQ(e.GetMessageText(), "Interface board not installed or properly configured");
    }
    EXPECT_EQ(clock.TotalSlept(), 4000);
}

TEST(NamedMutexTest, OwnerThatDiedLeavesItUsable)
{
    NamedMutex mutex("rfcal_test_mutex_" + std::to_string(getpid()));
    ASSERT_TRUE(mutex.IsValid());
    const pid_t child = fork();
    if (child == 0) {
        NamedMutex inChild("rfcal_test_mutex_" + std::to_string(getppid()));
        _exit(inChild.Lock(1000) ? 0 : 1);  // ends while holding it
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(mutex.Lock(1000));
    mutex.Unlock();
    EXPECT_TRUE(mutex.Lock(0));
    mutex.Unlock();
    shm_unlink(("/rfcal_mutex_rfcal_test_mutex_" + std::to_string(getpid())).c_str());
}

} // namespace
