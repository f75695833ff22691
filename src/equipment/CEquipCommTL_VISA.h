#pragma once
// Transport for instruments addressed by a VISA resource name. The opens of
// all server processes are serialised by the named mutex
// "EQUIPMENT_VISA_DRIVER_MUTEX"; transfers run without it.
#include "equipment/IEquipCommTL.h"
#include "equipment/NamedMutex.h"
#include "equipment/VisaLibrary.h"

class CEquipCommTL_VISA : public IEquipCommTL {
public:
    explicit CEquipCommTL_VISA(const std::string& resource);
    ~CEquipCommTL_VISA() override;

    bool Write(const char* data, size_t count) override;
    bool WriteString(const std::string& text) override { return Write(text.data(), text.size()); }
    bool ReadBinary(char* buffer, size_t size, size_t& count) override;
    bool ReadExact(char* buffer, size_t size) override
    {
        size_t count = 0;
        return ReadBinary(buffer, size, count);
    }
    bool ReadString(std::string& reply) override;
    void Query(const std::string& command, std::string& reply) override;
    bool IsConnected() override { return connected_; }
    bool LastOperationOk() override { return rmOpened_ || sessionOpened_ || readOk_ || writeOk_; }
    bool DeviceClear() override;
    bool SerialPoll(unsigned char&) override;
    bool SetTimeout(double seconds) override;
    double GetTimeout() override { return timeoutMs_ / 1000.0; }
    int GetNativeHandle() override { return 0; }
    void Close() override { CloseResourceManager(); }
    virtual void GetMaxChunk(int& chunk) { chunk = 4096; }
    virtual void CloseResourceManager();

    int WriteTermChar() const { return writeTermChar_; }

private:
    void CheckSessionStatus() const;

    const VisaLibrary::Api& api_;
    VisaLibrary::ViSession rm_ = 0;
    VisaLibrary::ViSession session_ = 0;
    bool connected_ = false;
    uint32_t timeoutMs_ = 10000;
    std::string resource_;
    bool rmOpened_ = false;
    bool sessionOpened_ = false;
    bool readOk_ = false;
    bool writeOk_ = false;
    int writeTermChar_ = 0;
    int readTermChar_ = 10;
    NamedMutex mutex_;
};
