// The link manager's phone FTM helpers against the emulated phone.
#include <gtest/gtest.h>

#include <atomic>

#include "CleanCalTestSupport.h"
#include "core/nodebase/PhoneSeams.h"
#include "phone_emulator/FtmEngine.h"
#include "phone_emulator/PhoneEmulator.h"
#include "phone_emulator/PhoneModel.h"
#include "phonelib/diag/CSerialPort.h"
#include "phonelib/band/CBandHelper.h"
#include "phonelib/diag/DlixApi.h"
#include "phonelib/diag/Diag_FTM.h"

namespace {

using cleancal_test::RecordingLinkManager;
using cleancal_test::ThrownText;
using Bytes = std::vector<uint8_t>;

// Phone access that hands out the handle of the emulated phone.
class EmulatedPhoneAccess : public phone_seam::IPhoneServices {
public:
    phone_seam::PhoneHandle GetPhoneHandle(uint16_t, int32_t, int32_t) override { return handle; }
    phone_seam::PhoneHandle handle = nullptr;
};

std::string CBandHelperName(int32_t technology) { return CBandHelper::TechnologyToString(technology); }

uint16_t NextPort() {
    static std::atomic<uint16_t> next{2600};
    return next++;
}

class PhoneHelpers : public ::testing::Test {
protected:
    void SetUp() override {
        cleancal_test::SetCallProcessor(nullptr, nullptr);
        model.Install();
        const uint16_t port = NextPort();
        CSerialPort::SetDevicePath(port, phone.OpenPty());
        access.handle = DLIX_ConnectServer(port);
        ASSERT_NE(access.handle, nullptr);
        ASSERT_EQ(DLIX_ConfigureTimeOut(access.handle, TRUX_Timeout_SendSync, 400), 1);
        phone_seam::SetPhoneServices(&access);
        ftm.SetAnswer(20, 137, {true, 0, Bytes{}});  // calibration state accepted
    }
    void TearDown() override {
        phone_seam::SetPhoneServices(nullptr);
        if (access.handle) DLIX_DisconnectServer(access.handle);
        phone.Stop();
    }
    size_t CalibrationStateRequests() {
        size_t n = 0;
        for (const Bytes& r : phone.Requests())
            n += r.size() >= 6 && r[1] == 11 && r[2] == 20 && r[3] == 0 && r[4] == 137 && r[5] == 0 ? 1 : 0;
        return n;
    }
    void RefuseNextCalibrationStates(int count) {
        for (int i = 0; i < count; ++i)
            phone.QueueReplies(75, {emu::Reply{emu::PhoneEmulator::ErrorReply(20, Bytes{75, 11, 20, 0, 137, 0})}});
    }

    emu::PhoneEmulator phone;
    emu::PhoneModel model{phone};
    emu::FtmEngine ftm{model};
    EmulatedPhoneAccess access;
    RecordingLinkManager link;
};

TEST_F(PhoneHelpers, HelpersNeedTheCommandCodeFirst) {
    EXPECT_EQ(ThrownText([&] { link.UUT_Set_PA_Range(1); }),
              "No phone was detected. Check serial communication. IRFLinkManager::Check_Phone_Handle");
    access.handle = nullptr;
    EXPECT_EQ(ThrownText([&] { link.UUT_Set_Command_Code(75); }),
              "No phone was detected. Check serial communication. IRFLinkManager::Check_Phone_Handle");
    EXPECT_EQ(phone.RequestCount(), 0u);
}

TEST_F(PhoneHelpers, ModeIdTableAndItsRefusals) {
    link.UUT_Set_Command_Code(75);
    struct Case {
        int32_t technology, path, id;
    };
    for (const Case& c : {Case{0, 0, 0}, Case{0, 4, 45}, Case{1, 1, 21}, Case{1, 5, 69}, Case{2, 1, 49}, Case{2, 2, 49},
                          Case{2, 4, 101}, Case{10, 0, 29}, Case{10, 3, 48}, Case{11, 2, 99}, Case{11, 3, 100}}) {
        link.UUT_Set_FTM_Mode_ID(c.technology, c.path);
        EXPECT_EQ(link.GetFtmModeId(), c.id) << c.technology << "/" << c.path;
    }
    const size_t before = phone.RequestCount();
    EXPECT_EQ(ThrownText([&] { link.UUT_Set_FTM_Mode_ID(2, 3); }),
              "Rx Path \"3\" not yet supported for Technology \"" + CBandHelperName(2) +
                  "\".IRFLinkManager::UUT_Set_FTM_Mode_ID");
    EXPECT_EQ(ThrownText([&] { link.UUT_Set_FTM_Mode_ID(9, 0); }),
              "Technology \"" + CBandHelperName(9) + "\" not yet supported. IRFLinkManager::UUT_Set_FTM_Mode_ID");
    EXPECT_EQ(ThrownText([&] { link.UUT_Set_FTM_Mode_ID(1, -1); }).rfind("Rx Path \"-1\"", 0), 0u);
    EXPECT_EQ(link.GetFtmModeId(), 100);  // unchanged by the refusals
    // Nothing at all for a zero block mask or antenna -1.
    link.UUT_Set_Block_Mask(1, 0);
    link.UUT_Rx_Select_Antenna(-1);
    link.UUT_Switch_Tx_Antenna(-1);
    EXPECT_EQ(phone.RequestCount(), before);
}

TEST_F(PhoneHelpers, CalibrationStateRetriesARefusingPhone) {
    link.UUT_Set_Command_Code(75);
    // Turning it off: no operating-mode query shares the queued refusals.
    RefuseNextCalibrationStates(2);
    link.UUT_Set_Calibration_State(false, 10, 1);
    EXPECT_EQ(CalibrationStateRequests(), 3u);

    RefuseNextCalibrationStates(3);
    EXPECT_EQ(ThrownText([&] { link.UUT_Set_Calibration_State(false, 3, 1); }),
              "DLIX_FTM_SET_CALIBRATION_STATE API failed. Parameters: State: OFF. "
              "IRFLinkManager::UUT_Set_Calibration_State");
    EXPECT_EQ(CalibrationStateRequests(), 6u);

    EXPECT_EQ(ThrownText([&] { link.UUT_Set_Calibration_State(true, 0, 1); }),
              "DLIX_FTM_SET_CALIBRATION_STATE API failed. Parameters: State: ON. "
              "IRFLinkManager::UUT_Set_Calibration_State");
    EXPECT_EQ(CalibrationStateRequests(), 6u);
}

TEST_F(PhoneHelpers, RfModeRecordsTechnologyAndBandExceptForSleep) {
    link.UUT_Set_Command_Code(75);
    link.UUT_Set_Rx_Path_Only(3);
    EXPECT_EQ(link.GetRxPath(), 3);
    link.UUT_ReSet_Rx_Path();
    EXPECT_EQ(link.GetRxPath(), 0);
    // The mode command's answer does not matter here: technology, band and
    // mode id are recorded before it is sent.
    (void)ThrownText([&] { link.UUT_Set_RF_Mode(2, 0); });
    EXPECT_EQ(link.GetTechnology(), -1);
    EXPECT_EQ(link.GetBand(), -1);
    EXPECT_EQ(link.GetFtmModeId(), -1);
    (void)ThrownText([&] { link.UUT_Set_RF_Mode(9, 1); });
    EXPECT_EQ(link.GetTechnology(), 1);
    EXPECT_EQ(link.GetBand(), CBandHelper::RFModeToNVMode(9));
    EXPECT_EQ(link.GetFtmModeId(), 21);
    EXPECT_EQ(link.GetRxPath(), 0);  // the path is not stored
}

TEST_F(PhoneHelpers, GsmAndWaveformHelpersCheckBeforeSending) {
    link.UUT_Set_Command_Code(75);
    (void)ThrownText([&] { link.UUT_Set_RF_Mode(9, 0); });  // WCDMA, whatever the phone answers
    link.UUT_Set_FTM_Mode_ID(10, 0);
    const size_t before = phone.RequestCount();
    EXPECT_EQ(ThrownText([&] { link.UUT_Set_VCTCXO_PDM(128); }),
              "This method does not yet support RF mode with id 29. IRFLinkManager::UUT_Set_VCTCXO_PDM");
    EXPECT_EQ(ThrownText([&] { link.UUT_Set_TxWaveform(5); }),
              "This method does not yet support waveform with type 5. IRFLinkManager::UUT_Set_TxWaveform");
    EXPECT_EQ(ThrownText([&] { link.UUT_Set_Tunable_Cap(3, 9, 0); }), "Tech is invalid");
    EXPECT_EQ(ThrownText([&] {
                  const int32_t one[1] = {10562};
                  link.UUT_Set_Multi_Channel_Enh(one, 1);
              }).rfind("DLIX_FTM_SET_MULTI_CHAN_ENH API failed.", 0),
              0u);
    EXPECT_EQ(phone.RequestCount(), before);
}

TEST_F(PhoneHelpers, FrameMatrixPassesHundredthsOfADbAndTheSchemeLessOne) {
    link.UUT_Set_Command_Code(75);
    // Whatever the phone answers, the request carries the converted values.
    (void)ThrownText([&] { link.UUT_GSM_Set_Tx_Frame_Matrix(2, 1, 12.345, 5); });
    ASSERT_GT(phone.RequestCount(), 0u);
    const Bytes r = phone.Requests().back();
    ASSERT_GE(r.size(), 5u);
    // ... slot, on, level (16-bit little-endian), scheme at the end.
    const size_t n = r.size();
    EXPECT_EQ(r[n - 5], 2);
    EXPECT_EQ(r[n - 4], 1);
    EXPECT_EQ(r[n - 3] | (r[n - 2] << 8), 1234);
    EXPECT_EQ(r[n - 1], 4);
}

TEST_F(PhoneHelpers, NvWriteNeedsATrueResultAndStatusZero) {
    link.UUT_Set_Command_Code(75);
    CalNVItemRecord record;
    record.nvId = 0x2A51;
    record.data = {1, 2, 3, 4, 5};
    link.UUT_NV_Write(record, 3);
    Bytes stored;
    ASSERT_TRUE(model.GetNvItem(0x2A51, stored));
    ASSERT_GE(stored.size(), 3u);
    EXPECT_EQ(Bytes(stored.begin(), stored.begin() + 3), (Bytes{1, 2, 3}));

    model.SetNvWriteStatus(0x2A51, emu::PhoneModel::kNvReadOnly);
    EXPECT_EQ(ThrownText([&] { link.UUT_NV_Write(record, 3); }),
              "DLIX_DIAG_NV_WRITE_F API failed. Parameters: NV_ID: 10833, numBytes: 3. IRFLinkManager::UUT_NV_Write");
    // A count past the record's data is refused before the phone is asked.
    const size_t before = phone.RequestCount();
    EXPECT_EQ(ThrownText([&] { link.UUT_NV_Write(record, 6); }),
              "The NV item record holds 5 data bytes. Parameters: NV_ID: 10833, numBytes: 6. "
              "IRFLinkManager::UUT_NV_Write");
    EXPECT_EQ(phone.RequestCount(), before);
}

}  // namespace
