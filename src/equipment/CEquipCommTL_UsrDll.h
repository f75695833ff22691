#pragma once
// Hands all traffic to a transport library supplied by the station's owner,
// loaded from the equipment's `usrdll` path (never from the library search
// path) and called through its C exports.
#include "equipment/IEquipCommTL.h"
#include "repository/config/EquipmentConfigItem.h"

class CEquipCommTL_UsrDll : public IEquipCommTL {
public:
    explicit CEquipCommTL_UsrDll(const EquipmentConfigItem& record);
    ~CEquipCommTL_UsrDll() override;
    CEquipCommTL_UsrDll(const CEquipCommTL_UsrDll&) = delete;
    CEquipCommTL_UsrDll& operator=(const CEquipCommTL_UsrDll&) = delete;

    bool Write(const char* data, size_t count) override;
    bool WriteString(const std::string& text) override { return Write(text.data(), text.size()); }
    bool ReadBinary(char* buffer, size_t size, size_t& count) override;
    bool ReadExact(char* buffer, size_t size) override;
    bool ReadString(std::string& reply) override;
    void Query(const std::string& command, std::string& reply) override;
    bool IsConnected() override;
    bool LastOperationOk() override;
    bool DeviceClear() override;
    bool SerialPoll(unsigned char&) override { return false; }
    bool SetTimeout(double seconds) override;
    double GetTimeout() override;
    int GetNativeHandle() override { return 0; }
    void Close() override {}

    // Loads a library by its configured path text: mapped to the file system
    // and always opened as a path. nullptr when it could not be loaded (the
    // loader's text in `error`).
    static void* LoadByPath(const std::string& pathText, std::string& error);

private:
    int (*gpibCreate_)(const char*, int, int, int) = nullptr;
    int (*visaCreate_)(const char*, const char*) = nullptr;
    int (*tcpipCreate_)(const char*, const char*, int) = nullptr;
    int (*rs232Create_)(const char*, int) = nullptr;
    void (*release_)(int*) = nullptr;
    int (*write_)(int, const char*, int) = nullptr;
    int (*read_)(int, char*, int) = nullptr;
    int (*getStatus_)(int) = nullptr;
    int (*clear_)(int) = nullptr;
    int (*setTimeout_)(int, int) = nullptr;
    int (*getTimeout_)(int) = nullptr;
    void* module_ = nullptr;
    int handle_ = 0;
};
