// An ESC sweep and an RFNV item over the TCP connection to the emulated phone.
#include <gtest/gtest.h>

#include "../diag/FamilyFixture.h"
#include "SweepRecords.h"
#include "phone_emulator/FtmEngine.h"
#include "phone_emulator/SweepEngine.h"
#include "phonelib/ftm/DlixFtmApi.h"

namespace {

TEST(TcpSweep, EscSweepAndRfnvOverTcp)
{
    emu::PhoneEmulator phone;
    emu::PhoneModel model{phone};
    emu::SweepEngine engine{model};
    emu::FtmEngine ftm{model};
    model.Install();
    const std::string address = "127.0.0.1:" + std::to_string(phone.ListenTcp(0));
    int32_t status = 0;
    DLIX_HANDLE handle =
        DLIX_ConnectServerOverTcp(family::NextPort(), 1, static_cast<uint32_t>(address.size()), address.c_str(), 0, 2000, &status);
    ASSERT_NE(handle, nullptr);
    std::vector<ESCSweepRecord> records{sweeptest::Radio(7, 3100), sweeptest::TxMeas(2, 0x07), sweeptest::RxMeas(1, 3)};
    engine.SetBandResults(7, {70, 1700, 500, 2100, 300});
    EXPECT_EQ(DLIX_FTM_CFG_AND_EXEC_ESC_SWEEP_COMPRESSED(handle, records.data(), 3, 1, 1), 1);
    uint64_t code = 1;
    uint16_t segment = 1;
    EXPECT_EQ(DLIX_FTM_GET_ESC_SWEEP_RESULTS(handle, records.data(), 3, &code, &segment), 1);
    EXPECT_EQ(records[1].U16(EscRec::TxMeasRes(2)), engine.Hdet(7, 1));
    EXPECT_EQ(records[1].U16(EscRec::TxMeasRes(2) + 4), 2100);
    EXPECT_EQ(records[2].Get<int16_t>(EscRec::RxOffset(1, 1)), engine.RxOffset(7, 2, 1, 1));
    std::vector<uint8_t> item(5000);
    for (size_t i = 0; i < item.size(); ++i)
        item[i] = static_cast<uint8_t>(i ^ 0x5A);
    uint16_t st = 0;
    ASSERT_EQ(DLIX_FTM_RFNV_WRITE_V2(handle, 300, item.data(), 5000, 3785, &st), 1);
    std::vector<uint8_t> back(5000);
    uint16_t size = 5000;
    ASSERT_EQ(DLIX_FTM_RFNV_READ_V2(handle, 300, back.data(), &size, 3000, nullptr), 1);
    EXPECT_EQ(back, item);
    DLIX_DisconnectServer(handle);
    phone.Stop();
}

} // namespace
