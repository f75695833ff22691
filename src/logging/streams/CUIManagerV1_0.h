#pragma once
// The message streams of the process. Each message goes at once to the
// automation client (through the stream's MessageCallback) and is kept in a
// buffer per stream that FlushMessageFiles appends to the stream's message
// file under the installation's Temp folder (Temp\DUT_<n>\ for multi-DUT
// index n). Output switches are read from the repository at construction:
// without "enableServerDebugLogsOutput" the log, debug and TPL streams are off
// and no message file is made; the error stream still reaches the client.
// Safe to use from several threads.
#include "logging/streams/StreamLineWriters.h"
#include "logging/streams/IUIManager.h"

class IGlobalRepository;

class CUIManagerV1_0 : public IUIManager {
public:
    // Reads its settings from the process-wide repository.
    CUIManagerV1_0();
    // Reads its settings from the given repository.
    explicit CUIManagerV1_0(IGlobalRepository& repository);
    ~CUIManagerV1_0() override;
    CUIManagerV1_0(const CUIManagerV1_0&) = delete;
    CUIManagerV1_0& operator=(const CUIManagerV1_0&) = delete;

    void WriteLog(const std::string& text, bool lineEnd) override;
    void WriteError(const std::string& text, bool lineEnd) override;
    void WriteDebug(const std::string& text, bool lineEnd) override;
    void WriteAll(const std::string& text, bool lineEnd) override;

    void WriteStartBanner(const std::string& name) override;
    void WriteCompleteBanner(const std::string& name) override;
    void WriteDebugStartBanner(const std::string& name) override;
    void WriteDebugCompleteBanner(const std::string& name) override;
    void WriteErrorStartBanner(const std::string& name) override;
    void WriteErrorCompleteBanner(const std::string& name) override;
    void WriteStartBanner2(const std::string& name) override;
    void WriteCompleteBanner2(const std::string& name) override;

    void OnDataLoggingStarted() override;
    bool CopyLogFile(const std::string& newFileName) override;

    void BeginNode(const std::string& name, SYSTEMTIME time) override;
    void EndNode(SYSTEMTIME time) override;
    void WriteTpl(SYSTEMTIME time, const std::string& name, const std::string& kind) override;

    void GetMessageFileExtension(std::string& extension) override;
    void GetLogFileName(std::string& fileName) override;
    void GetDebugFileName(std::string& fileName) override;
    void GetErrorFileName(std::string& fileName) override;

    void ResetMessageFiles() override;
    void FlushMessageFiles() override;
    void SendHtmlFile(const std::string& path) override;
    bool IsStopRequested() override;

    void OnTestNodeCreated(CCommonAlgorithmManager* node) override;
    void OnTestNodeDestroyed(CCommonAlgorithmManager* node) override;

    struct State;

private:
    State* state_;
};

// The process-wide UI manager (message streams), made on first use.
CUIManagerV1_0* GetUIManager();

// The UI-manager version setting ("1.0" from start-up); GetUIManager refuses
// any other version.
std::string& UIManagerVersionSetting();
