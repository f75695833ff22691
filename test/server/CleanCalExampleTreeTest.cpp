// The clean-cal example tree under the unattended run of the real server,
// against an emulated phone on the station's COM port and a station without
// a call processor.
#include <gtest/gtest.h>

#include "base/CApplicationException.h"
#include "core/nodebase/PhoneSeams.h"
#include "phone_emulator/FtmEngine.h"
#include "phone_emulator/PhoneEmulator.h"
#include "phone_emulator/PhoneModel.h"
#include "platform/Process.h"
#include "ServerTestSupport.h"

namespace {

using Bytes = std::vector<uint8_t>;

// True while the phone access of this build cannot open any phone (the
// server then never reaches the emulated phone).
bool PhoneAccessIsAStandIn() {
    try {
        phone_seam::GetPhoneServices().GetPhoneHandle(0xFFFF, 0, -1);
    } catch (const CApplicationException& e) {
        return e.GetMessageText().rfind("No phone access layer", 0) == 0;
    } catch (...) {
    }
    return false;
}

TEST(ServerAutorun, CleanCalExampleTreeInitialisesThePhoneWithoutATester) {
    server_test::ScratchRoot root;
    emu::PhoneEmulator phone;
    emu::PhoneModel model{phone};
    model.Install();
    emu::FtmEngine ftm{model};
    ftm.SetAnswer(20, 137, {true, 0, Bytes{}});
    root.Write("settings.ini", "[HARDWARE\\DEVICEMAP\\SERIALCOMM]\nCOM7 = " + phone.OpenPty() + "\n");
    root.Write("drive_c/Zentrova/KIVRA/Databases/StationConfig.xml",
               "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
               "<!DOCTYPE StationConfiguration [ <!ELEMENT ItemGroup (ConfigItem*)> "
               "<!ATTLIST ItemGroup id ID #REQUIRED> ]>\n"
               "<StationConfiguration>"
               "<ItemGroup id=\"LongItems\"><ConfigItem name=\"TRUX_COM_PORT\" value=\"7\"/></ItemGroup>"
               "<ItemGroup id=\"BoolItems\"><ConfigItem name=\"suppressModalDlg\" value=\"1\"/></ItemGroup>"
               "</StationConfiguration>\n");
    const std::string tree = server_test::SourceDir() + "/examples/cleancal_init.xtt";
    platform::ProcessOptions options;
    options.captureOutput = true;
    options.extraEnvironment = {root.Env()};
    const auto r = platform::RunProcess({server_test::ServerExe(), "autorun", "xtt", tree}, 120000, options);
    if (PhoneAccessIsAStandIn()) {
        // Until the phone access layer lands the tree stops at the command code.
        EXPECT_NE(r.output.find("No phone was detected. Check serial communication. "
                                "IRFLinkManager::Check_Phone_Handle"),
                  std::string::npos)
            << r.output;
        GTEST_SKIP() << "this build opens no phone from the station settings yet";
    }
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("XTT: " + tree + "\n[Test ID:0] DEVud_Init_V3"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("\nPASS\n"), std::string::npos) << r.output;
    // The calibration state (on) reached the phone with the command code 75.
    size_t states = 0;
    for (const Bytes& q : phone.Requests())
        states += q.size() == 11 && q[0] == 75 && q[1] == 11 && q[2] == 20 && q[4] == 137 && q[10] == 1 ? 1 : 0;
    EXPECT_EQ(states, 1u);
}

}  // namespace
