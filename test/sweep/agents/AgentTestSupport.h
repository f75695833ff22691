#pragma once
// Shared pieces of the sweep-agent tests: an installation root whose
// station configuration turns the debug stream on, the station's tester
// (none, or one the selection cannot serve), an emulated phone that the
// phone access layer hands out as the current phone, and small sweeps.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "../../phonelib/ftm/SweepRecords.h"
#include "base/CApplicationException.h"
#include "phone/SUITE_PhoneHandleManager.h"
#include "phone_emulator/PhoneEmulator.h"
#include "phone_emulator/PhoneModel.h"
#include "phone_emulator/SweepEngine.h"
#include "phonelib/diag/CSerialPort.h"
#include "phonelib/diag/DlixApi.h"
#include "phonelib/handles/CTRUX_HandleManager.h"
#include "repository/IGlobalRepository.h"
#include "support/StreamCapture.h"
#include "support/TempInstallRoot.h"
#include "sweep/CESCParams.h"

namespace agent_test {

inline test_support::TempInstallRoot& InstallRoot()
{
    static test_support::TempInstallRoot root("rfcal_sweep_agents");
    static const bool configured = [] {
        const std::filesystem::path databases = root.Path() / "drive_c" / "Zentrova" / "KIVRA" / "Databases";
        std::filesystem::create_directories(databases);
        std::ofstream(databases / "StationConfig.xml")
            << "<?xml version=\"1.0\"?>\n"
               "<!DOCTYPE StationConfiguration [ <!ATTLIST ItemGroup id ID #REQUIRED> ]>\n"
               "<StationConfiguration><ItemGroup id=\"BoolItems\">"
               "<ConfigItem name=\"enableServerDebugLogsOutput\" value=\"1\"/>"
               "</ItemGroup></StationConfiguration>\n";
        return true;
    }();
    (void)configured;
    return root;
}

// The call processor the tester selection reads (nullptr removes it). A
// language list without a supported language selects no tester at all;
// no name and no language make a station without a call processor.
inline void SetCallProcessor(const char* name, const char* language)
{
    InstallRoot();
    IGlobalRepository* r = GetGlobalRepository();
    r->RemoveValue("Call_Processor1name");
    r->RemoveValue("Call_Processor1language");
    if (name)
        r->SetString("Call_Processor1name", name, 3);
    if (language)
        r->SetString("Call_Processor1language", language, 3);
}

// "<message>" of the CApplicationException the call raises, "no exception"
// when it raises none.
template <class F>
std::string Thrown(F f)
{
    try {
        f();
    } catch (const CApplicationException& e) {
        return e.GetMessageText();
    }
    return "no exception";
}

// An emulated phone with its sweep engine, made the current phone of the
// phone access layer (the configured COM port).
struct CurrentPhone {
    CurrentPhone()
    {
        static std::atomic<uint16_t> next{6100};
        InstallRoot();
        model.Install();
        port = next++;
        CSerialPort::SetDevicePath(port, phone.OpenPty());
        GetGlobalRepository()->SetInt("TRUXLibraryMode", 0, 3);
        GetGlobalRepository()->SetInt("TRUX_COM_PORT", port, 3);
        SUITE_PhoneHandleManager::ResetLibrarySettings();
    }
    ~CurrentPhone()
    {
        DLIX_CloseAllConnections();
        GetGlobalRepository()->RemoveValue("TRUX_COM_PORT");
        phone.Stop();
    }
    emu::PhoneEmulator phone;
    emu::PhoneModel model{phone};
    emu::SweepEngine engine{model};
    uint16_t port = 0;
};

// A timing of `ms` milliseconds, measured by the tester or not.
inline ESCSegmentTiming Timing(double ms, bool measured)
{
    ESCSegmentTiming t;
    t.durationMs = ms;
    t.execute = measured ? 1 : 0;
    return t;
}

// Parameters holding one sweep per record list, each with a default info.
inline CESCParams ParamsWith(std::vector<std::vector<ESCSweepRecord>> sweeps)
{
    CESCParams params;
    for (auto& records : sweeps) {
        sweep s;
        s.records = std::move(records);
        s.testerSteps.assign(s.records.size(), Timing(1.0, false));
        params.sweeps.push_back(std::move(s));
        ESCSweepInfo info;
        ESCSweepInfo_Init(info);
        params.sweepInfos.push_back(info);
    }
    return params;
}

} // namespace agent_test
