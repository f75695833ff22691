#pragma once
// Transport for instruments on a serial port (termios). Commands end with a
// carriage return; replies end at a carriage return and line feeds are
// dropped. Port COMn is resolved to a device by ResolveComPortDevice.
#include "equipment/IEquipCommTL.h"

#include <functional>

// COM port number -> device path: the station's COM-port table
// (platform::ComPortDevicePath, read from the settings file at start-up).
// Tests may install another mapping with SetComPortResolver (nullptr
// restores the table).
std::string ResolveComPortDevice(int port);
void SetComPortResolver(std::function<std::string(int)> resolver);

// Line settings of a settings text such as "baud=9600 parity=N data=8
// stop=1" (or "9600,n,8,1"); false for a text it cannot read.
struct SerialLineSettings {
    int baud = 9600;
    char parity = 'N';
    int dataBits = 8;
    int stopBits = 1;
};
bool ParseComSettings(const std::string& text, SerialLineSettings& settings);

class CEquipCommTL_Serial : public IEquipCommTL {
public:
    CEquipCommTL_Serial(int port, const std::string& settings);
    ~CEquipCommTL_Serial() override;

    bool Write(const char* data, size_t count) override;
    bool WriteString(const std::string& text) override;
    bool ReadBinary(char* buffer, size_t size, size_t& count) override;
    bool ReadExact(char* buffer, size_t size) override
    {
        size_t count = 0;
        return ReadBinary(buffer, size, count);
    }
    bool ReadString(std::string& reply) override;
    void Query(const std::string& command, std::string& reply) override;
    bool IsConnected() override { return true; }
    bool LastOperationOk() override { return lastError_ == 0; }
    bool DeviceClear() override { return false; }
    bool SerialPoll(unsigned char&) override { return false; }
    bool SetTimeout(double seconds) override;
    double GetTimeout() override { return timeoutMs_ / 1000.0; }
    int GetNativeHandle() override { return 0; }
    void Close() override {}

    static constexpr int kWriteConstantMs = 5000;

private:
    bool SendBytes(const char* data, size_t count);
    // One byte within waitMs: 1 read, 0 time-out, -1 error.
    int ReadByte(char& byte, int64_t waitMs);

    int timeoutMs_ = 30000;
    int fd_ = -1;
    [[maybe_unused]] int port_;
    int lastError_ = 0;
    int baud_ = 9600;
    std::string label_;
};
