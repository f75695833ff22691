#include "equipment/CIEEE488_EV.h"
#include "equipment/NumberText.h"

#include "base/CApplicationException.h"
#include "repository/IGlobalRepository.h"

#include <sstream>

CIEEE488_EV::CIEEE488_EV(const RefPtr<IEquipCommTL>& transport, const RefPtr<IEquipCmdInterpreter>& interpreter)
    : transport_(transport), interpreter_(interpreter)
{
    present_ = transport_->IsConnected();
}

CIEEE488_EV::~CIEEE488_EV() = default;

void CIEEE488_EV::CheckSession() const
{
    if (!present_)
        throw CApplicationException("GENERAL_GPIB_INTERFACE_ERROR", "could not get equipment", __FILE__, __LINE__);
}

bool CIEEE488_EV::Write(const std::string& text)
{
    CheckSession();
    return transport_->WriteString(text);
}

bool CIEEE488_EV::ReadExact(char* buffer, size_t count)
{
    CheckSession();
    return transport_->ReadExact(buffer, count);
}

std::string CIEEE488_EV::Read()
{
    CheckSession();
    std::string reply;
    transport_->ReadString(reply);
    return reply;
}

bool CIEEE488_EV::LastOperationOk() { return transport_->LastOperationOk(); }
bool CIEEE488_EV::DeviceClear() { return transport_->DeviceClear(); }
bool CIEEE488_EV::SerialPoll(unsigned char& status) { return transport_->SerialPoll(status); }
bool CIEEE488_EV::SetTimeout(double seconds) { return transport_->SetTimeout(seconds); }
double CIEEE488_EV::GetTimeout() { return transport_->GetTimeout(); }
int CIEEE488_EV::GetNativeHandle() { return transport_->GetNativeHandle(); }
void CIEEE488_EV::Close() { transport_->Close(); }

std::string CIEEE488_EV::LookupEquipmentAttribute(const std::string& type)
{
    attribute_ = "default";
    std::vector<EquipmentConfigItem> list;
    GetGlobalRepository()->GetEquipmentList(list);
    for (const EquipmentConfigItem& item : list)
        if (item.type == type)
            attribute_ = item.name;
    return attribute_;
}

void CIEEE488_EV::SendCmd(int commandId)
{
    CheckSession();
    std::string text;
    interpreter_->GetCmdString(commandId, text);
    transport_->WriteString(text);
}

void CIEEE488_EV::SendCmdParam(int commandId, const std::string& param)
{
    CheckSession();
    std::string text;
    interpreter_->GetCmdString(commandId, param, text);
    transport_->WriteString(text);
}

void CIEEE488_EV::SendCmdParams(int commandId, const std::vector<std::string>& params)
{
    CheckSession();
    std::string text;
    interpreter_->GetCmdString(commandId, params, text);
    transport_->WriteString(text);
}

void CIEEE488_EV::SendFormatted(const std::string& templ, const std::string& param)
{
    CheckSession();
    std::string text;
    interpreter_->GetCmdString(templ, param, text);
    transport_->WriteString(text);
}

std::string CIEEE488_EV::Query(const std::string& command)
{
    CheckSession();
    std::string reply;
    transport_->Query(command, reply);
    return reply;
}

std::string CIEEE488_EV::QueryCmd(int commandId)
{
    CheckSession();
    std::string text;
    interpreter_->GetCmdString(commandId, text);
    std::string reply;
    transport_->Query(text, reply);
    return reply;
}

std::string CIEEE488_EV::QueryCmdParam(int commandId, const std::string& param)
{
    CheckSession();
    std::string text;
    interpreter_->GetCmdString(commandId, param, text);
    std::string reply;
    transport_->Query(text, reply);
    return reply;
}

std::string CIEEE488_EV::QueryFormatted(const std::string& templ, const std::string& param)
{
    CheckSession();
    std::string text;
    interpreter_->GetCmdString(templ, param, text);
    std::string reply;
    transport_->Query(text, reply);
    return reply;
}

std::string CIEEE488_EV::QueryTrimmed(const std::string& command) { return TrimReply(Query(command)); }
std::string CIEEE488_EV::QueryCmdTrimmed(int commandId) { return TrimReply(QueryCmd(commandId)); }
int32_t CIEEE488_EV::QueryInt(const std::string& command) { return ParseInt(Query(command)); }
int32_t CIEEE488_EV::QueryCmdInt(int commandId) { return ParseInt(QueryCmd(commandId)); }
double CIEEE488_EV::QueryDouble(const std::string& command) { return ParseDouble(Query(command)); }
double CIEEE488_EV::QueryCmdDouble(int commandId) { return ParseDouble(QueryCmd(commandId)); }

bool CIEEE488_EV::WriteReadBytes(const char* data, size_t dataLength, char* buffer, size_t bufferLength)
{
    CheckSession();
    transport_->Write(data, dataLength);
    return transport_->ReadExact(buffer, bufferLength);
}

void CIEEE488_EV::WriteReadBytes(const char* data, size_t dataLength, char* buffer, size_t bufferLength, bool& result)
{
    result = WriteReadBytes(data, dataLength, buffer, bufferLength);
}

void CIEEE488_EV::QueryCmdBinaryBlock(int commandId, char* buffer, size_t count, bool swap, int elementSize)
{
    SendCmd(commandId);
    transport_->ReadExact(buffer, count);
    if (swap && elementSize > 0)
        SwapElementBytes(buffer, count / static_cast<size_t>(elementSize), elementSize);
}

void CIEEE488_EV::QueryBinaryBlock(const std::string& command, char* buffer, size_t count, bool swap, int elementSize)
{
    Write(command);
    transport_->ReadExact(buffer, count);
    if (swap && elementSize > 0)
        SwapElementBytes(buffer, count / static_cast<size_t>(elementSize), elementSize);
}

void CIEEE488_EV::SwapElementBytes(char* buffer, size_t elementCount, int elementSize)
{
    if (elementSize <= 1)
        return;
    const size_t size = static_cast<size_t>(elementSize);
    for (size_t e = 0; e < elementCount; ++e) {
        char* el = buffer + e * size;
        for (size_t i = 0; i < size / 2; ++i)
            std::swap(el[i], el[size - 1 - i]);
    }
}

std::string CIEEE488_EV::TrimReply(const std::string& reply)
{
    const size_t last = reply.rfind('\n');
    if (last == std::string::npos)
        return std::string();
    std::string kept = reply.substr(0, last + 1);
    std::string out;
    out.reserve(kept.size());
    for (char c : kept)
        if (c != '\n')
            out += c;
    return out;
}

int32_t CIEEE488_EV::ParseInt(const std::string& reply)
{
    // Stream extraction: leading white space skipped, the longest number
    // prefix read, the rest ignored. A reply without a number gives 0.
    std::istringstream in(reply);
    long value = 0;
    in >> value;
    if (in.fail() && value == 0)
        return 0;
    return static_cast<int32_t>(value);
}

double CIEEE488_EV::ParseDouble(const std::string& reply)
{
    std::istringstream in(reply);
    double value = 0.0;
    in >> value;
    return in.fail() && value == 0.0 ? 0.0 : value;
}

std::string CIEEE488_EV::FormatParam(long long value) { return std::to_string(value); }

std::string CIEEE488_EV::FormatParam(double value) { return ToStringDouble(value); }
