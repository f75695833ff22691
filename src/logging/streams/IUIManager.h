#pragma once
// The one channel through which the server reports to the operator and to
// the automation client: the log, error, debug and TPL streams, banners around
// an algorithm's work, node markers, and the notice that an HTML report file
// is ready. Included almost everywhere: keep it light.
#include <cstdint>
#include <string>

class CCommonAlgorithmManager;

// Calendar time with milliseconds (local time), field for field as the
// Windows calendar-time structure.
struct SYSTEMTIME {
    uint16_t wYear = 0;
    uint16_t wMonth = 0;
    uint16_t wDayOfWeek = 0;
    uint16_t wDay = 0;
    uint16_t wHour = 0;
    uint16_t wMinute = 0;
    uint16_t wSecond = 0;
    uint16_t wMilliseconds = 0;
};

// The current local time.
SYSTEMTIME GetLocalSystemTime();

class IUIManager {
public:
    virtual void WriteLog(const std::string& text, bool lineEnd) = 0;
    virtual void WriteError(const std::string& text, bool lineEnd) = 0;
    virtual void WriteDebug(const std::string& text, bool lineEnd) = 0;
    // WriteLog, WriteError and WriteDebug, in this order.
    virtual void WriteAll(const std::string& text, bool lineEnd) = 0;

    virtual void WriteStartBanner(const std::string& name) = 0;
    virtual void WriteCompleteBanner(const std::string& name) = 0;
    virtual void WriteDebugStartBanner(const std::string& name) = 0;
    virtual void WriteDebugCompleteBanner(const std::string& name) = 0;
    virtual void WriteErrorStartBanner(const std::string& name) = 0;
    virtual void WriteErrorCompleteBanner(const std::string& name) = 0;
    // Second entries that do what WriteStartBanner / WriteCompleteBanner do.
    virtual void WriteStartBanner2(const std::string& name) = 0;
    virtual void WriteCompleteBanner2(const std::string& name) = 0;

    // Called by the data-logging start node.
    virtual void OnDataLoggingStarted() = 0;

    // Copies the TPL message file to newFileName (replacing it).
    virtual bool CopyLogFile(const std::string& newFileName) = 0;

    virtual void BeginNode(const std::string& name, SYSTEMTIME time) = 0;
    virtual void EndNode(SYSTEMTIME time) = 0;
    // TPL line "minute:second:ms,kind,first line of name".
    virtual void WriteTpl(SYSTEMTIME time, const std::string& name, const std::string& kind) = 0;

    virtual void GetMessageFileExtension(std::string& extension) = 0;
    virtual void GetLogFileName(std::string& fileName) = 0;
    virtual void GetDebugFileName(std::string& fileName) = 0;
    virtual void GetErrorFileName(std::string& fileName) = 0;

    virtual void ResetMessageFiles() = 0;
    virtual void FlushMessageFiles() = 0;

    // Tells the client that the HTML file at path is ready (the path, not
    // the content).
    virtual void SendHtmlFile(const std::string& path) = 0;

    virtual bool IsStopRequested() = 0;
    // Throws CApplicationException "GENERAL_STOPPED_BY_USER" when a stop was
    // requested.
    virtual void ThrowIfStopped();

    virtual void OnTestNodeCreated(CCommonAlgorithmManager* node) = 0;
    virtual void OnTestNodeDestroyed(CCommonAlgorithmManager* node) = 0;

    virtual ~IUIManager();
};
