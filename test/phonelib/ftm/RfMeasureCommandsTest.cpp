// RF-test and RF-debug measurements with binary blobs, the codebook
// override, the advanced Tx measurement, the response-size rules and the
// radio-configure answer inside a PC-side sequence.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "../diag/FamilyFixture.h"
#include "phone_emulator/FtmEngine.h"
#include "phonelib/diag/DiagWireHelpers.h"
#include "phonelib/diag/Diag_FTM.h"
#include "phonelib/diag/DlixApi.h"
#include "phonelib/ftm/DlixFtmPropertyApi.h"
#include "phonelib/ftm/DlixFtmRfMeasureApi.h"
#include "platform/PathMap.h"

namespace rf_measure_commands_test {

using Bytes = std::vector<uint8_t>;
using diagwire::Put32;

void Prop(Bytes& b, uint32_t type, uint64_t value)
{
    Put32(b, type);
    Put32(b, static_cast<uint32_t>(value));
    Put32(b, static_cast<uint32_t>(value >> 32));
}

// Delayed-response data: error code byte 14, specific code byte 22, the
// property count at 26 (four bytes, or the byte at 26), properties from 30.
Bytes Measurement(uint8_t code, uint8_t specific, uint32_t count, const Bytes& area)
{
    Bytes d(30, 0);
    d[14] = code;
    d[22] = specific;
    std::memcpy(d.data() + 26, &count, 4);
    d.insert(d.end(), area.begin(), area.end());
    return d;
}

class RfMeasureCommandsTest : public family::PhoneFixture {
protected:
    emu::FtmEngine ftm{model};
    std::unique_ptr<FtmPropertyList> request = std::make_unique<FtmPropertyList>();
    std::unique_ptr<FtmPropertyList> response = std::make_unique<FtmPropertyList>();
    std::unique_ptr<FtmBlobList> blobs = std::make_unique<FtmBlobList>();
    uint32_t code = 99, specific = 99;
};

TEST_F(RfMeasureCommandsTest, RxMeasureBlobSplitsPropertiesAndBlobs)
{
    Bytes area;
    Prop(area, 1, 5);
    Prop(area, 54, 8);
    for (uint8_t i = 0; i < 8; ++i)
        area.push_back(static_cast<uint8_t>(0xB0 + i));
    Prop(area, 2, 0);
    ftm.SetDelayedAnswer(105, 2, Measurement(4, 6, 3, area));
    request->count = 1;
    request->entries[0] = {7, 1};
    ASSERT_EQ(DLIX_FTM_RF_TEST_CMD_RX_MEASURE_BLOB(handle, 0x11, 0x22, request.get(), &code, &specific, response.get(), blobs.get()), 1)
        << LogText();
    const Bytes r = phone.Requests().back();
    EXPECT_EQ(Bytes(r.begin(), r.begin() + 10), (Bytes{128, 11, 105, 0, 2, 0, 42, 0, 0, 0}));
    EXPECT_EQ(Bytes(r.begin() + 18, r.begin() + 30), (Bytes{0x11, 0, 0, 0, 0x22, 0, 0, 0, 1, 0, 0, 0}));
    EXPECT_EQ(code, 4u);
    EXPECT_EQ(specific, 6u);
    ASSERT_EQ(response->count, 3u);
    EXPECT_EQ(uint32_t{response->entries[2].type}, 2u);
    ASSERT_EQ(blobs->count, 1u);
    EXPECT_EQ(blobs->entries[0].type, 54u);
    EXPECT_EQ(blobs->entries[0].data, (Bytes{0xB0, 0xB1, 0xB2, 0xB3, 0xB4, 0xB5, 0xB6, 0xB7}));
    EXPECT_TRUE(Logged("FTM_RF_TEST_CMD_RX_MEASURE_BLOB(), iFTM_Error_Code=4 ; specific_err_code=6"));

    // A blob announcing more bytes than the answer carries: nothing is kept.
    Bytes cut;
    Prop(cut, 13, 100);
    cut.resize(cut.size() + 10, 0);
    ftm.SetDelayedAnswer(105, 2, Measurement(0, 0, 1, cut));
    EXPECT_EQ(DLIX_FTM_RF_TEST_CMD_RX_MEASURE_BLOB(handle, 0, 0, request.get(), &code, &specific, response.get(), blobs.get()), 0);
    EXPECT_EQ(blobs->count, 0u);
    EXPECT_EQ(response->count, 0u);

    ftm.SetDelayedAnswer(105, 2, Bytes(20, 0));
    EXPECT_EQ(DLIX_FTM_RF_TEST_CMD_RX_MEASURE_BLOB(handle, 0, 0, request.get(), &code, &specific, response.get(), blobs.get()), 0);
    EXPECT_TRUE(Logged("RESPONSE LENGTH TOO SMALL (RESPLEN=20 , EXPECTEDLEN=30)"));
}

TEST(RfTestResponseSizes, ByRequestPropertyTypes)
{
    auto list = std::make_unique<FtmPropertyList>();
    EXPECT_EQ(RfTestRadioConfigResponseSize(*list, 0), 12u);
    for (uint32_t type : {11u, 19u, 31u, 5u})
        list->entries[list->count++] = {type, 0};
    EXPECT_EQ(RfTestRadioConfigResponseSize(*list, 0), 144u);
    list->count = 3;
    EXPECT_EQ(RfTestRadioConfigResponseSize(*list, 6), 96u);
    EXPECT_EQ(RfTestRadioConfigResponseSize(*list, 7), 96u);
    list->entries[0].type = 16;
    list->entries[2].type = 16;
    EXPECT_EQ(RfTestPropertyResponseSize(*list), 24u);
}

TEST_F(RfMeasureCommandsTest, RfDebugRxMeasureRestoresTheTimeOutAndTracesItsBlobs)
{
    Diag_FTM* client = Dlix_ResourceManager::GetDiagFtm(handle, false);
    ASSERT_NE(client, nullptr);
    const int32_t before = client->GetTimeOut(0);
    ftm.SetDelayedAnswer(123, 11, Bytes(20, 0));
    EXPECT_EQ(DLIX_FTM_RF_DEBUG_CMD_RX_MEASURE(handle, 1, request.get(), &code, &specific, response.get(), blobs.get()), 0);
    EXPECT_EQ(client->GetTimeOut(0), before);

    const std::filesystem::path drive = std::filesystem::path(::testing::TempDir()) / "rf_measure_drive_c";
    std::filesystem::create_directories(drive / "temp");
    platform::SetDriveFolder('c', drive);
    Bytes area;
    Prop(area, 12, 3);
    area.insert(area.end(), {7, 8, 9});
    Prop(area, 13, 1);  // not a blob type of this command
    Prop(area, 14, 0);
    ftm.SetDelayedAnswer(123, 11, Measurement(1, 2, 3, area));
    const bool ok = DLIX_FTM_RF_DEBUG_CMD_RX_MEASURE(handle, 1, request.get(), &code, &specific, response.get(), blobs.get()) == 1;
    platform::SetDriveFolder('c', {});
    ASSERT_TRUE(ok) << LogText();
    EXPECT_EQ(client->GetTimeOut(0), before);
    EXPECT_EQ(response->count, 3u);
    ASSERT_EQ(blobs->count, 2u);
    EXPECT_EQ(blobs->entries[0].data, (Bytes{7, 8, 9}));
    EXPECT_TRUE(blobs->entries[1].data.empty());
    std::ifstream trace(drive / "temp" / "debug.txt");
    std::stringstream text;
    text << trace.rdbuf();
    EXPECT_NE(text.str().find("Processing blob data...\nType = 11 , Blob Prop Type = 12\nType = 12 , Blob Prop Type = 12\nBlob Type found\n"),
              std::string::npos)
        << text.str();
    EXPECT_NE(text.str().find("Number of binary data bytes = 3 \n"), std::string::npos);
    std::filesystem::remove_all(drive);
}

TEST_F(RfMeasureCommandsTest, CodebookOverrideFillsTheAddressedSlots)
{
    auto items = std::make_unique<CodebookItemList>();
    items->count = 2;
    items->items[0] = {3, 2, {0xAA, 0xBB, 0xCC}};
    items->items[1] = {4, 12, {1, 2, 3, 4, 5, 6, 7, 8}};  // longer than its eight bytes: eight are sent
    // Answer data from offset 12: error code at 18, specific at 26, item count at 30, items from 34.
    Bytes data(22, 0);
    data[6] = 5;
    data[14] = 7;
    Bytes list;
    auto item = [&](uint32_t type, const Bytes& bytes) {
        Put32(list, type);
        Put32(list, static_cast<uint32_t>(bytes.size()));
        list.insert(list.end(), bytes.begin(), bytes.end());
    };
    item(4, {1});
    item(5, {1});
    item(10, {3});
    item(8, {0x34, 0x12});
    item(11, {0x77});
    item(6, {1, 2, 3});
    item(10, {9});  // outside the result: ignored
    item(8, {0x55});
    const uint32_t n = 8;
    std::memcpy(data.data() + 18, &n, 4);
    data.insert(data.end(), list.begin(), list.end());
    ftm.SetAnswer(123, 12, {true, 0, data});
    uint8_t result[kCodebookResultSize];
    ASSERT_EQ(DLIX_FTM_RF_DEBUG_CODEBOOK_OVERRIDE(handle, 0x42, items.get(), result, &code, &specific), 1) << LogText();
    EXPECT_EQ(code, 5u);
    EXPECT_EQ(specific, 7u);
    EXPECT_EQ(result[48 + 24 + 6], 0x34);
    EXPECT_EQ(result[48 + 24 + 7], 0x12);
    EXPECT_EQ(result[48 + 24 + 16 + 3], 0x77);
    size_t untouched = 0;
    for (uint8_t b : result)
        untouched += b == 0xFF ? 1 : 0;
    EXPECT_EQ(untouched, kCodebookResultSize - 3);
    const Bytes r = phone.Requests().back();
    const Bytes tail(r.end() - 8 - 8 - 10 - 8, r.end());
    EXPECT_EQ(Bytes(tail.begin(), tail.begin() + 8), (Bytes{0x42, 0, 0, 0, 2, 0, 0, 0}));
    EXPECT_EQ(Bytes(tail.begin() + 8, tail.begin() + 18), (Bytes{3, 0, 0, 0, 2, 0, 0, 0, 0xAA, 0xBB}));
    EXPECT_EQ(Bytes(tail.end() - 8, tail.end()), (Bytes{1, 2, 3, 4, 5, 6, 7, 8}));

    ftm.SetAnswer(123, 12, {true, 0, Bytes(10, 0)});
    EXPECT_EQ(DLIX_FTM_RF_DEBUG_CODEBOOK_OVERRIDE(handle, 0, items.get(), result, &code, &specific), 0);
    EXPECT_TRUE(Logged("FTM_RF_DEBUG_CMD_CODEBOOK_OVERRIDE() returned only 22 bytes. At least expected 30 bytes"));
}

TEST_F(RfMeasureCommandsTest, TxMeasureAdvAndMpeTest)
{
    Bytes data(6, 0);
    Put32(data, 3);  // error code at 18
    Put32(data, 0);
    Put32(data, 4);  // specific at 26
    data.push_back(2);  // count byte at 30
    data.insert(data.end(), {0, 0, 0});
    Prop(data, 21, 5);
    Prop(data, 22, 6);
    ftm.SetAnswer(123, 13, {true, 0, data});
    ASSERT_EQ(DLIX_FTM_RF_DEBUG_CMD_TX_MEASURE_ADV(handle, 1, request.get(), response.get(), &code, &specific), 1);
    EXPECT_EQ(code, 3u);
    EXPECT_EQ(specific, 4u);
    ASSERT_EQ(response->count, 2u);
    EXPECT_EQ(uint64_t{response->entries[1].value}, 6u);
    EXPECT_TRUE(Logged("DLIX_FTM_RF_DEBUG_CMD_TX_MEASURE_ADV"));

    ftm.SetDelayedAnswer(123, 16, Bytes(20, 0));
    EXPECT_EQ(DLIX_FTM_RF_DEBUG_CMD_MPE_TEST(handle, 1, request.get(), &code, &specific, response.get(), blobs.get()), 0);
    EXPECT_TRUE(Logged("FTM_RF_DEBUG_CMD_MPE_TEST() returned only 20 bytes. Expected at least 30 bytes."));
    Bytes area;
    Prop(area, 15, 2);
    area.insert(area.end(), {0xE1, 0xE2});
    ftm.SetDelayedAnswer(123, 16, Measurement(0, 1, 1, area));
    ASSERT_EQ(DLIX_FTM_RF_DEBUG_CMD_MPE_TEST(handle, 9, request.get(), &code, &specific, response.get(), blobs.get()), 1);
    const Bytes r = phone.Requests().back();
    EXPECT_EQ(Bytes(r.begin(), r.begin() + 10), (Bytes{128, 11, 123, 0, 16, 0, 26, 0, 0, 0}));
    ASSERT_EQ(blobs->count, 1u);
    EXPECT_EQ(blobs->entries[0].data, (Bytes{0xE1, 0xE2}));
    EXPECT_TRUE(Logged("FTM_RF_DEBUG_CMD_MPE_TEST(), err_code=0 ; specific_err_code=1"));
}

TEST_F(RfMeasureCommandsTest, RadioConfigureInsideASequenceFillsTheCallersList)
{
    Bytes data(6, 0);
    Put32(data, 8);  // error code at 18
    Put32(data, 0);
    Put32(data, 9);  // second code at 26
    Put32(data, 2);  // count at 30
    Prop(data, 11, 0x101);
    Prop(data, 19, 0x102);
    Prop(data, 99, 0x103);  // beyond the size the request list gives
    ftm.SetAnswer(105, 1, {true, 0, data});
    request->count = 1;
    request->entries[0] = {19, 0};
    ASSERT_EQ(DLIX_FTM_SEQ_SetSequencerMode(handle, 0), 1);  // the phone's own sequencer
    ASSERT_EQ(DLIX_FTM_SEQ_ActivateBatchMode(handle), 1);
    ASSERT_EQ(DLIX_FTM_RF_TEST_CMD_RADIO_CONFIGURE_EXT(handle, 0, 0, 0, request.get(), response.get(), &code, &specific), 1);
    EXPECT_EQ(response->count, 0u);  // nothing until the sequence runs
    uint16_t error = 0;
    uint8_t completed = 0;
    ASSERT_EQ(DLIX_FTM_SEQ_EXECUTE_QUEUE(handle, &error, &completed), 1) << LogText();
    ASSERT_EQ(DLIX_FTM_SEQ_DeactivateBatchMode(handle), 1);
    EXPECT_EQ(code, 8u);
    EXPECT_EQ(specific, 9u);
    EXPECT_EQ(response->count, 2u);
    EXPECT_EQ(uint64_t{response->entries[0].value}, 0x101u);  // 12 bytes for the one type-19 request property
    EXPECT_EQ(uint64_t{response->entries[1].value}, 0u);
}

} // namespace rf_measure_commands_test
