#pragma once
// Stands in for an instrument that is not there: writes vanish, reads fail,
// and only canned replies come back.
#include "equipment/IEquipCommTL.h"

class CEquipCommTL_Simulator : public IEquipCommTL {
public:
    explicit CEquipCommTL_Simulator(int port) { (void)port; }

    bool Write(const char*, size_t) override { return false; }
    bool WriteString(const std::string&) override { return true; }
    bool ReadBinary(char*, size_t, size_t& count) override
    {
        count = 0;
        return false;
    }
    bool ReadExact(char* buffer, size_t size) override
    {
        size_t count = 0;
        return ReadBinary(buffer, size, count);
    }
    bool ReadString(std::string&) override { return false; }
    void Query(const std::string& command, std::string& reply) override;
    bool IsConnected() override { return true; }
    bool LastOperationOk() override { return lastError_ == 0; }
    bool DeviceClear() override { return false; }
    bool SerialPoll(unsigned char&) override { return false; }
    bool SetTimeout(double seconds) override
    {
        timeoutMs_ = seconds * 1000.0;
        return true;
    }
    double GetTimeout() override { return timeoutMs_ / 1000.0; }
    int GetNativeHandle() override { return 0; }
    void Close() override {}

private:
    double timeoutMs_ = 30000;
    int lastError_ = 0;
};

// The link-less transport of the few models that need no link: every
// operation does nothing and reports success.
class CEquipCommTL_Dummy : public IEquipCommTL {
public:
    bool Write(const char*, size_t) override { return true; }
    bool WriteString(const std::string&) override { return true; }
    bool ReadBinary(char*, size_t, size_t&) override { return true; }
    bool ReadExact(char*, size_t) override { return true; }
    bool ReadString(std::string&) override { return true; }
    void Query(const std::string&, std::string&) override {}
    bool IsConnected() override { return true; }
    bool LastOperationOk() override { return true; }
    bool DeviceClear() override { return true; }
    bool SerialPoll(unsigned char&) override { return true; }
    bool SetTimeout(double) override { return true; }
    double GetTimeout() override { return 0.0; }
    int GetNativeHandle() override { return 0; }
    void Close() override {}
};
