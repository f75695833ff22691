#pragma once
// Client of the multiplexer component that shares RF paths between the
// server processes of a multi-phone station. Without a multiplex
// configuration it is disabled and every operation does nothing.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class CMultiplexManager {
public:
    // The process-wide manager, built on first use.
    static CMultiplexManager& GetInstance();

    // Reads the library and configuration from the repository (the process
    // uses GetInstance; tests build their own).
    CMultiplexManager();
    virtual ~CMultiplexManager();
    CMultiplexManager(const CMultiplexManager&) = delete;
    CMultiplexManager& operator=(const CMultiplexManager&) = delete;

    bool IsEnabled();
    void SetPortsPaths();
    // Ports: {is Rx, port}.
    bool SwitchPath(int technology, const std::vector<std::pair<bool, int>>& ports, int bandCode);
    bool SwitchPathByAntennaNumbers(int technology, const std::vector<int>& tx, const std::vector<int>& rx);
    std::string GetGlobalVariable(const std::string& name);
    void Lock();
    void Unlock();
    // Integer value of the component's "MultiplexerType" (0 when disabled or
    // empty); both names are the same operation.
    int GetDutIndex();
    int GetMultiplexerType() { return GetDutIndex(); }
    std::vector<int> GetMciTxCalPathNumbers();
    std::vector<int> GetMciRxCalPathNumbers();
    int GetTxPathNumberForAntenna(int antenna);
    int GetRxPathNumberForAntenna(int antenna);
    int GetLastRxPort() const { return lastRxPort_; }
    int GetLastTxPort() const { return lastTxPort_; }
    bool IsMultiplePortsMultipleAntennas() const { return multiplePortsMultipleAntennas_; }
    const std::vector<int>& LastTxAntennas() const { return txAntennas_; }
    const std::vector<int>& LastRxAntennas() const { return rxAntennas_; }

    static std::vector<int> SplitNumbers(const std::string& text, const std::string& separator);

private:
    std::string ReadConfigFile();
    int ReadDutIndex();
    int ReadXttTimeout();
    // The configuration file and DUT index texts of a path call; false when
    // either is empty (no call is made then).
    bool ReadCallTexts(std::string& config, std::string& dut);
    bool Ready(const void* entry);
    void BuildAntennaPathLists();

    std::vector<int> txAntennas_;
    std::vector<int> rxAntennas_;
    void* module_ = nullptr;
    bool configured_ = false;
    std::string configFile_;
    bool multiplePortsMultipleAntennas_ = false;
    int lastRxPort_ = 0;
    int lastTxPort_ = 0;
    int (*switchPathB_)(int, const char*, int, const char*, const char*) = nullptr;
    int (*switchPathByAntennaNumbers_)(int, const char*, int, const char*, const char*, const char*) = nullptr;
    int (*setPortsPathsGlobalVariable_)(int, const char*, int) = nullptr;
    void (*getGlobalVariable_)(const char*, char*, int) = nullptr;
    void (*setGlobalVariable_)(const char*, const char*) = nullptr;
    int (*lockResource_)(int, const char*, int, int) = nullptr;
    int (*unlockResource_)(int, const char*, int) = nullptr;
    std::vector<int> txPathList_;
    std::vector<int> rxPathList_;
};
