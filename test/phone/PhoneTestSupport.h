#pragma once
// Shared fixture of the phone access layer tests: emulated phones on
// pseudo-terminals named in the station's COM port table, the repository
// keys the layer reads cleared before each test, and captured streams.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "phone_emulator/PhoneEmulator.h"
#include "phone_emulator/PhoneModel.h"
#include "platform/Clock.h"
#include "support/StreamCapture.h"

namespace phone_test {

// One emulated phone with its model, on a pseudo-terminal of its own.
struct EmulatedPhone {
    emu::PhoneEmulator emulator;
    emu::PhoneModel model{emulator};
    std::string device;
    uint16_t port = 0;
    EmulatedPhone() { model.Install(); }
    // Opens the pseudo-terminal and names it as the device of the port.
    void Attach(uint16_t comPort);
};

// "<error name>:<message>" of the CApplicationException the call raises,
// "no exception" when it raises none.
std::string FailureOf(const std::function<void()>& call);

// A port number no other test of the process uses.
uint16_t NextPort();

// Repository keys of the phone access layer removed, the library settings
// pending again, no active phones, no connections, no configured ports.
void ResetPhoneLayer();

// A manual clock that runs an action on chosen sleeps of a given length.
class ScriptedClock : public platform::IClock {
public:
    int64_t NowMs() override { return now_; }
    void SleepMs(int64_t ms) override;
    int64_t now_ = 0;
    int64_t sleepLength = 1000;         // sleeps of this length are counted
    int countedSleeps = 0;
    std::function<void(int)> onSleep;   // called with the count after each counted sleep
};

class PhoneLayerTest : public ::testing::Test {
protected:
    void SetUp() override { ResetPhoneLayer(); }
    void TearDown() override { ResetPhoneLayer(); }
    test_support::StreamCapture streams;
};

} // namespace phone_test
