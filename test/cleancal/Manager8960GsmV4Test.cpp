// The 8960 measurement manager's GSM V4 frame sweep against the emulated
// 8960: the frame limit from the capabilities, the loss table of the swept
// channels, the per-frame frequency list, the burst powers by slot, and
// the refusals of set-ups and replies that do not fit.
#include "Manager8960TestSupport.h"

namespace manager8960_test {
namespace {

class Manager8960GsmV4 : public Manager8960Fixture {
protected:
    void SetUp() override {
        Manager8960Fixture::SetUp();
        if (HasFatalFailure()) return;
        Set("licenses", "\"E1999A-202\"");
        M().TE_Get_Capabilities();
        WcdmaApplication();
        Sent();
    }
    // GSM 900 (RF mode 10) twice, channels 1.. in order, group 1 only.
    static GSM_V4_Sweep_Cfg Config(uint16_t bands, uint16_t channels, uint16_t frames) {
        GSM_V4_Sweep_Cfg c;
        int32_t arfcn = 1;
        for (uint16_t b = 0; b < bands; ++b) {
            c.bands.push_back(10);
            c.channels.emplace_back();
            for (uint16_t k = 0; k < channels; ++k) c.channels.back().push_back(arfcn++);
        }
        c.numBands = bands;
        c.numChannels = channels;
        c.numFrames = frames;
        c.txGroup1Enabled = true;
        c.txGroup1FramesPerChannel = 1;
        return c;
    }
    static std::string Frequencies(const Lines& sent) {
        for (const std::string& s : sent)
            if (s.rfind("GFDTune:UPLink:TSEQuence:FREQuency ", 0) == 0) return s.substr(35);
        return "";
    }
};

TEST_F(Manager8960GsmV4, FrameLimitComesFromTheCapabilities) {
    double power = 30;
    GSM_V4_Sweep_Cfg c = Config(1, 2, 51);
    EXPECT_EQ(ThrownText([&] { M().TE_Config_GSM_V4_TxRx_Sweep(&power, c, 0); }),
              std::string("8960 - the requested number of frames, 51, exceeds the maximum, 50.  ") + kClass +
                  "TE_Config_GSM_V4_TxRx_Sweep");
    EXPECT_TRUE(Sent().empty());
    c.numFrames = 50;
    M().TE_Config_GSM_V4_TxRx_Sweep(&power, c, 0);
    EXPECT_NE(Frequencies(Sent()), "");
    Set("licenses", "\"E1960A\"");
    M().TE_Get_Capabilities();
    c.numFrames = 1;
    EXPECT_NE(ThrownText([&] { M().TE_Config_GSM_V4_TxRx_Sweep(&power, c, 0); }), "");
}

TEST_F(Manager8960GsmV4, LossTableAlternatesUplinkAndDownlinkBandByBand) {
    double power = 30;
    GSM_V4_Sweep_Cfg c = Config(2, 3, 6);
    M().TE_Config_GSM_V4_TxRx_Sweep(&power, c, 0);
    const Lines sent = Sent();
    const Lines table = [&] {
        Lines out;
        for (const std::string& s : sent)
            if (s.rfind("SYSTem:CORRection:SFREQuency ", 0) == 0 || s.rfind("SYSTem:CORRection:GAIN ", 0) == 0)
                out.push_back(s);
        return out;
    }();
    EXPECT_EQ(table, (Lines{"SYSTem:CORRection:SFREQuency 890.2MHz,935.2MHz,890.4MHz,935.4MHz,890.6MHz,935.6MHz,"
                            "890.8MHz,935.8MHz,891MHz,936MHz,891.2MHz,936.2MHz",
                            "SYSTem:CORRection:GAIN -0.5,-1.236,-0.5,-1.236,-0.5,-1.236,-0.5,-1.236,-0.5,-1.236,-0.5,"
                            "-1.236"}));
    const Lines head(std::find(sent.begin(), sent.end(), "CALL:OPER:MODE FDT"), sent.end());
    ASSERT_GE(head.size(), 12u);
    EXPECT_EQ(Lines(head.begin(), head.begin() + 10),
              (Lines{"CALL:OPER:MODE FDT", "RFANalyzer:CONTrol:POWer:AUTO OFF", "SETup:TXPower:GFDTune:THReshold 33",
                     "SET:TXP:COUN:STAT OFF", "SET:TXP:RANG:AUTO OFF", "SET:TXP:TRIG:DEL 0 MS",
                     "SET:TXP:TIM:STIM 5000 MS", "GFDTune:UPLink:TSEQuence:SSTep 6",
                     "GFDTune:UPLink:TSEQuence:BURSt:COUNt 7", "SETup:TXPower:BURSt:CAPTure ALL"}));
    EXPECT_EQ(Frequencies(sent), "890.2MHz, 890.4MHz, 890.6MHz, 890.8MHz, 891MHz, 891.2MHz");
    EXPECT_DOUBLE_EQ(M().GetMeasTimeoutMs(), 5000.0);
    // 3 bands of 4 channels: 24 rows are more than the test set takes.
    c = Config(3, 4, 12);
    EXPECT_NE(ThrownText([&] { M().TE_Config_GSM_V4_TxRx_Sweep(&power, c, 0); }).find("Given number of path losses is 24"),
              std::string::npos);
}

TEST_F(Manager8960GsmV4, FrameListFollowsTheGroupsAndRefusesOverruns) {
    double power = 30;
    GSM_V4_Sweep_Cfg c = Config(2, 2, 12);
    c.txGroup1FramesPerChannel = 2;
    c.framesAfterBand = 4;
    M().TE_Config_GSM_V4_TxRx_Sweep(&power, c, 0);
    EXPECT_EQ(Frequencies(Sent()), "890.2MHz, 890.2MHz, 890.4MHz, 890.4MHz, 890.2MHz, 890.2MHz, 890.2MHz, 890.2MHz, "
                                   "890.6MHz, 890.6MHz, 890.8MHz, 890.8MHz");
    c.txGroup1Enabled = false;
    c.numFrames = 3;
    M().TE_Config_GSM_V4_TxRx_Sweep(&power, c, 0);
    EXPECT_EQ(Frequencies(Sent()), "890.2MHz, 890.2MHz, 890.2MHz");
    // Groups past the frame count, counts past the lists: refused unsent.
    c = Config(2, 2, 11);
    c.txGroup1FramesPerChannel = 2;
    c.txGroup2Enabled = true;
    c.txGroup2FramesPerChannel = 1;
    EXPECT_NE(ThrownText([&] { M().TE_Config_GSM_V4_TxRx_Sweep(&power, c, 0); }), "");
    c = Config(2, 2, 12);
    c.numChannels = 3;
    EXPECT_NE(ThrownText([&] { M().TE_Config_GSM_V4_TxRx_Sweep(&power, c, 0); }), "");
    c = Config(2, 2, 12);
    c.numBands = 3;
    EXPECT_NE(ThrownText([&] { M().TE_Config_GSM_V4_TxRx_Sweep(&power, c, 0); }), "");
    EXPECT_TRUE(Sent().empty());
}

TEST_F(Manager8960GsmV4, BurstPowersBySlotInFrameOrder) {
    const uint8_t slots[8] = {0, 0, 1, 1, 0, 0, 0, 0};
    Set("bpow_1", "-10,-11");
    Set("bpow_2", "-20,-21");
    uint16_t count = 16;
    std::vector<double> destination(4, 0.0);
    M().TE_Get_GSM_V4_Tx_Sweep_Results(&count, slots, destination, 2, 0);
    EXPECT_EQ(destination, (std::vector<double>{-10, -20, -11, -21}));
    EXPECT_EQ(Sent(), (Lines{"FETC:TXP:TSEQ:BPOW? 1", "FETC:TXP:TSEQ:BPOW? 2"}));
    // One value per group, then a skip of one frame of slots (two values).
    std::vector<double> skipped(2, 0.0);
    M().TE_Get_GSM_V4_Tx_Sweep_Results(&count, slots, skipped, 1, 8);
    EXPECT_EQ(skipped, (std::vector<double>{-10, -21}));
    Set("bpow_2", "-20");
    EXPECT_EQ(ThrownText([&] { M().TE_Get_GSM_V4_Tx_Sweep_Results(&count, slots, destination, 2, 0); }),
              std::string("Burst 2 of the Tx power sequence holds 1 values, while 2 frames are read. ") + kClass +
                  "TE_Get_GSM_V4_Tx_Sweep_Results");
    Set("bpow_2", "-20,-21");
    std::vector<double> small(3, 0.0);
    EXPECT_NE(ThrownText([&] { M().TE_Get_GSM_V4_Tx_Sweep_Results(&count, slots, small, 2, 0); }), "");
    const uint8_t none[8] = {};
    Sent();
    EXPECT_EQ(ThrownText([&] { M().TE_Get_GSM_V4_Tx_Sweep_Results(&count, none, destination, 2, 0); }),
              std::string("No Tx slots were found in GSM V4 cal slot config, but execution is in a Tx function. "
                          "Further exectution will fail.") +
                  kClass + "TE_Get_GSM_V4_Tx_Sweep_Results");
    EXPECT_TRUE(Sent().empty());
    M().TE_Start_GSM_V4_Sweep();
    M().TE_End_GSM_V4_Sweep();
    EXPECT_EQ(Sent(), (Lines{"INITiate:TXPower", "INITiate:TXPower:GFDTUNe:ARMed?", "INITiate:TXPower:OFF"}));
}

}  // namespace
}  // namespace manager8960_test
