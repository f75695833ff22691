#include "equipment/CHORVWrapper.h"

#include "base/CApplicationException.h"
#include "logging/streams/CUIManagerV1_0.h"
#include "platform/Clock.h"
#include "platform/WinFormat.h"

namespace detail_CHORVWrapper {

void Error(const std::string& text) { GetUIManager()->WriteError(text, true); }

} // namespace detail_CHORVWrapper

CHORVWrapper& CHORVWrapper::Instance()
{
    static CHORVWrapper wrapper;
    if (!wrapper.connected_)
        wrapper.Init();
    return wrapper;
}

CHORVWrapper::CHORVWrapper() = default;

bool CHORVWrapper::Init()
{
    tool_.reset();
    uint32_t hresult = 0;
    tool_ = CreateRegisteredDispatch(kToolName, hresult);
    if (!tool_) {
        detail_CHORVWrapper::Error("CHORVWrapper::Init - CreateInstance failed with error code 0x" +
                                   platform::WinFormat("%X", hresult));
        return false;
    }
    platform::SleepMs(5000);
    connected_ = true;
    return true;
}

bool CHORVWrapper::Call(int32_t member, std::vector<AutomationArg>& args, const char* failure)
{
    if (!tool_ || !tool_->Invoke(member, args)) {
        detail_CHORVWrapper::Error(failure);
        return false;
    }
    return true;
}

bool CHORVWrapper::SetTarget(const std::string& target)
{
    if (target.empty()) {
        detail_CHORVWrapper::Error("CHORVWrapper::SetTarget failed - Target name is blank");
        return false;
    }
    std::vector<AutomationArg> args{AutomationArg::Str(target)};
    return Call(1, args, "CHORVWrapper::SetTarget - Exception thrown trying to set HORV Target");
}

bool CHORVWrapper::GetTarget(std::string& target)
{
    std::vector<AutomationArg> args{AutomationArg::Str("1234567890123456789012345678901234567890", true)};
    if (!Call(2, args, "CHORVWrapper::GetTarget - Exception thrown trying to get HORV Target"))
        return false;
    target = args[0].text;
    return true;
}

bool CHORVWrapper::SetAggregate(int aggregate)
{
    std::vector<AutomationArg> args{AutomationArg::Int(aggregate)};
    return Call(3, args, "CHORVWrapper::SetAggregate - Exception thrown trying to set HORV aggregate");
}

bool CHORVWrapper::GetAggregate(int& aggregate)
{
    std::vector<AutomationArg> args{AutomationArg::Int(0, true)};
    if (!Call(4, args, "CHORVWrapper::GetAggregate - Exception thrown trying to get HORV aggregate"))
        return false;
    aggregate = args[0].int32;
    return true;
}

bool CHORVWrapper::SetChannel(const std::string& channel, bool enable)
{
    std::vector<AutomationArg> args{AutomationArg::Str(channel), AutomationArg::Byte(enable ? 1 : 0)};
    return Call(5, args, "CHORVWrapper::SetChannel - Exception thrown trying to set HORV channel");
}

bool CHORVWrapper::GetChannel(const std::string& channel, bool& enabled)
{
    std::vector<AutomationArg> args{AutomationArg::Str(channel), AutomationArg::Byte(0, true)};
    if (!Call(6, args, "CHORVWrapper::GetChannel - Exception thrown trying to get HORV channel"))
        return false;
    enabled = args[1].byte == 1;
    return true;
}

bool CHORVWrapper::Start()
{
    std::vector<AutomationArg> args;
    return Call(9, args, "CHORVWrapper::Start - Exception thrown trying to start");
}

bool CHORVWrapper::Stop()
{
    std::vector<AutomationArg> args;
    return Call(10, args, "CHORVWrapper::Stop - Exception thrown trying to stop");
}

bool CHORVWrapper::Clear()
{
    std::vector<AutomationArg> args;
    return Call(11, args, "CHORVWrapper::Clear - Exception thrown trying to clear");
}

bool CHORVWrapper::GetStats(const std::string& channel, double& range, int& count, double& minimum, double& maximum,
                            double& average)
{
    if (channel.empty()) {
        detail_CHORVWrapper::Error("CHORVWrapper::GetStats failed - Channel name is blank");
        return false;
    }
    std::vector<AutomationArg> args{AutomationArg::Str(channel), AutomationArg::Real(0, true),
                                    AutomationArg::Int(0, true),  AutomationArg::Real(0, true),
                                    AutomationArg::Real(0, true), AutomationArg::Real(0, true)};
    if (!Call(12, args, "CHORVWrapper::GetStats - Exception thrown trying to get stats"))
        return false;
    range = args[1].real;
    count = args[2].int32;
    minimum = args[3].real;
    maximum = args[4].real;
    average = args[5].real;
    return true;
}

bool CHORVWrapper::SetTrigger(const std::string& trigger, bool a, int b, bool c, bool d)
{
    if (trigger.empty()) {
        detail_CHORVWrapper::Error("CHORVWrapper::SetTrigger failed - Trigger name is blank");
        return false;
    }
    std::vector<AutomationArg> args{AutomationArg::Str(trigger), AutomationArg::Byte(a ? 1 : 0), AutomationArg::Int(b),
                                    AutomationArg::Byte(c ? 1 : 0), AutomationArg::Byte(d ? 1 : 0)};
    return Call(13, args, "CHORVWrapper::SetTrigger - Exception thrown trying to set the trigger state");
}

bool CHORVWrapper::GetTrigger(const std::string& trigger, bool& a, int& b, int& c, bool& d, bool& e)
{
    if (trigger.empty()) {
        detail_CHORVWrapper::Error("CHORVWrapper::GetTrigger failed - Trigger name is blank");
        return false;
    }
    std::vector<AutomationArg> args{AutomationArg::Str(trigger), AutomationArg::Byte(0, true),
                                    AutomationArg::Int(0, true), AutomationArg::Int(0, true),
                                    AutomationArg::Byte(0, true), AutomationArg::Byte(0, true)};
    if (!Call(14, args, "CHORVWrapper::GetTrigger - Exception thrown trying to get the trigger state"))
        return false;
    a = args[1].byte == 1;
    b = args[2].int32;
    c = args[3].int32;
    d = args[4].byte == 1;
    e = args[5].byte == 1;
    return true;
}

bool CHORVWrapper::SetElement(const std::string& trigger, const std::string& element, bool activeHigh, double value,
                              bool flag)
{
    std::vector<AutomationArg> args{AutomationArg::Str(trigger), AutomationArg::Str(element),
                                    AutomationArg::Byte(activeHigh ? 1 : 0), AutomationArg::Real(value),
                                    AutomationArg::Byte(flag ? 1 : 0)};
    return Call(15, args, "CHORVWrapper::SetElement - Exception thrown trying to set the trigger element state");
}

bool CHORVWrapper::GetElement(const std::string& trigger, const std::string& element, bool& activeHigh, double& value,
                              bool& flag)
{
    std::vector<AutomationArg> args{AutomationArg::Str(trigger), AutomationArg::Str(element),
                                    AutomationArg::Byte(0, true), AutomationArg::Real(0, true),
                                    AutomationArg::Byte(0, true)};
    if (!Call(16, args, "CHORVWrapper::GetElement - Exception thrown trying to get the trigger element state"))
        return false;
    activeHigh = args[2].byte == 1;
    value = args[3].real;
    flag = args[4].byte == 1;
    return true;
}
