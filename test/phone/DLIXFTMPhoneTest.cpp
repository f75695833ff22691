// The FTM phone object against an emulated phone: conversions, the service
// programming code setting, raw packets, the operator notice and the reset
// with its texts.
#include <gtest/gtest.h>

#include "FtmPhoneFixture.h"
#include "phone/CDLIXFTMPhone.h"
#include "platform/OperatorPrompt.h"
#include "repository/IGlobalRepository.h"

using namespace phone_test;

namespace {

class RecordingPrompt : public platform::IOperatorPrompt {
public:
    RecordingPrompt() { platform::SetOperatorPrompt(this); }
    ~RecordingPrompt() override { platform::SetOperatorPrompt(nullptr); }
    platform::PromptAnswer Ask(const platform::OperatorPromptRequest& request) override
    {
        asked.push_back(request.text);
        return request.defaultAnswer;
    }
    std::vector<std::string> asked;
};

TEST_F(DLIXFTMPhoneTest, ConnectsToThePhoneAndConvertsItsReadings)
{
    CDLIXFTMPhone& ftmPhone = CDLIXFTMPhone::Instance();
    ASSERT_NE(ftmPhone.Handle(), nullptr);
    std::string port;
    ftmPhone.GetCOMPort(port);
    EXPECT_EQ(port, "COM" + std::to_string(phone.port));

    const std::pair<uint16_t, int> readings[] = {{513, -511}, {512, 512}, {1023, -1}, {0, 0}};
    for (const auto& [raw, expected] : readings) {
        // The library's FTM mode id starts at 1.
        ftm.SetAnswer(1, 53, {false, 0, emu::Bytes{static_cast<uint8_t>(raw), static_cast<uint8_t>(raw >> 8)}});
        int value = 7;
        EXPECT_TRUE(ftmPhone.GetCAGC_RX_AGC(value, 0));
        EXPECT_EQ(value, expected) << raw;
    }
    EXPECT_EQ(ftmPhone.GetNVStatusText(0), "Request completed okay");
    EXPECT_EQ(ftmPhone.GetNVStatusText(10), "Address is not a valid allocation");
    EXPECT_EQ(ftmPhone.GetNVStatusText(11), "Unknown status: 11");
    EXPECT_EQ(ftmPhone.GetNVStatusText(-1), "Unknown status: -1");
    EXPECT_FALSE(ftmPhone.SendCmd());
}

TEST_F(DLIXFTMPhoneTest, TheServiceProgrammingCodeComesFromTheSettingAndIsNeverLogged)
{
    CDLIXFTMPhone& ftmPhone = CDLIXFTMPhone::Instance();
    const std::pair<const char*, const char*> cases[] = {{nullptr, "583914"}, {"246810", "246810"},
                                                          {"12ab56", "583914"}, {"1234567", "583914"}};
    for (const auto& [setting, sent] : cases) {
        if (setting != nullptr)
            repository->SetString("ServiceProgrammingCode", setting, 3);
        ftmPhone.SendSPC();
        const std::vector<emu::Bytes> spc = RequestsWith(65);
        ASSERT_FALSE(spc.empty());
        EXPECT_EQ(std::string(spc.back().begin() + 1, spc.back().begin() + 7), sent);
        EXPECT_EQ(streams.Debug().find(sent), std::string::npos);
        EXPECT_EQ(streams.Log().find(sent), std::string::npos);
    }
}

TEST_F(DLIXFTMPhoneTest, RawPacketsModesAndTheOperatorNotice)
{
    CDLIXFTMPhone& ftmPhone = CDLIXFTMPhone::Instance();
    // The DVT answer is judged by its last three words: 75, 10, 3 read from the end.
    phone.emulator.SetSubsystemHandler(10, [](const emu::Bytes&, emu::PhoneState&) {
        return std::vector<emu::Reply>{{emu::Bytes{75, 10, 3, 0, 10, 0, 75, 0}}};
    });
    EXPECT_TRUE(ftmPhone.SendDVTCommand("AT"));
    const emu::Bytes dvt = RequestsWith(75).back();
    EXPECT_EQ(dvt, (emu::Bytes{75, 10, 3, 0, 0, 0, 13, 0, 0, 0, 'A', 'T', 0}));
    phone.emulator.SetSubsystemHandler(10, [](const emu::Bytes& r, emu::PhoneState&) {
        return std::vector<emu::Reply>{{r}};
    });
    EXPECT_FALSE(ftmPhone.SendDVTCommand("AT"));

    // An LTE mode other than 3 sends nothing.
    const size_t before = phone.emulator.RequestCount();
    EXPECT_FALSE(ftmPhone.SetRFMode(10000));
    EXPECT_EQ(phone.emulator.RequestCount(), before);

    RecordingPrompt prompt;
    EXPECT_FALSE(ftmPhone.GSM_SetAMAMTableGain(3));
    EXPECT_EQ(prompt.asked, (std::vector<std::string>{"CDLIXFTMPhone::GSM_SetAMAMTableGain not supported by DLIX"}));

    ftmPhone.KeyPress(81);
    EXPECT_EQ(RequestsWith(32).back(), (emu::Bytes{32, 0, 81}));
    EXPECT_TRUE(ftmPhone.SetPhoneMode(5));
    EXPECT_EQ(RequestsWith(41).back(), (emu::Bytes{41, 5, 0}));
}

TEST_F(DLIXFTMPhoneTest, ResetWaitsForThePhoneToDropAndComeBack)
{
    CDLIXFTMPhone& ftmPhone = CDLIXFTMPhone::Instance();
    // The phone stays on the link: it never disconnected.
    const std::string stayed = ftmPhone.ResetMobile(150);
    EXPECT_EQ(stayed.rfind("CDLIXFTMPhone::ResetMobile - Phone did not disconnect from serial communication. "
                           "Timeout = 150 ms | actual duration = ",
                           0),
              0u)
        << stayed;
    phone.model.SetResetOutage(300);
    EXPECT_EQ(ftmPhone.ResetMobile(5000), "");
    EXPECT_EQ(RequestsWith(41).back(), (emu::Bytes{41, 2, 0}));
}

} // namespace

namespace {

TEST_F(DLIXFTMPhoneTest, GsmCommandsSelectTheGsmModeAndConvertTheirValues)
{
    CDLIXFTMPhone& ftmPhone = CDLIXFTMPhone::Instance();
    ftmPhone.GSM_SetTxFrameMatrix(3, true, 12.7, 1);
    // Mode id 2, command 240: slot, on, power level in whole dB x 100, modulation.
    emu::Bytes matrix;
    for (const emu::Bytes& r : RequestsWith(75))
        if (r.size() >= 13 && r[1] == 11 && r[2] == 2 && r[4] == 240)
            matrix = r;
    ASSERT_FALSE(matrix.empty());
    ASSERT_GE(matrix.size(), 13u);
    EXPECT_EQ(emu::Bytes(matrix.end() - 5, matrix.end()), (emu::Bytes{3, 1, 0xB0, 0x04, 1}));  // 1200

    EXPECT_TRUE(ftmPhone.GSM_SetMode(18));
    EXPECT_EQ(ftmPhone.GsmMode(), 18);
}

} // namespace
