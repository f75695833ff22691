#include "phone/CBuildLoader.h"

#include <chrono>

#include "base/CApplicationException.h"
#include "logging/streams/CUIManagerV1_0.h"
#include "phone/TestEnvironmentAccess.h"
#include "platform/Clock.h"
#include "platform/PathMap.h"
#include "platform/Process.h"
#include "repository/IGlobalRepository.h"

CBuildLoader& CBuildLoader::Instance()
{
    static CBuildLoader loader;
    return loader;
}

void CBuildLoader::ReadComPort()
{
    IGlobalRepository& repository = *GetGlobalRepository();
    if (!repository.HasKey("BootLoaderCOMPort")) {
        configured_ = false;
        throw CApplicationException("GENERAL_EXCEPTION",
                                    "Please enter build loader port number in Station Config. Example : <ConfigItem "
                                    "name=\"BootLoaderCOMPort\" value=\"xx\"/>",
                                    "", -1, "");
    }
    comPort_ = static_cast<int>(repository.GetInt("BootLoaderCOMPort"));
}

void CBuildLoader::Configure(const std::string& toolPath, const std::string& buildPath, int loadTries,
                             int powerCyclePasses)
{
    SetLoaderPath(toolPath);
    SetBuildPath(buildPath);
    SetLoadTries(loadTries);
    powerCyclePasses_ = powerCyclePasses;
    ReadComPort();
    configured_ = true;
}

void CBuildLoader::SetEnabled(bool enabled)
{
    enabled_ = enabled;
    if (!enabled)
        configured_ = false;
}

int CBuildLoader::AttemptTimeoutMs()
{
    return static_cast<int>(GetGlobalRepository()->GetInt("BuildLoaderAttemptTimeout_ms", 600000));
}

std::vector<std::string> CBuildLoader::BuildCommandLine() const
{
    return {platform::MapPath(toolPath_).string(), "-p", std::to_string(comPort_), "-i", buildPath_};
}

bool CBuildLoader::RunLoader(const std::vector<std::string>& commandLine)
{
    CUIManagerV1_0& ui = *GetUIManager();
    platform::ProcessOptions options;
    options.captureOutput = true;
    platform::ChildProcess child;
    if (!child.Start(commandLine, options)) {
        ui.WriteError("The download tool could not be started: " + child.LastError(), true);
        return false;
    }
    // Output is taken as it arrives; the chunk read last decides.
    const int limit = AttemptTimeoutMs();
    const auto start = std::chrono::steady_clock::now();
    std::string collected, lastChunk;
    bool ended = false;
    while (!ended) {
        ended = child.Wait(20).has_value();
        const std::string chunk = child.TakeOutput();
        if (!chunk.empty()) {
            collected += chunk;
            lastChunk = chunk;
            ui.WriteLog(collected, false);
        }
        const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
        if (!ended && elapsed.count() > limit) {
            child.Terminate();
            ui.WriteError("The download tool did not end within " + std::to_string(limit) + " ms and was ended", true);
            lastChunk.clear();
            ended = true;
        }
    }
    const bool ok = lastChunk.find("bytes sent in") != std::string::npos;
    ui.WriteCompleteBanner(ok ? "Execute VREK load build" : "Execute VREK load build failed to");
    return ok;
}

void CBuildLoader::TogglePowerSupply()
{
    IGlobalRepository& repository = *GetGlobalRepository();
    const int toggleDelay = static_cast<int>(repository.GetInt("PowerSupplyToggleDelay", 500));
    const int powerUpDelay = static_cast<int>(repository.GetInt("PowerSupplyPowerUpDelay", 3000));
    GetUIManager()->WriteDebug("Toggling power supply", true);
    IPhonePowerSupplyControl& supply = GetPhonePowerSupplyControl();
    supply.SetPowerSupplyOutput(false);
    platform::SleepMs(toggleDelay);
    supply.SetPowerSupplyOutput(true);
    platform::SleepMs(powerUpDelay);
}

bool CBuildLoader::LoadBuild()
{
    if (!configured_)
        throw CApplicationException("GENERAL_EXCEPTION", "Please run BuildsLoaderConfigNode to provide the location ",
                                    "", -1, "");
    CUIManagerV1_0& ui = *GetUIManager();
    ui.WriteStartBanner("Loading *.mbn using BXL");
    const std::vector<std::string> commandLine = BuildCommandLine();
    std::string shown;
    for (const std::string& word : commandLine)
        shown += (shown.empty() ? "" : " ") + word;
    ui.WriteLog("Executing:", true);
    ui.WriteLog("  " + shown, true);
    ui.WriteLog("", true);
    for (int pass = 0; pass <= powerCyclePasses_ || pass == 0; ++pass) {
        for (int attempt = 1; attempt <= loadTries_; ++attempt) {
            platform::SleepMs(2000);
            if (RunLoader(commandLine))
                return true;
        }
        TogglePowerSupply();
    }
    CApplicationException("GENERAL_EXCEPTION",
                          "Build Load failed. Please check the COM port, build loader location and build location.", "",
                          -1, "")
        .Report();
    return false;
}
