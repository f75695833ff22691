#pragma once
// Transport for instruments on the LAN over VXI-11. The portmapper's port is
// the station setting "VXI11PortmapperPort" (default 111).
#include "equipment/CVxi11Client.h"
#include "equipment/IEquipCommTL.h"

#include <memory>

class CEquipCommTL_TCP_IP : public IEquipCommTL {
public:
    CEquipCommTL_TCP_IP(const std::string& host, int instrument);
    ~CEquipCommTL_TCP_IP() override;

    bool Write(const char* data, size_t count) override;
    bool WriteString(const std::string& text) override;
    bool ReadBinary(char* buffer, size_t size, size_t& count) override;
    bool ReadExact(char* buffer, size_t size) override;
    bool ReadString(std::string& reply) override;
    void Query(const std::string& command, std::string& reply) override;
    bool IsConnected() override { return connected_; }
    bool LastOperationOk() override { return false; }
    bool DeviceClear() override { return false; }
    bool SerialPoll(unsigned char&) override { return false; }
    bool SetTimeout(double seconds) override;
    double GetTimeout() override { return timeoutMs_ / 1000.0; }
    int GetNativeHandle() override { return 0; }
    void Close() override {}

    // The portmapper port of the station setting (default 111).
    static int PortmapperPort();

private:
    bool connected_ = false;
    int32_t linkId_ = 0;
    std::string host_;
    std::unique_ptr<CVxi11Client> client_;
    uint32_t timeoutMs_ = 10000;
};
