#pragma once
// The power-measurement operations the measurement test uses: each calls the
// tool client, checks the setting by reading it back, writes a debug line
// and throws "GENERAL_EXCEPTION" when the tool refused or the read-back
// differs.
#include <string>

class CHORVWrapper;

class CHORVMeasurementControl {
public:
    static CHORVMeasurementControl& Instance();

    void StartLogging();
    void StopLogging();
    void ClearLogging();
    void SetTarget(const std::string& target);
    void SetAggregate(int aggregate);
    bool DisableAllChannels();
    void EnableChannel(const std::string& channel);
    void SetTrigger(const std::string& trigger);
    void SetTriggerElement(const std::string& trigger, const std::string& channel, bool activeHigh);
    void GetChannelStatistics(const std::string& channel, double& range, int& count, double& minimum,
                              double& maximum, double& average);

    // Uses the given wrapper (the instance passes the process's one).
    void SetWrapper(CHORVWrapper* wrapper) { wrapper_ = wrapper; }

private:
    CHORVWrapper* wrapper_ = nullptr;
};
