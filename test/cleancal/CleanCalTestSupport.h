#pragma once
// Shared pieces of the clean-cal tests: a temporary installation root, the
// call-processor fields the tester selection reads, and a link manager that
// records its tester operations.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/CApplicationException.h"
#include "cleancal/IRFLinkManager.h"
#include "equipment/CModConfig.h"
#include "repository/IGlobalRepository.h"
#include "support/TempInstallRoot.h"

namespace cleancal_test {

// The station configuration switches the streams' output on, so that tests
// can read what reaches the client's debug and error streams.
inline test_support::TempInstallRoot& InstallRoot() {
    static test_support::TempInstallRoot root("rfcal_cleancal");
    static const bool configured = [] {
        const std::filesystem::path databases =
            root.Path() / "drive_c" / "Zentrova" / "KIVRA" / "Databases";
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

// Sets (or, for nullptr, removes) the call processor's name and language.
inline void SetCallProcessor(const char* name, const char* language) {
    InstallRoot();
    IGlobalRepository* r = GetGlobalRepository();
    r->RemoveValue("Call_Processor1name");
    r->RemoveValue("Call_Processor1language");
    if (name) r->SetString("Call_Processor1name", name, 3);
    if (language) r->SetString("Call_Processor1language", language, 3);
}

// The message of the exception the call raises ("" when none).
template <class F>
std::string ThrownText(F f) {
    try {
        f();
    } catch (const CApplicationException& e) {
        return e.GetMessageText();
    }
    return "";
}

// A link manager that records what the tester would be sent; it behaves as
// if a call processor were present.
class RecordingLinkManager : public IRFLinkManager {
public:
    RecordingLinkManager() { m_session = reinterpret_cast<CIEEE488_EV*>(&m_fakeSession); }
    void WithoutSession() { m_session = nullptr; }

    void TE_Set_Technology(int32_t& t, std::string&, std::string&) override { Log("TECH " + std::to_string(t)); }
    void TE_Preset() override { Log("PRESET"); }
    void TE_Set_DL_Mod_Type(CModConfig* m) override { Log("MOD " + std::to_string(m->GetType())); }
    void TE_Set_DL_Level(double& l) override { Log("LEVEL " + std::to_string(l)); }
    void TE_Set_DL_State(bool& on) override { Log(on ? "ON" : "OFF"); }
    void TE_Set_DL_Out_Port(int32_t& p) override { Log("PORT " + std::to_string(p)); }
    void TE_Config_ICI_Cal() override { Log("ICI"); }
    void TE_Set_UL_Frequency(double& f, bool loss) override {
        m_linkInfo.ulFrequency = f;
        Log("UL " + std::to_string(f) + (loss ? " loss" : ""));
    }
    void TE_Set_DL_Frequency(double& f, bool loss) override {
        m_linkInfo.dlFrequency = f;
        Log("DL " + std::to_string(f) + (loss ? " loss" : ""));
    }
    void TE_Clear_Path_Losses() override { Log("CLEAR"); }

    std::vector<std::string> Take() {
        std::vector<std::string> out;
        out.swap(m_log);
        return out;
    }

private:
    void Log(const std::string& s) { m_log.push_back(s); }
    std::vector<std::string> m_log;
    int m_fakeSession = 0;
};

}  // namespace cleancal_test
