#include "equipment/CEquipCommTLV1_0_TOLM.h"

#include "base/CApplicationException.h"
#include "equipment/EquipCommTLSupport.h"
#include "platform/Clock.h"
#include "platform/WinFormat.h"
#include "repository/IGlobalRepository.h"

#include <cstring>
#include <dlfcn.h>
#include <mutex>
#include <type_traits>

namespace detail_GpibBinding {

// Process-wide binding of the GPIB library.
struct Library {
    void* module = nullptr;
    int* userIbsta = nullptr;
    int* userIberr = nullptr;
    long* userIbcntl = nullptr;
    int (*ibask)(int, int, int*) = nullptr;
    int (*ibclr)(int) = nullptr;
    int (*ibdev)(int, int, int, int, int, int) = nullptr;
    int (*ibln)(int, int, int, short*) = nullptr;
    int (*ibonl)(int, int) = nullptr;
    int (*ibrd)(int, void*, long) = nullptr;
    int (*ibrsp)(int, char*) = nullptr;
    int (*ibtmo)(int, int) = nullptr;
    int (*ibwrt)(int, const void*, long) = nullptr;
    void (*SendList)(int, const short*, const void*, long, int) = nullptr;
};

int g_ibsta = 0;
int g_iberr = 0;
long g_ibcntl = 0;
constexpr int kErr = 0x8000;

// Binds the library of the station setting "GPIBLibraryPath" once; a path
// that failed is tried again only when the setting names another one.
Library* Bind()
{
    static std::mutex lock;
    static Library lib;
    static bool ok = false;
    static std::string tried;
    std::lock_guard<std::mutex> guard(lock);
    if (ok)
        return &lib;
    std::string path = "libgpib.so.0";
    try {
        path = GetGlobalRepository()->GetString("GPIBLibraryPath", path);
    } catch (...) {
    }
    if (path == tried)
        return nullptr;
    tried = path;
    void* m = path.empty() ? nullptr : ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!m)
        return nullptr;
    auto sym = [&](const char* a, const char* b) {
        void* s = ::dlsym(m, a);
        return s ? s : (b ? ::dlsym(m, b) : nullptr);
    };
    lib.userIbsta = static_cast<int*>(sym("user_ibsta", "ibsta"));
    lib.userIberr = static_cast<int*>(sym("user_iberr", "iberr"));
    lib.userIbcntl = static_cast<long*>(sym("user_ibcntl", "ibcntl"));
    if (!lib.userIbsta || !lib.userIberr || !lib.userIbcntl) {
        ::dlclose(m);
        return nullptr;
    }
    lib.module = m;
    lib.ibask = reinterpret_cast<decltype(lib.ibask)>(sym("ibask", nullptr));
    lib.ibclr = reinterpret_cast<decltype(lib.ibclr)>(sym("ibclr", nullptr));
    lib.ibdev = reinterpret_cast<decltype(lib.ibdev)>(sym("ibdev", nullptr));
    lib.ibln = reinterpret_cast<decltype(lib.ibln)>(sym("ibln", nullptr));
    lib.ibonl = reinterpret_cast<decltype(lib.ibonl)>(sym("ibonl", nullptr));
    lib.ibrd = reinterpret_cast<decltype(lib.ibrd)>(sym("ibrd", nullptr));
    lib.ibrsp = reinterpret_cast<decltype(lib.ibrsp)>(sym("ibrsp", nullptr));
    lib.ibtmo = reinterpret_cast<decltype(lib.ibtmo)>(sym("ibtmo", nullptr));
    lib.ibwrt = reinterpret_cast<decltype(lib.ibwrt)>(sym("ibwrt", nullptr));
    lib.SendList = reinterpret_cast<decltype(lib.SendList)>(sym("SendList", nullptr));
    ok = true;
    return &lib;
}

void CopyStatus(Library* lib)
{
    g_ibsta = *lib->userIbsta;
    g_iberr = *lib->userIberr;
    g_ibcntl = *lib->userIbcntl;
}

// Calls one entry point; a missing library or entry point fails the call
// (the current status, or -1 for the device open).
template <class F, class... A>
int Call(F Library::*fn, A... args)
{
    Library* lib = Bind();
    if (!lib || !(lib->*fn)) {
        g_ibsta |= kErr;
        if constexpr (std::is_same_v<F, decltype(Library::ibdev)>)
            return -1;
        return g_ibsta;
    }
    const int r = (lib->*fn)(args...);
    CopyStatus(lib);
    return r;
}

const double kPeriods[18] = {0, 0.00001, 0.00003, 0.0001, 0.0003, 0.001, 0.003, 0.01, 0.03,
                             0.1, 0.3, 1, 3, 10, 30, 100, 300, 1000};

} // namespace detail_GpibBinding

void GpibSendList(int board, const std::vector<short>& addresses, const char* data, long count, int endMode)
{
    detail_GpibBinding::Library* lib = detail_GpibBinding::Bind();
    if (!lib || !lib->SendList)
        return;
    std::vector<short> list = addresses;
    list.push_back(-1);  // the no-address value ends the list
    lib->SendList(board, list.data(), data, count, endMode);
    detail_GpibBinding::CopyStatus(lib);
}

namespace GpibTimeoutCodes {

int CodeForSeconds(double seconds)
{
    if (seconds == -1.0)
        return -1;
    if (seconds == 0.0)
        return 0;
    for (int c = 1; c <= 16; ++c)
        if (seconds <= detail_GpibBinding::kPeriods[c])
            return c;
    return 17;
}

double SecondsForCode(int code)
{
    if (code == -1)
        return -1.0;
    if (code < 0 || code > 17)
        return -999.0;
    return detail_GpibBinding::kPeriods[code];
}

int CodeForConfiguredSeconds(bool present, long s)
{
    if (!present)
        return 14;
    if (s <= 1) return 11;
    if (s <= 3) return 12;
    if (s <= 10) return 13;
    if (s <= 30) return 14;
    if (s <= 100) return 15;
    if (s <= 300) return 16;
    return 17;
}

} // namespace GpibTimeoutCodes

CGPIBController::CGPIBController(int pad, int sad, int board) : pad_(pad), sad_(sad), board_(board), mutex_("CTSTIMutex")
{
}

CGPIBController::~CGPIBController()
{
    Clear();
    if (descriptor_ != -1) {
        detail_GpibBinding::Call(&detail_GpibBinding::Library::ibonl, descriptor_, 0);
        descriptor_ = -1;
    }
}

bool CGPIBController::Open()
{
    IGlobalRepository* repo = GetGlobalRepository();
    const bool present = repo->HasKey("StationConfigGPIBTimeout_s");
    const int code = GpibTimeoutCodes::CodeForConfiguredSeconds(present, present ? repo->GetInt("StationConfigGPIBTimeout_s") : 0);
    for (int attempt = 0; attempt < 2; ++attempt) {
        descriptor_ = detail_GpibBinding::Call(&detail_GpibBinding::Library::ibdev, board_, pad_, sad_, code, 1, 0);
        if (descriptor_ != -1)
            break;
        platform::SleepMs(2000);
    }
    if (descriptor_ == -1)
        throw CApplicationException("GENERAL_GPIB_INTERFACE_ERROR",
                                    "Interface board not installed or properly configured", __FILE__, __LINE__);
    if ((detail_GpibBinding::g_ibsta & detail_GpibBinding::kErr) == 0) {
        short listener = 0;
        detail_GpibBinding::Call(&detail_GpibBinding::Library::ibln, descriptor_, pad_, sad_, &listener);
        if (listener == 0)
            throw CApplicationException("GENERAL_GPIB_INTERFACE_ERROR",
                                        platform::WinFormat("Device not found or online at address GPIB%d::%d::%d::INSTR",
                                                            board_, pad_, sad_),
                                        __FILE__, __LINE__);
    } else if (detail_GpibBinding::g_iberr == 0 || detail_GpibBinding::g_iberr == 7) {
        throw CApplicationException("GENERAL_GPIB_INTERFACE_ERROR",
                                    "Interface board not installed or properly configured", __FILE__, __LINE__);
    }
    SetTimeoutCode(code);
    return true;
}

bool CGPIBController::Write(const char* data, size_t count)
{
    NamedMutexLock lock(mutex_, kMutexWaitMs);
    if (!lock.Locked())
        return false;
    detail_GpibBinding::Call(&detail_GpibBinding::Library::ibwrt, descriptor_, static_cast<const void*>(data),
                             static_cast<long>(count));
    return IsOk();
}

bool CGPIBController::Read(char* buffer, size_t count)
{
    NamedMutexLock lock(mutex_, kMutexWaitMs);
    if (!lock.Locked())
        return false;
    std::memset(buffer, 0, count);
    detail_GpibBinding::Call(&detail_GpibBinding::Library::ibrd, descriptor_, static_cast<void*>(buffer),
                             static_cast<long>(count));
    return IsOk();
}

bool CGPIBController::Clear()
{
    NamedMutexLock lock(mutex_, kMutexWaitMs);
    if (!lock.Locked())
        return false;
    detail_GpibBinding::Call(&detail_GpibBinding::Library::ibclr, descriptor_);
    return true;
}

bool CGPIBController::SetTimeoutCode(int code)
{
    if (GetTimeoutCode() == code)
        return true;
    detail_GpibBinding::Call(&detail_GpibBinding::Library::ibtmo, descriptor_, code >= 0 && code <= 17 ? code : -1);
    return IsOk();
}

int CGPIBController::GetTimeoutCode()
{
    int value = -2;
    detail_GpibBinding::Call(&detail_GpibBinding::Library::ibask, descriptor_, 3, &value);
    return value;
}

bool CGPIBController::IsOk() { return (detail_GpibBinding::g_ibsta & detail_GpibBinding::kErr) == 0; }

bool CGPIBController::SerialPoll(unsigned char& status)
{
    char s = 0;
    const int r = detail_GpibBinding::Call(&detail_GpibBinding::Library::ibrsp, descriptor_, &s);
    status = static_cast<unsigned char>(s);
    return r != 0;
}

CEquipCommTLV1_0_TOLM::CEquipCommTLV1_0_TOLM(int pad, int sad, int board)
    : controller_(std::make_unique<CGPIBController>(pad, sad, board)), buffer_(65536)
{
    controller_->Open();
}

bool CEquipCommTLV1_0_TOLM::Write(const char* data, size_t count)
{
    EquipCommTLSupport::LogPoint(std::to_string(controller_->GetPrimaryAddress()) + ";" + std::string(data, count),
                                 EquipCommTLSupport::kWriteCategory);
    return controller_->Write(data, count);
}

bool CEquipCommTLV1_0_TOLM::ReadBinary(char* buffer, size_t size, size_t& count)
{
    const bool ok = ReadExact(buffer, size);
    count = EquipCommTLSupport::TextUpToNul(buffer, size).size();
    return ok;
}

bool CEquipCommTLV1_0_TOLM::ReadString(std::string& reply)
{
    const bool ok = controller_->Read(buffer_.data(), buffer_.size());
    reply = EquipCommTLSupport::TextUpToNul(buffer_.data(), buffer_.size());
    EquipCommTLSupport::LogPoint(std::to_string(controller_->GetPrimaryAddress()) + ";" + reply,
                                 EquipCommTLSupport::kReadCategory);
    return ok;
}

void CEquipCommTLV1_0_TOLM::Query(const std::string& command, std::string& reply)
{
    EquipCommTLSupport::CannedOrWriteRead(*this, command, reply);
}

bool CEquipCommTLV1_0_TOLM::SetTimeout(double seconds)
{
    return controller_->SetTimeoutCode(GpibTimeoutCodes::CodeForSeconds(seconds));
}

double CEquipCommTLV1_0_TOLM::GetTimeout() { return GpibTimeoutCodes::SecondsForCode(controller_->GetTimeoutCode()); }
