#pragma once
// Flashes a software build into the phone with the outside download tool
// when the phone cannot be brought up otherwise: the tool runs as a child
// process (directly, never through a shell, each attempt bounded in time),
// its output decides success, and the phone is power cycled between passes.
#include <string>
#include <vector>

class CBuildLoader {
public:
    static CBuildLoader& Instance();
    virtual ~CBuildLoader() = default;

    // Stores the values and reads "BootLoaderCOMPort"; throws when the port
    // is not configured (the loader then stays unconfigured).
    void Configure(const std::string& toolPath, const std::string& buildPath, int loadTries, int powerCyclePasses);
    void SetEnabled(bool enabled);
    bool IsEnabled() const { return enabled_; }
    bool IsConfigured() const { return configured_; }
    void SetLoadTries(int tries) { loadTries_ = tries; }
    void SetLoaderPath(const std::string& path) { toolPath_ = path; }
    void SetBuildPath(const std::string& path) { buildPath_ = path; }

    // True when an attempt succeeded; false (reported to the error stream)
    // after every pass failed. Throws only when not configured.
    bool LoadBuild();

    // The tool's argument vector: tool, "-p", port, "-i", build.
    std::vector<std::string> BuildCommandLine() const;
    bool RunLoader(const std::vector<std::string>& commandLine);
    void TogglePowerSupply();

    // The time one attempt may take before the tool is ended: repository int
    // "BuildLoaderAttemptTimeout_ms", 600000 when absent.
    static int AttemptTimeoutMs();

private:
    CBuildLoader() = default;
    void ReadComPort();

    int comPort_ = 0;
    bool enabled_ = false;
    std::string toolPath_;
    std::string buildPath_;
    int loadTries_ = 0;
    int powerCyclePasses_ = 0;
    bool configured_ = false;
};
