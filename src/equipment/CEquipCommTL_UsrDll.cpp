#include "equipment/CEquipCommTL_UsrDll.h"

#include "base/CApplicationException.h"
#include "equipment/EquipCommTLSupport.h"
#include "logging/streams/CUIManagerV1_0.h"
#include "platform/PathMap.h"

#include <dlfcn.h>
#include <vector>

void* CEquipCommTL_UsrDll::LoadByPath(const std::string& pathText, std::string& error)
{
    if (pathText.empty()) {
        error = "no library path configured";
        return nullptr;
    }
    std::string path = platform::MapPath(pathText).string();
    if (path.find('/') == std::string::npos)
        path = "./" + path;  // a path, never a bare name for the search path
    void* m = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!m) {
        const char* e = ::dlerror();
        error = e ? e : ("cannot load " + path);
    }
    return m;
}

CEquipCommTL_UsrDll::CEquipCommTL_UsrDll(const EquipmentConfigItem& record)
{
    GetUIManager()->WriteDebug("User transport driver: " + record.identifier + " - " + record.usrdll, true);
    std::string error;
    module_ = LoadByPath(record.usrdll, error);
    if (!module_)
        throw CApplicationException("GENERAL_EXCEPTION", error);
    auto sym = [&](auto& fn, const char* name) { fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(::dlsym(module_, name)); };
    sym(gpibCreate_, "instrument_gpib_create_session");
    sym(visaCreate_, "instrument_visa_create_session");
    sym(tcpipCreate_, "instrument_tcpip_create_session");
    sym(rs232Create_, "instrument_rs232_create_session");
    sym(release_, "instrument_release_handle");
    sym(write_, "instrument_write");
    sym(read_, "instrument_read");
    sym(getStatus_, "instrument_get_status");
    sym(clear_, "instrument_clear_device");
    sym(setTimeout_, "instrument_set_iface_timeout");
    sym(getTimeout_, "instrument_get_iface_timeout");
    const bool anyCreate = gpibCreate_ || visaCreate_ || tcpipCreate_ || rs232Create_;
    if (!anyCreate || !release_ || !write_ || !read_ || !getStatus_ || !clear_ || !setTimeout_ || !getTimeout_)
        throw CApplicationException("GENERAL_EXCEPTION",
                                    "One or more required interfaces are not exported from the user DLL.");
    const char* id = record.identifier.c_str();
    switch (static_cast<int>(record.linktype)) {
    case 0: handle_ = gpibCreate_ ? gpibCreate_(id, record.pad, record.sad, record.board_id) : 0; break;
    case 1: handle_ = tcpipCreate_ ? tcpipCreate_(id, record.ip.c_str(), record.inst) : 0; break;
    case 2: handle_ = rs232Create_ ? rs232Create_(id, record.comport) : 0; break;
    case 3: handle_ = visaCreate_ ? visaCreate_(id, record.visa.c_str()) : 0; break;
    default: handle_ = 0; break;
    }
    if (handle_ == 0) {
        ::dlclose(module_);  // no session to release: the library is not kept
        module_ = nullptr;
        throw CApplicationException("GENERAL_EXCEPTION", "Failed to create user transport driver session.");
    }
}

CEquipCommTL_UsrDll::~CEquipCommTL_UsrDll()
{
    if (module_) {
        if (release_ && handle_ != 0)
            release_(&handle_);
        ::dlclose(module_);
    }
}

bool CEquipCommTL_UsrDll::Write(const char* data, size_t count)
{
    if (handle_ == 0 || !write_)
        return false;
    return write_(handle_, data, static_cast<int>(count)) == static_cast<int>(count);
}

bool CEquipCommTL_UsrDll::ReadExact(char* buffer, size_t size)
{
    if (handle_ == 0 || !read_)
        return false;
    read_(handle_, buffer, static_cast<int>(size));
    return true;
}

bool CEquipCommTL_UsrDll::ReadBinary(char* buffer, size_t size, size_t& count)
{
    if (!ReadExact(buffer, size))
        return false;
    count = EquipCommTLSupport::TextUpToNul(buffer, size).size();
    return true;
}

bool CEquipCommTL_UsrDll::ReadString(std::string& reply)
{
    std::vector<char> buffer(65536, '\0');
    if (!ReadExact(buffer.data(), buffer.size()))
        return false;
    reply = EquipCommTLSupport::TextUpToNul(buffer.data(), buffer.size());
    return true;
}

void CEquipCommTL_UsrDll::Query(const std::string& command, std::string& reply)
{
    if (WriteString(command))
        ReadString(reply);
}

bool CEquipCommTL_UsrDll::IsConnected() { return handle_ != 0 && getStatus_ && getStatus_(handle_) == 0; }

// Success is status 0, as for IsConnected.
bool CEquipCommTL_UsrDll::LastOperationOk() { return handle_ != 0 && getStatus_ && getStatus_(handle_) == 0; }

bool CEquipCommTL_UsrDll::DeviceClear()
{
    if (handle_ == 0 || !clear_)
        return false;
    clear_(handle_);
    return true;
}

bool CEquipCommTL_UsrDll::SetTimeout(double seconds)
{
    if (handle_ == 0 || !setTimeout_)
        return false;
    const int ms = static_cast<int>(seconds * 1000.0);
    return setTimeout_(handle_, ms) == ms;
}

double CEquipCommTL_UsrDll::GetTimeout()
{
    if (handle_ == 0 || !getTimeout_)
        return 0.0;
    return getTimeout_(handle_) / 1000.0;
}
