#include "equipment/EquipCommTLSupport.h"

#include "equipment/IEquipCommTL.h"
#include "logging/CTimeProfiler.h"
#include "platform/WinFormat.h"

#include <cstring>

namespace EquipCommTLSupport {

bool CannedReply(const std::string& command, std::string& reply)
{
    if (command.size() < 4 || command.compare(0, 2, "{\"") != 0 ||
        command.compare(command.size() - 2, 2, "\"}") != 0)
        return false;
    reply = command.substr(2, command.size() - 4);
    return true;
}

void CannedOrWriteRead(IEquipCommTL& transport, const std::string& command, std::string& reply)
{
    if (CannedReply(command, reply))
        return;
    transport.WriteString(command);
    transport.ReadString(reply);
}

void LogPoint(const std::string& name, uint32_t category)
{
    CTimeProfiler::CTimestamp ts(name, category);
    GetTimeProfiler().LogPoint(ts);
}

std::string HexPreview(const char* data, size_t shown, size_t total)
{
    std::string out;
    const size_t n = shown < 10 ? shown : 10;
    for (size_t i = 0; i < n; ++i)
        out += platform::WinFormat("0x%x, ", static_cast<unsigned>(static_cast<unsigned char>(data[i])));
    if (total > 10)
        out += "...";
    return out;
}

std::string TextUpToNul(const char* data, size_t size)
{
    const void* nul = std::memchr(data, 0, size);
    return std::string(data, nul ? static_cast<const char*>(nul) - data : size);
}

} // namespace EquipCommTLSupport
