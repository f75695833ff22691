#pragma once
// GPIB transport over a GPIB library with the NI-488.2 ib* interface, bound
// at run time from the station setting "GPIBLibraryPath" (default
// "libgpib.so.0"). Without a library every call fails and the open throws
// "Interface board not installed or properly configured". All data traffic
// of all server processes is serialised by the named mutex "CTSTIMutex".
#include "equipment/IEquipCommTL.h"
#include "equipment/NamedMutex.h"

#include <memory>
#include <vector>

// Sends the data to the listeners at the addresses (the library's SendList;
// the list end marker is added). Does nothing without the library.
void GpibSendList(int board, const std::vector<short>& addresses, const char* data, long count, int endMode);

// The NI-488.2 time-out codes: seconds of a code, the code of seconds.
namespace GpibTimeoutCodes {
// Smallest code whose period is at least the value; -1 for exactly -1, 0 for 0.
int CodeForSeconds(double seconds);
// Seconds of a code; -1.0 for -1, -999.0 for anything not in the table.
double SecondsForCode(int code);
// The open's code from the configured seconds ("StationConfigGPIBTimeout_s").
int CodeForConfiguredSeconds(bool present, long seconds);
} // namespace GpibTimeoutCodes

class CGPIBController {
public:
    CGPIBController(int pad, int sad, int board);
    virtual ~CGPIBController();
    bool Open();
    bool Write(const char* data, size_t count);
    bool Read(char* buffer, size_t count);
    bool Clear();
    bool SetTimeoutCode(int code);
    int GetTimeoutCode();
    bool IsOk();
    int GetPrimaryAddress() const { return pad_; }
    int GetDescriptor() const { return descriptor_; }
    bool SerialPoll(unsigned char& status);

    static constexpr int64_t kMutexWaitMs = 90000;

private:
    int descriptor_ = -1;
    int pad_;
    int sad_;
    int board_;
    NamedMutex mutex_;
};

class CEquipCommTLV1_0_TOLM : public IEquipCommTL {
public:
    CEquipCommTLV1_0_TOLM(int pad, int sad, int board);

    bool Write(const char* data, size_t count) override;
    bool WriteString(const std::string& text) override { return Write(text.data(), text.size()); }
    bool ReadBinary(char* buffer, size_t size, size_t& count) override;
    bool ReadExact(char* buffer, size_t size) override { return controller_->Read(buffer, size); }
    bool ReadString(std::string& reply) override;
    void Query(const std::string& command, std::string& reply) override;
    bool IsConnected() override { return connected_; }
    bool LastOperationOk() override { return controller_->IsOk(); }
    bool DeviceClear() override { return controller_->Clear(); }
    bool SerialPoll(unsigned char& status) override { return controller_->SerialPoll(status); }
    bool SetTimeout(double seconds) override;
    double GetTimeout() override;
    int GetNativeHandle() override { return controller_->GetPrimaryAddress(); }
    void Close() override {}

private:
    std::unique_ptr<CGPIBController> controller_;
    std::vector<char> buffer_;
    bool connected_ = true;
};
