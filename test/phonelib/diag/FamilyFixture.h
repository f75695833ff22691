#pragma once
// A phone handle connected over a pseudo-terminal to an emulated phone with
// its NV store, file system, modes, masks and sequencer; the handle's text
// log goes to a file the tests read back.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "phone_emulator/PhoneEmulator.h"
#include "phone_emulator/PhoneModel.h"
#include "phonelib/diag/CSerialPort.h"
#include "phonelib/diag/Diag_FTM.h"
#include "phonelib/diag/DlixApi.h"
#include "phonelib/diag/Dlix_ResourceManager.h"

namespace family {

using Bytes = std::vector<uint8_t>;

inline std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline uint16_t NextPort()
{
    static std::atomic<uint16_t> next{2000};
    return next++;
}

inline std::string TempPath(const std::string& stem)
{
    static std::atomic<int> counter{0};
    return std::string(RFCAL_BINARY_DIR) + "/" + stem + "_" + std::to_string(getpid()) + "_" + std::to_string(counter++);
}

class PhoneFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        model.Install();
        port = NextPort();
        CSerialPort::SetDevicePath(port, phone.OpenPty());
        handle = DLIX_ConnectServer(port);
        ASSERT_NE(handle, nullptr);
        logPath = TempPath("family_log") + ".txt";
        ASSERT_EQ(DLIX_SetLogFlags(handle, 0xFFFF), 1);
        ASSERT_EQ(DLIX_StartLogging(handle, logPath.c_str()), 1);
        // Short exchanges: a silent phone costs little.
        ASSERT_EQ(DLIX_ConfigureTimeOut(handle, TRUX_Timeout_SendSync, 400), 1);
    }
    void TearDown() override
    {
        if (handle != nullptr)
            DLIX_DisconnectServer(handle);
        phone.Stop();
        std::remove(logPath.c_str());
    }
    Diag_FTM* Client() { return Dlix_ResourceManager::GetDiagFtm(handle, true); }
    std::string LogText() { return ReadText(logPath); }
    bool Logged(const std::string& line) { return LogText().find(line) != std::string::npos; }
    // Requests the phone received whose first bytes are the given prefix.
    size_t CountRequests(const Bytes& prefix)
    {
        size_t n = 0;
        for (const Bytes& r : phone.Requests())
            n += r.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), r.begin()) ? 1 : 0;
        return n;
    }

    emu::PhoneEmulator phone;
    emu::PhoneModel model{phone};
    uint16_t port = 0;
    DLIX_HANDLE handle = nullptr;
    std::string logPath;
};

} // namespace family
