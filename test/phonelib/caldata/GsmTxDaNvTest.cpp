// GSM Tx DA calibration NV through its entry points on an emulator-connected
// handle: the saturation hold of gain state 0, the classic per-item lists,
// the per-chain payload of typed records and the PCL records.
#include <gtest/gtest.h>

#include <vector>

#include "../diag/FamilyFixture.h"
#include "phonelib/caldata/CalDataManagerResource.h"
#include "phonelib/caldata/DlixCalApi.h"
#include "phonelib/caldata/DlixGsmTxDaApi.h"
#include "phonelib/caldata/GsmTxDaRecords.h"
#include "phonelib/caldata/TRUX_CalDataManager.h"
#include "phonelib/caldata/TxLinRecords.h"
#include "phonelib/common/CTRUX_Exception.h"
#include "phonelib/ftm/TRUX_CalDataManager_Exception.h"
#include "CalExceptionCapture.h"

namespace {

using Bytes = std::vector<uint8_t>;
using txlin_record::Get;
using txlin_record::Put;
constexpr const GsmTxDaLayout& L = gsm_tx_da::kPlain;

// One channel (ARFCN 190, frequency F1), gain states 0 and 1, four points.
Bytes Input(uint8_t chain)
{
    Bytes in(L.inputSize, 0);
    in[0] = chain;
    Put<uint16_t>(in.data(), gsm_tx_da::kArfcn, 190);
    Put<int32_t>(in.data(), gsm_tx_da::kFrequency, 1);
    const double gsm[4] = {20.0, 27.5, 28.7, 29.0};
    for (size_t e = 0; e < 2; ++e) {
        Put<uint16_t>(in.data(), L.gainStates + 2 * e, static_cast<uint16_t>(e));
        for (size_t k = 0; k < 4; ++k) {
            const size_t at = e * 32 + k;
            Put<double>(in.data(), L.gsmPower + 8 * at, gsm[k]);
            Put<double>(in.data(), L.edgePower + 8 * at, gsm[k] - 3.0);
            Put<uint16_t>(in.data(), L.gsmRgi + 2 * at, static_cast<uint16_t>(10 + k));
            Put<uint16_t>(in.data(), L.edgeRgi + 2 * at, static_cast<uint16_t>(20 + k));
        }
    }
    Put<int32_t>(in.data(), L.channelCount, 1);
    Put<int32_t>(in.data(), L.entryCount, 2);
    Put<uint16_t>(in.data(), L.pointCount, 4);
    Put<double>(in.data(), L.margin, 2.0);
    return in;
}

class GsmTxDaNvTest : public family::PhoneFixture {
protected:
    TRUX_CalDataManager& Manager() { return *Dlix_ResourceManager::GetCalDataManager(handle); }
    std::vector<int32_t> Staged(int type, int state)
    {
        return Manager().GetElementSpecByMeasurementType(18, type, state).Values();
    }
};

TEST_F(GsmTxDaNvTest, ClassicListsWithTheSaturationHold)
{
    for (int state = 0; state < 2; ++state)
        for (int type : {157, 154, 163, 160})
            Manager().RegisterElement(65000 + type * 2 + state, "TEST_GSM_DA", 32, 1, 1, type, 18, state);
    Manager().RegisterElement(65132, "TEST_GSM_ARFCN_F1", 1, 1, 1, 132, 18, 0);
    Bytes result(L.resultSize, 0xCC);
    ASSERT_EQ(DLIX_DEVUD_GSM_Tx_DA_Cal_Results(handle, 18, Input(0).data(), result.data(), 1), 1);
    // Gain state 0, top 29.0 dBm, margin 2 dB: 27.5 dBm is the first point
    // inside, and the later points hold it.
    std::vector<int32_t> held = {2000, 2750, 2750, 2750};
    held.resize(32, 1); // padding 0, kept as 1 by the store
    EXPECT_EQ(Staged(154, 0), held);
    EXPECT_EQ(Staged(154, 1)[2], 2870);
    EXPECT_EQ(Staged(160, 0)[1], 2450);
    std::vector<int32_t> rgi = {10, 11, 12, 13};
    rgi.resize(32, 255);
    EXPECT_EQ(Staged(157, 0), rgi);
    const uint8_t* gsmBlock = result.data() + L.gsmBase;
    const uint8_t* edgeBlock = result.data() + L.edgeBase;
    EXPECT_EQ(Get<int16_t>(gsmBlock, L.power + 6), 2750);
    EXPECT_EQ(gsmBlock[1], 11);
    EXPECT_EQ(gsmBlock[4], 0);
    EXPECT_EQ(edgeBlock[4], 255);
    EXPECT_EQ(Get<uint16_t>(gsmBlock, L.powerRecord), 65000 + 154 * 2);
    EXPECT_EQ(Get<uint16_t>(result.data(), L.arfcn), 190);
    EXPECT_EQ(Staged(132, 0), std::vector<int32_t>{190});
    EXPECT_EQ(Get<int32_t>(result.data(), L.done), 1);

    Bytes tooMany = Input(0);
    Put<int32_t>(tooMany.data(), L.channelCount, 4);
    EXPECT_TRUE(RaisesCalException([&] { DLIX_DEVUD_GSM_Tx_DA_Cal_Results(handle, 18, tooMany.data(), result.data(), 1); }));
}

TEST_F(GsmTxDaNvTest, PerChainPayload)
{
    Bytes buffer(L.bufferSize, 0);
    ASSERT_EQ(DLIX_DEVud_GSM_Tx_DA_Cal_Generate_NV(handle, 18, 0x102, Input(0).data(), buffer.data(), 1), 1);
    EXPECT_TRUE(Logged("DLIX_DEVud_GSM_Tx_DA_Cal_Generate_NV( iNvModeId = 18, iChainId = 2 )"));
    EXPECT_EQ(buffer[0], 1);
    EXPECT_EQ(Get<uint16_t>(buffer.data(), 1), 190);
    EXPECT_EQ(Get<uint16_t>(buffer.data(), 7), 0x7FFF);
    EXPECT_EQ(buffer[9], 255);
    EXPECT_EQ(Get<uint16_t>(buffer.data(), 12), 8); // 2E + 2E x C
    // Records: GSM then EDGE RGI of entry 0, of entry 1, then the powers.
    EXPECT_EQ(Get<uint16_t>(buffer.data(), 14), 106);
    EXPECT_EQ(buffer[16], 0);
    EXPECT_EQ(buffer[18], 4);
    EXPECT_EQ(buffer[19], 10);
    EXPECT_EQ(buffer[14 + 37 + 2], 1);
    EXPECT_EQ(buffer[14 + 37 + 5], 20);
    const size_t powers = 14 + 4 * 37;
    EXPECT_EQ(Get<uint16_t>(buffer.data(), powers), 107);
    EXPECT_EQ(Get<int16_t>(buffer.data(), powers + 5 + 2), 2750);
    const size_t size = powers + 4 * 69;
    // The staged item holds exactly the payload; the record follows at 22770.
    Bytes staged(4000);
    uint32_t length = static_cast<uint32_t>(staged.size());
    ASSERT_TRUE(Manager().GetElementPayload(staged.data(), &length, 18, 193, 0));
    ASSERT_EQ(length, size);
    EXPECT_TRUE(std::equal(staged.begin(), staged.begin() + static_cast<long>(size), buffer.begin()));
    EXPECT_EQ(Get<uint16_t>(buffer.data(), L.bufferRecord), 24972);

    // Chain 3 builds the payload but stages nothing.
    ASSERT_EQ(DLIX_DEVUD_NV_Manager_Clear_Data(handle), 1);
    Bytes other(L.bufferSize, 0);
    ASSERT_EQ(DLIX_DEVud_GSM_Tx_DA_Cal_Generate_NV(handle, 18, 3, Input(3).data(), other.data(), 1), 1);
    EXPECT_EQ(other[0], 1);
    EXPECT_EQ(Get<uint16_t>(other.data(), L.bufferRecord), 0);
}

TEST_F(GsmTxDaNvTest, PclRecordsAndTheStaticSize)
{
    Bytes pcl(975, 0);
    Put<int32_t>(pcl.data(), 1, 1);
    Put<int32_t>(pcl.data(), 971, 2);
    Put<double>(pcl.data(), 11, 32.456);
    Put<double>(pcl.data(), 395 + 8, -1.019);
    Bytes buffer(L.bufferSize, 0);
    Put<uint16_t>(buffer.data(), 12, 5);
    EXPECT_TRUE(RaisesCalException([&] { DLIX_DEVud_GSM_Tx_DA_Cal_Generate_NV_PCL(handle, 18, 0, pcl.data(), buffer.data(), 0, 1); }));
    EXPECT_EQ(Get<uint16_t>(buffer.data(), 12), 7);
    EXPECT_EQ(Get<uint16_t>(buffer.data(), 7), 0x7FFF);
    ASSERT_EQ(DLIX_DEVud_GSM_Tx_DA_Cal_Generate_NV_PCL(handle, 18, 0, pcl.data(), buffer.data(), 100, 1), 1);
    EXPECT_EQ(Get<uint16_t>(buffer.data(), 114), 110);
    EXPECT_EQ(Get<int16_t>(buffer.data(), 118), 3245);
    EXPECT_EQ(Get<uint16_t>(buffer.data(), 150), 110);
    EXPECT_EQ(buffer[152], 1);
    EXPECT_EQ(Get<int16_t>(buffer.data(), 156), -101);
    uint8_t staged[400];
    uint32_t length = sizeof staged;
    ASSERT_TRUE(Manager().GetElementPayload(staged, &length, 18, 193, 0));
    EXPECT_EQ(length, 100u + 14 + 72);
}

TEST_F(GsmTxDaNvTest, ConsolidatedBlocksReplacedByKey)
{
    Manager().RegisterElement(26000, "TEST_GSM_TX_CAL_DATA", 20000, 0, 1, 248, 18, 0);
    Bytes input = Input(0);
    input[gsm_tx_da::kBlockKey] = 1;
    Bytes buffer(gsm_tx_da::kConsolidatedSize, 0);
    auto run = [&](int keyC, int n, const Bytes* predist) {
        return DLIX_DEVud_GSM_Tx_Self_Cal_Generate_Consolidated_NV(handle, 18, 0, keyC, input.data(), n, 7,
                                                                   predist == nullptr ? nullptr : predist->data(),
                                                                   buffer.data(), 1);
    };
    ASSERT_EQ(run(0, 0, nullptr), 1);
    // 206, 234, two 236 per entry and two 237 per channel and entry.
    EXPECT_EQ(Get<uint16_t>(buffer.data(), 2), 10);
    EXPECT_EQ(Get<uint16_t>(buffer.data(), 4), 206);
    Bytes predist(gsm_tx_da::kPredistSize, 0);
    Put<int16_t>(predist.data(), gsm_tx_da::kPredistV, -5);
    Put<int16_t>(predist.data(), 2 * gsm_tx_da::kPredistBlock, 321); // AM-PM segment 1, value 0
    Put<uint32_t>(predist.data(), gsm_tx_da::kPredistWord, 0xABCD);
    ASSERT_EQ(run(1, 1, &predist), 1);
    // The second block adds 235, 238 and 240: 13 records.
    EXPECT_EQ(Get<uint16_t>(buffer.data(), 2), 23);
    EXPECT_EQ(Get<uint32_t>(buffer.data(), gsm_tx_da::kConsolidatedWord), 0xABCDu);
    // Regenerating (1, 0, 0) keeps the (1, 1, 0) block and appends the new one.
    ASSERT_EQ(run(0, 0, nullptr), 1);
    EXPECT_EQ(Get<uint16_t>(buffer.data(), 2), 23);
    EXPECT_EQ(Get<uint16_t>(buffer.data(), 4), 206);
    EXPECT_EQ(buffer[7], 1); // key c of the first block
    size_t at = 4;
    std::vector<uint16_t> types;
    for (int r = 0; r < 23; ++r) {
        const uint16_t type = Get<uint16_t>(buffer.data(), at);
        types.push_back(type);
        at += type == 206 || type == 235 ? 5 : type == 234 ? 9 : type == 236 ? 37 : type == 237 ? 69 : 260;
    }
    EXPECT_EQ(types[2], 235);
    EXPECT_EQ(types[13], 206);
    Bytes staged(30000);
    uint32_t length = static_cast<uint32_t>(staged.size());
    ASSERT_TRUE(Manager().GetElementPayload(staged.data(), &length, 18, 248, 0));
    EXPECT_EQ(length, at);
    // The AM-PM record of the second block carries segment 1 first.
    size_t amPm = 4;
    for (int r = 0; r < 12; ++r)
        amPm += types[static_cast<size_t>(r)] == 206 || types[static_cast<size_t>(r)] == 235 ? 5
                : types[static_cast<size_t>(r)] == 234                                        ? 9
                : types[static_cast<size_t>(r)] == 236                                        ? 37
                : types[static_cast<size_t>(r)] == 237                                        ? 69
                                                                                             : 260;
    EXPECT_EQ(Get<uint16_t>(buffer.data(), amPm), 240);
    EXPECT_EQ(Get<int16_t>(buffer.data(), amPm + 4), 321);

    // A staged payload with a record type of no known size.
    const uint8_t odd[6] = {0, 0, 1, 0, 99, 0};
    Manager().SetElementPayload(odd, sizeof odd, 18, 248, 0, false, true, nullptr);
    EXPECT_THROW(run(0, 0, nullptr), CTRUX_Exception);
}

} // namespace
