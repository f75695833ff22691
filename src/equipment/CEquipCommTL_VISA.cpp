#include "equipment/CEquipCommTL_VISA.h"

#include "base/CApplicationException.h"
#include "equipment/EquipCommTLSupport.h"
#include "platform/Clock.h"

#include <cstring>
#include <vector>

CEquipCommTL_VISA::CEquipCommTL_VISA(const std::string& resource)
    : api_(VisaLibrary::Get()), resource_(resource), mutex_("EQUIPMENT_VISA_DRIVER_MUTEX")
{
    using namespace VisaLibrary;
    {
        NamedMutexLock lock(mutex_, -1);
        ViStatus st = api_.viOpenDefaultRM(&rm_);
        platform::SleepMs(20);
        if (st < 0)
            st = api_.viOpenDefaultRM(&rm_);
        rmOpened_ = st >= 0;
    }
    if (rmOpened_) {
        NamedMutexLock lock(mutex_, -1);
        ViStatus st = api_.viOpen(rm_, resource_.c_str(), 0, timeoutMs_, &session_);
        platform::SleepMs(20);
        if (st < 0)
            st = api_.viOpen(rm_, resource_.c_str(), 0, timeoutMs_, &session_);
        sessionOpened_ = st >= 0;
        if (sessionOpened_)
            api_.viSetAttribute(session_, VI_ATTR_TMO_VALUE, timeoutMs_);
    }
    uint16_t intf = 0;
    char rsrcClass[256] = {0};
    int term = 10;
    if (sessionOpened_ && api_.viGetAttribute(session_, VI_ATTR_INTF_TYPE, &intf) >= 0) {
        if (intf == 1 || intf == 2 || intf == 3) {
            term = 0;
        } else if (intf == 6) {
            api_.viGetAttribute(session_, VI_ATTR_RSRC_CLASS, rsrcClass);
            term = std::string(rsrcClass) == "INSTR" ? 0 : 10;
        }
    }
    CheckSessionStatus();
    writeTermChar_ = term;
    api_.viSetAttribute(session_, VI_ATTR_SEND_END_EN, term == 0 ? 1 : 0);
    CheckSessionStatus();
    readTermChar_ = 10;
    if (api_.viSetAttribute(session_, VI_ATTR_TERMCHAR, 10) >= 0)
        api_.viSetAttribute(session_, VI_ATTR_TERMCHAR_EN, 1);
    connected_ = true;
}

CEquipCommTL_VISA::~CEquipCommTL_VISA()
{
    if (session_)
        api_.viClose(session_);
    if (rm_)
        api_.viClose(rm_);
}

void CEquipCommTL_VISA::CheckSessionStatus() const
{
    if (!rmOpened_)
        throw CApplicationException("GENERAL_EXCEPTION",
                                    "Cannot open VISA resource manager.CEquipCommTL_VISA::CheckSessionStatus");
    if (!sessionOpened_)
        throw CApplicationException("GENERAL_EXCEPTION", "Cannot open VISA instrument session named: " + resource_ +
                                                             ", in CEquipCommTL_VISA::CheckSessionStatus");
}

bool CEquipCommTL_VISA::Write(const char* data, size_t count)
{
    CheckSessionStatus();
    // The termination character is appended to the bytes as given.
    std::string bytes(data, count);
    if (writeTermChar_ == 10 || writeTermChar_ == 13)
        bytes += static_cast<char>(writeTermChar_);
    uint32_t done = 0;
    const VisaLibrary::ViStatus st = api_.viWrite(session_, reinterpret_cast<const unsigned char*>(bytes.data()),
                                                  static_cast<uint32_t>(bytes.size()), &done);
    if (st != VisaLibrary::VI_SUCCESS) {
        writeOk_ = false;
        return false;
    }
    writeOk_ = true;
    EquipCommTLSupport::LogPoint(resource_ + ";" + bytes, EquipCommTLSupport::kWriteCategory);
    return true;
}

bool CEquipCommTL_VISA::ReadString(std::string& reply)
{
    CheckSessionStatus();
    reply.clear();
    std::vector<unsigned char> chunk(4096);
    VisaLibrary::ViStatus st;
    do {
        std::fill(chunk.begin(), chunk.end(), 0);
        uint32_t got = 0;
        st = api_.viRead(session_, chunk.data(), 4096, &got);
        reply.append(reinterpret_cast<const char*>(chunk.data()), got);
    } while (st == VisaLibrary::VI_SUCCESS_MAX_CNT);
    readOk_ = st == VisaLibrary::VI_SUCCESS || st == VisaLibrary::VI_SUCCESS_TERM_CHAR;
    EquipCommTLSupport::LogPoint(resource_ + ";" + reply, EquipCommTLSupport::kReadCategory);
    return readOk_;
}

bool CEquipCommTL_VISA::ReadBinary(char* buffer, size_t size, size_t& count)
{
    CheckSessionStatus();
    api_.viSetAttribute(session_, VisaLibrary::VI_ATTR_TERMCHAR_EN, 0);
    uint32_t got = 0;
    const VisaLibrary::ViStatus st =
        api_.viRead(session_, reinterpret_cast<unsigned char*>(buffer), static_cast<uint32_t>(size), &got);
    api_.viSetAttribute(session_, VisaLibrary::VI_ATTR_TERMCHAR_EN, 1);
    if (st == VisaLibrary::VI_SUCCESS || st == VisaLibrary::VI_SUCCESS_TERM_CHAR ||
        st == VisaLibrary::VI_SUCCESS_MAX_CNT) {
        count = got;
        readOk_ = true;
        EquipCommTLSupport::LogPoint(resource_ + ";BIN_RD", EquipCommTLSupport::kReadCategory);
        return true;
    }
    readOk_ = false;
    return false;
}

void CEquipCommTL_VISA::Query(const std::string& command, std::string& reply)
{
    WriteString(command);
    ReadString(reply);
}

bool CEquipCommTL_VISA::DeviceClear()
{
    CheckSessionStatus();
    api_.viClear(session_);
    return true;
}

bool CEquipCommTL_VISA::SerialPoll(unsigned char&)
{
    CheckSessionStatus();
    return false;
}

bool CEquipCommTL_VISA::SetTimeout(double seconds)
{
    CheckSessionStatus();
    timeoutMs_ = seconds > 0 ? static_cast<uint32_t>(seconds * 1000.0) : 0;
    return api_.viSetAttribute(session_, VisaLibrary::VI_ATTR_TMO_VALUE, timeoutMs_) == VisaLibrary::VI_SUCCESS;
}

void CEquipCommTL_VISA::CloseResourceManager()
{
    if (session_ && api_.viClose(session_) == VisaLibrary::VI_SUCCESS)
        session_ = 0;
    if (rm_ && api_.viClose(rm_) == VisaLibrary::VI_SUCCESS)
        rm_ = 0;
}
