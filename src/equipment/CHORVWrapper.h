#pragma once
// Client of the outside power-measurement tool: one automation call per tool
// operation through its dispatch interface (the program registered as
// "HORV"). Every operation reports its failures on the error stream and
// returns false; nothing is thrown.
#include "equipment/AutomationDispatch.h"

#include <memory>
#include <string>

class CHORVWrapper {
public:
    // The process's wrapper; connects while not connected.
    static CHORVWrapper& Instance();

    CHORVWrapper();
    bool Init();
    bool IsConnected() const { return connected_; }

    bool SetTarget(const std::string& target);
    bool GetTarget(std::string& target);
    bool SetAggregate(int aggregate);
    bool GetAggregate(int& aggregate);
    bool SetChannel(const std::string& channel, bool enable);
    bool GetChannel(const std::string& channel, bool& enabled);
    bool Start();
    bool Stop();
    bool Clear();
    bool GetStats(const std::string& channel, double& range, int& count, double& minimum, double& maximum,
                  double& average);
    bool SetTrigger(const std::string& trigger, bool a, int b, bool c, bool d);
    bool GetTrigger(const std::string& trigger, bool& a, int& b, int& c, bool& d, bool& e);
    bool SetElement(const std::string& trigger, const std::string& element, bool activeHigh, double value, bool flag);
    bool GetElement(const std::string& trigger, const std::string& element, bool& activeHigh, double& value,
                    bool& flag);

    // The name the tool is registered under.
    static constexpr const char* kToolName = "HORV";

private:
    bool Call(int32_t member, std::vector<AutomationArg>& args, const char* failure);

    std::unique_ptr<IAutomationDispatch> tool_;
    bool connected_ = false;
};
