#include "equipment/CHORVMeasurementControl.h"

#include "base/CApplicationException.h"
#include "equipment/CHORVWrapper.h"
#include "logging/streams/CUIManagerV1_0.h"

#include <sstream>

namespace detail_CHORVMeasurementControl {

[[noreturn]] void Fail(const std::string& text) { throw CApplicationException("GENERAL_EXCEPTION", text, "", -1, ""); }

void Debug(const std::string& text) { GetUIManager()->WriteDebug(text, true); }

} // namespace detail_CHORVMeasurementControl

CHORVMeasurementControl& CHORVMeasurementControl::Instance()
{
    static CHORVMeasurementControl control;
    control.wrapper_ = &CHORVWrapper::Instance();
    return control;
}

void CHORVMeasurementControl::StartLogging()
{
    if (!wrapper_->Start())
        detail_CHORVMeasurementControl::Fail("Failed to start logging");
}

void CHORVMeasurementControl::StopLogging()
{
    if (!wrapper_->Stop())
        detail_CHORVMeasurementControl::Fail("Failed to stop logging");
}

void CHORVMeasurementControl::ClearLogging()
{
    if (!wrapper_->Clear())
        detail_CHORVMeasurementControl::Fail("Failed to clear logging");
}

void CHORVMeasurementControl::SetTarget(const std::string& target)
{
    std::string back;
    if (!wrapper_->SetTarget(target) || !wrapper_->GetTarget(back) || back != target)
        detail_CHORVMeasurementControl::Fail("Failed to set the target - Is the target (" + target + ") valid?");
    detail_CHORVMeasurementControl::Debug("Target set to " + target);
}

void CHORVMeasurementControl::SetAggregate(int aggregate)
{
    int back = 0;
    if (!wrapper_->SetAggregate(aggregate) || !wrapper_->GetAggregate(back) || back != aggregate)
        detail_CHORVMeasurementControl::Fail("Failed to set the aggregate - Is the aggregate (" +
                                             std::to_string(aggregate) + ") valid?");
    detail_CHORVMeasurementControl::Debug("Aggregate set to " + std::to_string(aggregate));
}

bool CHORVMeasurementControl::DisableAllChannels() { return wrapper_->SetChannel("", false); }

void CHORVMeasurementControl::EnableChannel(const std::string& channel)
{
    if (!wrapper_->SetChannel(channel, true))
        detail_CHORVMeasurementControl::Fail("Failed to set the channel - Is the channel (" + channel + ") valid?");
    bool enabled = false;
    wrapper_->GetChannel(channel, enabled);
    detail_CHORVMeasurementControl::Debug("Channel " + channel + (enabled ? " enabled" : " disabled"));
    if (!enabled)
        detail_CHORVMeasurementControl::Fail("Failed to set the channel state - Is the channel (" + channel +
                                             ") valid? - Is the ZOLT module connected?");
}

void CHORVMeasurementControl::SetTrigger(const std::string& trigger)
{
    if (!wrapper_->SetTrigger(trigger, true, 0, false, true))
        detail_CHORVMeasurementControl::Fail("Failed to setup the trigger - Is the trigger name (" + trigger +
                                             ") valid?");
    bool first = false, last = false, d = false;
    int b = 0, c = 0;
    if (!wrapper_->GetTrigger(trigger, first, b, c, d, last) || !first || !last)
        detail_CHORVMeasurementControl::Fail("Failed to set the trigger - Is the trigger (" + trigger + ") valid?");
    detail_CHORVMeasurementControl::Debug("Trigger set to " + trigger);
}

void CHORVMeasurementControl::SetTriggerElement(const std::string& trigger, const std::string& channel, bool activeHigh)
{
    if (!wrapper_->SetElement(trigger, channel, activeHigh, 0.0, true))
        detail_CHORVMeasurementControl::Fail("Failed to setup the trigger element - Is the element (" + channel +
                                             ") valid?");
    bool high = false, flag = false;
    double value = 0;
    if (!wrapper_->GetElement(trigger, channel, high, value, flag) || high != activeHigh || !flag)
        detail_CHORVMeasurementControl::Fail("Failed to set the trigger element - Is the trigger element (" + channel +
                                             ") valid?");
    detail_CHORVMeasurementControl::Debug("Trigger element set to " + channel);
}

void CHORVMeasurementControl::GetChannelStatistics(const std::string& channel, double& range, int& count,
                                                   double& minimum, double& maximum, double& average)
{
    if (!wrapper_->GetStats(channel, range, count, minimum, maximum, average))
        detail_CHORVMeasurementControl::Fail("Failed to get the statistics for channel " + channel);
    std::ostringstream report;
    report << "Range:   " << range << "s\n"
           << "Count:   " << count << "\n"
           << "Minimum: " << minimum << "mA\n"
           << "Average: " << average << "mA\n"
           << "Maximum: " << maximum << "mA";
    GetUIManager()->WriteLog(report.str(), true);
}
