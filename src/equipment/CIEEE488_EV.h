#pragma once
// The instrument session: one per configured instrument, joining a transport
// and a command interpreter. Sessions are made only by the session factory,
// which owns them; callers keep plain pointers.
#include "base/RefPtr.h"
#include "equipment/IEquipCmdInterpreter.h"
#include "equipment/IEquipCommTL.h"

#include <cstddef>
#include <string>
#include <vector>

class CIEEE488_EV {
public:
    CIEEE488_EV(const RefPtr<IEquipCommTL>& transport, const RefPtr<IEquipCmdInterpreter>& interpreter);
    virtual ~CIEEE488_EV();
    CIEEE488_EV(const CIEEE488_EV&) = delete;
    CIEEE488_EV& operator=(const CIEEE488_EV&) = delete;

    // Raw and binary operations.
    virtual bool Write(const std::string& text);
    virtual bool ReadExact(char* buffer, size_t count);
    virtual std::string Read();
    // Forwarders (no presence check).
    virtual bool LastOperationOk();
    virtual bool DeviceClear();
    virtual bool SerialPoll(unsigned char& status);
    virtual bool SetTimeout(double seconds);
    virtual double GetTimeout();
    virtual int GetNativeHandle();
    // Model name of the station's last equipment entry of that type, else "default".
    virtual std::string LookupEquipmentAttribute(const std::string& type);
    virtual void Close();

    // Sends (the transport's write result is dropped).
    void SendCmd(int commandId);
    void SendCmdParam(int commandId, const std::string& param);
    void SendCmdParams(int commandId, const std::vector<std::string>& params);
    void SendFormatted(const std::string& templ, const std::string& param);

    // Queries.
    std::string Query(const std::string& command);
    std::string QueryCmd(int commandId);
    std::string QueryCmdParam(int commandId, const std::string& param);
    std::string QueryFormatted(const std::string& templ, const std::string& param);
    std::string QueryTrimmed(const std::string& command);
    std::string QueryCmdTrimmed(int commandId);
    int32_t QueryInt(const std::string& command);
    int32_t QueryCmdInt(int commandId);
    double QueryDouble(const std::string& command);
    double QueryCmdDouble(int commandId);

    // Typed one-parameter forms: the number is formatted with ten
    // significant digits (Windows run-time exponent form) and the text form
    // is called.
    void SendCmdParam(int commandId, const char* param) { SendCmdParam(commandId, std::string(param)); }
    void SendCmdParam(int commandId, int param) { SendCmdParam(commandId, FormatParam(param)); }
    void SendCmdParam(int commandId, long param) { SendCmdParam(commandId, FormatParam(param)); }
    void SendCmdParam(int commandId, unsigned int param) { SendCmdParam(commandId, FormatParam(param)); }
    void SendCmdParam(int commandId, unsigned short param) { SendCmdParam(commandId, FormatParam(param)); }
    void SendCmdParam(int commandId, double param) { SendCmdParam(commandId, FormatParam(param)); }
    void SendCmdDouble(int commandId, double param) { SendCmdParam(commandId, FormatParam(param)); }
    void SendCmdInt(int commandId, int param) { SendCmdParam(commandId, FormatParam(param)); }
    void SendCmdLong(int commandId, int32_t param) { SendCmdParam(commandId, FormatParam(static_cast<long long>(param))); }
    // A command with one integer parameter (a channel or measurement number)
    // and its reply: as text, or its leading number.
    std::string QueryCmdIntParam(int commandId, int param) { return QueryCmdParam(commandId, FormatParam(param)); }
    double QueryCmdIntParamDouble(int commandId, int param) { return ParseDouble(QueryCmdIntParam(commandId, param)); }
    int32_t QueryCmdIntParamInt(int commandId, int param) { return ParseInt(QueryCmdIntParam(commandId, param)); }
    std::string QueryCmdParam(int commandId, const char* param) { return QueryCmdParam(commandId, std::string(param)); }
    std::string QueryCmdParam(int commandId, int param) { return QueryCmdParam(commandId, FormatParam(param)); }
    std::string QueryCmdParam(int commandId, long param) { return QueryCmdParam(commandId, FormatParam(param)); }
    std::string QueryCmdParam(int commandId, unsigned int param) { return QueryCmdParam(commandId, FormatParam(param)); }
    std::string QueryCmdParam(int commandId, unsigned short param) { return QueryCmdParam(commandId, FormatParam(param)); }
    std::string QueryCmdParam(int commandId, double param) { return QueryCmdParam(commandId, FormatParam(param)); }
    void SendFormatted(const std::string& templ, const char* param) { SendFormatted(templ, std::string(param)); }
    void SendFormatted(const std::string& templ, int param) { SendFormatted(templ, FormatParam(param)); }
    void SendFormatted(const std::string& templ, long param) { SendFormatted(templ, FormatParam(param)); }
    void SendFormatted(const std::string& templ, unsigned int param) { SendFormatted(templ, FormatParam(param)); }
    void SendFormatted(const std::string& templ, unsigned short param) { SendFormatted(templ, FormatParam(param)); }
    void SendFormatted(const std::string& templ, double param) { SendFormatted(templ, FormatParam(param)); }
    void SendFormattedInt(const std::string& templ, int param) { SendFormatted(templ, FormatParam(param)); }
    void SendFormattedDouble(const std::string& templ, double param) { SendFormatted(templ, FormatParam(param)); }
    void SendFormattedUShort(const std::string& templ, uint16_t param) { SendFormatted(templ, FormatParam(param)); }
    void SendFormattedUInt(const std::string& templ, uint32_t param) { SendFormatted(templ, FormatParam(param)); }
    std::string QueryFormatted(const std::string& templ, const char* param) { return QueryFormatted(templ, std::string(param)); }
    std::string QueryFormatted(const std::string& templ, int param) { return QueryFormatted(templ, FormatParam(param)); }
    std::string QueryFormatted(const std::string& templ, long param) { return QueryFormatted(templ, FormatParam(param)); }
    std::string QueryFormatted(const std::string& templ, unsigned int param) { return QueryFormatted(templ, FormatParam(param)); }
    std::string QueryFormatted(const std::string& templ, unsigned short param) { return QueryFormatted(templ, FormatParam(param)); }
    std::string QueryFormatted(const std::string& templ, double param) { return QueryFormatted(templ, FormatParam(param)); }
    int32_t QueryFormattedInt(const std::string& templ, int param) { return ParseInt(QueryFormatted(templ, param)); }
    // The template with the number substituted; returns the reply text.
    std::string QueryFormattedDouble(const std::string& templ, double param) { return QueryFormatted(templ, param); }
    int32_t QueryCmdParamInt(int commandId, const std::string& param) { return ParseInt(QueryCmdParam(commandId, param)); }
    double QueryCmdParamDouble(int commandId, const std::string& param) { return ParseDouble(QueryCmdParam(commandId, param)); }

    void WriteReadBytes(const char* data, size_t dataLength, char* buffer, size_t bufferLength, bool& result);
    bool WriteReadBytes(const char* data, size_t dataLength, char* buffer, size_t bufferLength);
    void QueryCmdBinaryBlock(int commandId, char* buffer, size_t count, bool swap, int elementSize);
    void QueryBinaryBlock(const std::string& command, char* buffer, size_t count, bool swap, int elementSize);
    static void SwapElementBytes(char* buffer, size_t elementCount, int elementSize);

    // Trimming and number parsing of replies, as the queries apply them.
    static std::string TrimReply(const std::string& reply);
    static int32_t ParseInt(const std::string& reply);
    static double ParseDouble(const std::string& reply);
    static std::string FormatParam(long long value);
    static std::string FormatParam(int value) { return FormatParam(static_cast<long long>(value)); }
    static std::string FormatParam(long value) { return FormatParam(static_cast<long long>(value)); }
    static std::string FormatParam(unsigned int value) { return FormatParam(static_cast<long long>(value)); }
    static std::string FormatParam(unsigned short value) { return FormatParam(static_cast<long long>(value)); }
    static std::string FormatParam(double value);

    bool IsPresent() const { return present_; }

private:
    void CheckSession() const;

    RefPtr<IEquipCommTL> transport_;
    RefPtr<IEquipCmdInterpreter> interpreter_;
    bool present_ = false;
    std::string attribute_;
};
