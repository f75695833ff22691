#include "equipment/ICall.h"

#include "base/CApplicationException.h"

#include <atomic>

namespace detail_ICall {

class NoPhone : public IActivePhoneHandleSource {
public:
    void* GetActivePhonehandle(int) override
    {
        throw CApplicationException("GENERAL_NO_PHONE_CONNECTED", "No phone connected", __FILE__, __LINE__);
    }
};

NoPhone g_noPhone;
std::atomic<IActivePhoneHandleSource*> g_source{nullptr};

} // namespace detail_ICall

void SetActivePhoneHandleSource(IActivePhoneHandleSource* source) { detail_ICall::g_source = source; }

IActivePhoneHandleSource& GetActivePhoneHandleSource()
{
    IActivePhoneHandleSource* s = detail_ICall::g_source.load();
    return s ? *s : detail_ICall::g_noPhone;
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
