#pragma once
// What the phone-communication check node needs of the suite-wide phone
// settings item (kept in the map shared between server processes): a narrow
// interface that the phone access layer implements and installs. Without an
// installed item, making one raises "not available in this build yet".
#include <memory>
#include <string>

class ISuiteGlobalConfiguration {
public:
    virtual ~ISuiteGlobalConfiguration() = default;
    // The repository's integer "SUITE Global Configuration Has Run" (0 when absent).
    virtual long HasRun() = 0;
    virtual void LoadFromRepository() = 0;
    // An item value by its repository key ("COMPortWait_ms", "KeyPress ID", ...).
    virtual long Get(const std::string& key) const = 0;
    virtual void Set(const std::string& key, long value) = 0;
    // Writes every value to the shared map unless HasRun is non-zero.
    virtual void StoreToRepository() = 0;
};

// Makes an item bound to the repository, its values loaded.
using SuiteGlobalConfigurationFactory = std::unique_ptr<ISuiteGlobalConfiguration> (*)();
void SetSuiteGlobalConfigurationFactory(SuiteGlobalConfigurationFactory factory);
std::unique_ptr<ISuiteGlobalConfiguration> MakeSuiteGlobalConfiguration();
