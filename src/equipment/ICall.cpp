#include "equipment/ICall.h"

#include "base/CApplicationException.h"
#include "phone/CPhoneResetManager.h"

#include <atomic>

namespace detail_ICall {

// The phone reset manager's active phone (it raises "GENERAL_NO_PHONE_CONNECTED"
// when no phone answers).
class ResetManagerPhones : public IActivePhoneHandleSource {
public:
    void* GetActivePhonehandle(int technology) override
    {
        return CPhoneResetManager::Instance().GetActivePhonehandle(technology);
    }
};

ResetManagerPhones g_resetManagerPhones;
std::atomic<IActivePhoneHandleSource*> g_source{nullptr};

} // namespace detail_ICall

void SetActivePhoneHandleSource(IActivePhoneHandleSource* source) { detail_ICall::g_source = source; }

IActivePhoneHandleSource& GetActivePhoneHandleSource()
{
    IActivePhoneHandleSource* s = detail_ICall::g_source.load();
    return s ? *s : detail_ICall::g_resetManagerPhones;
}

void* ICall::GetActivePhoneHandle(bool rethrow)
{
    if (technology_ == 1 || technology_ == 2 || technology_ == 7 || technology_ == 10 || technology_ == 17)
        rethrow = false;
    try {
        return GetActivePhoneHandleSource().GetActivePhonehandle(technology_);
    } catch (const CApplicationException& e) {
        if (e.GetName() == "GENERAL_NO_PHONE_CONNECTED" && !rethrow)
            return nullptr;
        throw CApplicationException(e);
    }
}
