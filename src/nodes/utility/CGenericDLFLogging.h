#pragma once
// Test node that starts ("Start or Stop?" 1) or stops (0) the capture of the
// current phone's diagnostic traffic into a DLF file: it enables or clears
// the listed events, debug-message subsystems and log codes on the phone.
// The node runs no algorithm; its outcome is a utility result.
#include <cstdint>
#include <string>
#include <vector>

#include "core/nodebase/CCommonAlgorithmManager.h"

class CUIManagerV1_0;

class CGenericDLFLogging : public CCommonAlgorithmManager {
public:
    CGenericDLFLogging();
    bool Init() override { return true; }
    bool Run() override;
    bool Exit() override { return true; }
    void BuildDataSets() override {}

    // Top four bits of a 16-bit log code (0x5082 gives 5).
    static uint8_t LogCodeEquipmentId(uint32_t code);
    // The log codes of a "List of Log Packets" text.
    static std::vector<uint16_t> ParseLogCodes(const std::string& text);
    // "C:\Zentrova\KIVRA\Temp\DLFLog_<HH>h<MM>m<SS>s[_<uut id>].dlf".
    static std::string ComposeFileName(int hour, int minute, int second, const std::string& uutId);

    std::string m_logPackets = "0x5082,0x5260";
    std::string m_events;
    int32_t m_startOrStop = 1;
    int32_t m_usePcTime = 1;
    std::string m_debugMessages;

private:
    CUIManagerV1_0* m_ui;
};

class DEVud_DLFLogging : public CGenericDLFLogging {};

