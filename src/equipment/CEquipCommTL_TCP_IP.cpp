#include "equipment/CEquipCommTL_TCP_IP.h"

#include "equipment/EquipCommTLSupport.h"
#include "repository/IGlobalRepository.h"

#include <cstring>

int CEquipCommTL_TCP_IP::PortmapperPort()
{
    try {
        return static_cast<int>(GetGlobalRepository()->GetInt("VXI11PortmapperPort", 111));
    } catch (...) {
        return 111;
    }
}

CEquipCommTL_TCP_IP::CEquipCommTL_TCP_IP(const std::string& host, int instrument)
    : host_(host), client_(std::make_unique<CVxi11Client>(PortmapperPort()))
{
    const CVxi11Client::Result r = client_->CreateLink(CVxi11Client::kClientId, 0, 0, host_, instrument);
    if (r.error == CVxi11Client::kOk) {
        linkId_ = r.linkId;
        connected_ = true;
    }
}

CEquipCommTL_TCP_IP::~CEquipCommTL_TCP_IP()
{
    if (linkId_ != 0)
        client_->DestroyLink(linkId_);
    if (client_->LinkId() != 0)
        client_->DestroyLink(client_->LinkId());
}

bool CEquipCommTL_TCP_IP::Write(const char*, size_t) { return true; }

bool CEquipCommTL_TCP_IP::WriteString(const std::string& text)
{
    const std::string data = text.size() > 1048592 ? text.substr(0, 1048592) : text;
    const CVxi11Client::Result r = client_->DeviceWrite(linkId_, timeoutMs_, 0, 8, data);
    EquipCommTLSupport::LogPoint(host_ + ";" + text, EquipCommTLSupport::kWriteCategory);
    return r.error == CVxi11Client::kOk && r.bytesWritten == data.size();
}

bool CEquipCommTL_TCP_IP::ReadString(std::string& reply)
{
    const CVxi11Client::Result r = client_->DeviceRead(linkId_, 1048592, timeoutMs_, 0, 0, 10);
    if (r.error == CVxi11Client::kOk)
        reply = EquipCommTLSupport::TextUpToNul(r.data.data(), r.data.size());
    EquipCommTLSupport::LogPoint(host_ + ";" + reply, EquipCommTLSupport::kReadCategory);
    return r.error == CVxi11Client::kOk;
}

bool CEquipCommTL_TCP_IP::ReadExact(char* buffer, size_t size)
{
    const uint32_t wait = timeoutMs_ + static_cast<uint32_t>(size / 2000);
    const CVxi11Client::Result r =
        client_->DeviceRead(linkId_, static_cast<uint32_t>(size), wait, 0, 0, 10);
    if (r.error != CVxi11Client::kOk)
        return false;
    const size_t n = r.data.size() < size ? r.data.size() : size;
    std::memcpy(buffer, r.data.data(), n);
    EquipCommTLSupport::LogPoint(host_ + ";" + EquipCommTLSupport::HexPreview(buffer, n, n),
                                 EquipCommTLSupport::kReadCategory);
    return true;
}

bool CEquipCommTL_TCP_IP::ReadBinary(char* buffer, size_t size, size_t& count)
{
    count = size;
    return ReadExact(buffer, size);
}

void CEquipCommTL_TCP_IP::Query(const std::string& command, std::string& reply)
{
    EquipCommTLSupport::CannedOrWriteRead(*this, command, reply);
}

bool CEquipCommTL_TCP_IP::SetTimeout(double seconds)
{
    timeoutMs_ = seconds > 0 ? static_cast<uint32_t>(seconds * 1000.0) : 0;
    return true;
}
