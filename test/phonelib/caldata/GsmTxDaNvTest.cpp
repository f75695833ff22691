// GSM Tx DA calibration NV through its entry points on an emulator-connected
// handle: the saturation hold of gain state 0, the classic per-item lists,
// the per-chain payload of typed records and the PCL records.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "../diag/FamilyFixture.h"
#include "phonelib/caldata/CalDataManagerResource.h"
#include "phonelib/caldata/DlixCalApi.h"
#include "phonelib/caldata/DlixGsmTxDaApi.h"
#include "phonelib/caldata/DlixGsmTxDaPredistApi.h"
#include "phonelib/caldata/GsmCapturePredist.h"
#include "phonelib/caldata/GsmTxDaRecords.h"
#include "phonelib/caldata/TRUX_CalDataManager.h"
#include "phonelib/caldata/TxLinRecords.h"
#include "phonelib/common/CTRUX_Exception.h"
#include "phonelib/ftm/TRUX_CalDataManager_Exception.h"
#include "CalExceptionCapture.h"
#include "GsmCaptureSynth.h"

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

// DA measurements joined with the IQ predistortion of a capture record: the
// tables, V, W and the per-capture lists must be those of the swapped
// capture processing run on the same record.
class GsmTxDaPredistTest : public GsmTxDaNvTest {
protected:
    void SetUp() override
    {
        GsmTxDaNvTest::SetUp();
        int id = 64000;
        for (int type : {168, 171})
            for (int index : {1, 2})
                Manager().RegisterElement(id++, "TEST_GSM_PREDIST", 64, 3, 1, type, 18, index);
        Manager().RegisterElement(id++, "TEST_GSM_REF_POWER", 2, 3, 1, 131, 18, 0);
        Manager().RegisterElement(id++, "TEST_GSM_LIN_TX_GAIN", 1, 1, 1, 180, 18, 0);
        Manager().RegisterElement(26000, "TEST_GSM_TX_CAL_DATA", 20000, 0, 1, 248, 18, 0);
        // The generators run the swapped processing: the burst starts at the offset.
        gsm_capture_synth::CaptureShape shape;
        shape.swapped = true;
        shape.burstOffset = 2000;
        capture_ = gsm_capture_synth::NewCapture(shape, 1);
        reference_ = std::make_unique<GsmPredistResultBlock>();
        std::memset(reference_.get(), 0, sizeof(GsmPredistResultBlock));
        ASSERT_EQ(DLIX_DEVUD_GSM_Tx_Linear_Process_Swapped_PreDist_Cal_Results(handle, 18, capture_.get(),
                                                                               reference_.get(), 0),
                  1);
        ASSERT_EQ(gsm_capture_synth::CapturedValue(reference_->amamMonotonic), 1);
    }
    // Table value k of channel 0 of the reference run (AM-AM or AM-PM).
    uint16_t Table(bool amam, size_t k) const
    {
        const size_t half = amam ? (k < 64 ? offsetof(GsmEnhLinTxChannelBlock, amamLow)
                                           : offsetof(GsmEnhLinTxChannelBlock, amamHigh))
                                 : (k < 64 ? offsetof(GsmEnhLinTxChannelBlock, ampmLow)
                                           : offsetof(GsmEnhLinTxChannelBlock, ampmHigh));
        return static_cast<uint16_t>(gsm_capture_synth::Point(reference_->channels[0], half, k % 64));
    }
    void ExpectTable(const uint8_t* values, bool amam) const
    {
        for (size_t k = 0; k < 128; ++k)
            ASSERT_EQ(Get<uint16_t>(values, 2 * k), Table(amam, k)) << (amam ? "AM-AM " : "AM-PM ") << k;
    }
    uint16_t ReferenceV() const
    {
        return static_cast<uint16_t>(gsm_capture_synth::CapturedValue(reference_->referencePower) & 0xFFFF);
    }
    // The three per-capture lists of the reference run, entry 0 of each.
    void ExpectLists(const uint8_t* lists) const
    {
        EXPECT_EQ(std::memcmp(lists, &reference_->phaseSlope[0], 4), 0);
        EXPECT_EQ(std::memcmp(lists + 12, &reference_->alignmentOffset[0], 4), 0);
        EXPECT_EQ(std::memcmp(lists + 24, &reference_->lowestLevel[0], 4), 0);
    }
    std::unique_ptr<GsmPredistCapture> capture_;
    std::unique_ptr<GsmPredistResultBlock> reference_;
};

TEST_F(GsmTxDaPredistTest, PerChainItemWithAndWithoutCaptures)
{
    // One capture: the DA records, then 108 (AM-AM) and 109 (AM-PM).
    Bytes buffer(L.bufferSize, 0xEE);
    ASSERT_EQ(DLIX_DEVud_GSM_Tx_DA_Cal_IQ_Predist_Cal_Generate_NV(handle, 18, 0, Input(0).data(), capture_.get(),
                                                                 buffer.data(), 1),
              1);
    EXPECT_EQ(Get<uint16_t>(buffer.data(), 7), ReferenceV());
    EXPECT_EQ(buffer[9], 77); // the record's linear Tx gain
    EXPECT_EQ(Get<uint16_t>(buffer.data(), 12), 10); // 2E + (2E + 2) x C
    const size_t tables = 14 + 4 * 37 + 4 * 69;
    EXPECT_EQ(Get<uint16_t>(buffer.data(), tables), 108);
    EXPECT_EQ(buffer[tables + 2], 0);
    EXPECT_EQ(buffer[tables + 3], 0);
    ExpectTable(buffer.data() + tables + 4, true);
    EXPECT_EQ(Get<uint16_t>(buffer.data(), tables + 260), 109);
    EXPECT_EQ(buffer[tables + 262], 1);
    ExpectTable(buffer.data() + tables + 264, false);
    EXPECT_EQ(Get<int32_t>(buffer.data(), L.bufferWord), 1);
    ExpectLists(buffer.data() + L.indexArrays);
    EXPECT_EQ(buffer[L.indexArrays + 4], 0xEE); // only the n = 1 first entries
    Bytes staged(8000);
    uint32_t length = static_cast<uint32_t>(staged.size());
    ASSERT_TRUE(Manager().GetElementPayload(staged.data(), &length, 18, 193, 0));
    EXPECT_EQ(length, tables + 2 * 260);

    // No captures: DA records only, V 0 (nothing computed), W 0.
    capture_->captureCount = 0;
    Bytes plain(L.bufferSize, 0);
    ASSERT_EQ(DLIX_DEVud_GSM_Tx_DA_Cal_IQ_Predist_Cal_Generate_NV(handle, 18, 0, Input(0).data(), capture_.get(),
                                                                 plain.data(), 1),
              1);
    EXPECT_EQ(Get<uint16_t>(plain.data(), 7), 0);
    EXPECT_EQ(plain[9], 77);
    EXPECT_EQ(Get<uint16_t>(plain.data(), 12), 8);
    EXPECT_EQ(Get<uint16_t>(plain.data(), tables), 0);
    EXPECT_EQ(Get<int32_t>(plain.data(), L.bufferWord), 0);

    // A missing capture record or buffer: false, nothing built.
    EXPECT_EQ(DLIX_DEVud_GSM_Tx_DA_Cal_IQ_Predist_Cal_Generate_NV(handle, 18, 0, Input(0).data(), nullptr,
                                                                 plain.data(), 1),
              0);
    EXPECT_EQ(DLIX_DEVud_GSM_Tx_DA_Cal_IQ_Predist_Cal_Generate_Tree_NV(handle, 18, 0, 0, Input(0).data(),
                                                                      capture_.get(), nullptr, 1),
              0);
    Bytes tooMany = Input(0);
    Put<int32_t>(tooMany.data(), L.entryCount, 9);
    EXPECT_TRUE(RaisesCalException([&] {
        DLIX_DEVud_GSM_Tx_DA_Cal_IQ_Predist_Cal_Generate_NV(handle, 18, 0, tooMany.data(), capture_.get(),
                                                           plain.data(), 1);
    }));
}

TEST_F(GsmTxDaPredistTest, ExtendedRgiItem)
{
    constexpr const GsmTxDaLayout& X = gsm_tx_da::kExtended;
    Bytes in(X.inputSize, 0);
    in[0] = 2;
    Put<uint16_t>(in.data(), gsm_tx_da::kArfcn, 62);
    Put<int32_t>(in.data(), gsm_tx_da::kFrequency, 1);
    for (size_t k = 0; k < 40; ++k) {
        Put<double>(in.data(), X.gsmPower + 8 * k, 10.0 + 0.5 * static_cast<double>(k));
        Put<uint16_t>(in.data(), X.gsmRgi + 2 * k, static_cast<uint16_t>(k));
    }
    Put<int32_t>(in.data(), X.channelCount, 1);
    Put<int32_t>(in.data(), X.entryCount, 1);
    Put<uint16_t>(in.data(), X.pointCount, 40);
    Put<uint16_t>(in.data(), X.gainStates, 1);
    Manager().RegisterElement(26194, "TEST_GSM_C2_TX_CAL_DATA", 4000, 0, 1, 194, 18, 0);
    Bytes buffer(X.bufferSize, 0);
    ASSERT_EQ(DLIX_DEVud_GSM_Tx_DA_Cal_IQ_Predist_Cal_Extended_RGI_Generate_NV(handle, 18, 2, in.data(),
                                                                              capture_.get(), buffer.data(), 1),
              1);
    EXPECT_EQ(Get<uint16_t>(buffer.data(), 12), 6); // 2 + (2 + 2) x 1
    EXPECT_EQ(Get<uint16_t>(buffer.data(), 14), 492);
    EXPECT_EQ(buffer[14 + 5 + 39], 39);
    const size_t power = 14 + 2 * 69;
    EXPECT_EQ(Get<uint16_t>(buffer.data(), power), 493);
    EXPECT_EQ(Get<int16_t>(buffer.data(), power + 5 + 2 * 39), 2950);
    const size_t tables = power + 2 * 133;
    EXPECT_EQ(Get<uint16_t>(buffer.data(), tables), 108);
    ExpectTable(buffer.data() + tables + 4, true);
    EXPECT_EQ(Get<int32_t>(buffer.data(), X.bufferWord), 1);
    ExpectLists(buffer.data() + X.indexArrays);
    Bytes staged(8000);
    uint32_t length = static_cast<uint32_t>(staged.size());
    ASSERT_TRUE(Manager().GetElementPayload(staged.data(), &length, 18, 194, 0));
    EXPECT_EQ(length, tables + 2 * 260);
}

TEST_F(GsmTxDaPredistTest, ConsolidatedItemInEitherLayout)
{
    Bytes input = Input(2);
    input[gsm_tx_da::kBlockKey] = 1;
    Put<uint16_t>(input.data(), L.extra, 0x1234);
    // Selector 0: a keyed block (206 with signal path 1, key c 5, key b 3).
    Bytes buffer(gsm_tx_da::kConsolidatedSize, 0);
    ASSERT_EQ(DLIX_DEVud_GSM_Tx_DA_Cal_IQ_Predist_Cal_Generate_Consolidated_NV(handle, 18, 3, 5, input.data(),
                                                                              capture_.get(), buffer.data(), 1),
              1);
    EXPECT_EQ(Get<uint16_t>(buffer.data(), 2), 14); // 206, 234, 235, 4 x 236, 4 x 237, 238, 240, 262
    EXPECT_EQ(Get<uint16_t>(buffer.data(), 4), 206);
    EXPECT_EQ(buffer[6], 1);
    EXPECT_EQ(buffer[7], 5);
    EXPECT_EQ(buffer[8], 3);
    EXPECT_EQ(Get<uint16_t>(buffer.data(), 18), 235);
    EXPECT_EQ(Get<uint16_t>(buffer.data(), 20), ReferenceV());
    EXPECT_EQ(buffer[22], 77);
    const size_t amam = 23 + 4 * 37 + 4 * 69;
    EXPECT_EQ(Get<uint16_t>(buffer.data(), amam), 238);
    ExpectTable(buffer.data() + amam + 4, true);
    EXPECT_EQ(Get<uint16_t>(buffer.data(), amam + 260), 240);
    EXPECT_EQ(Get<uint16_t>(buffer.data(), amam + 520), 262);
    EXPECT_EQ(Get<int32_t>(buffer.data(), gsm_tx_da::kConsolidatedWord), 1);

    // Selector 1: the flat layout, every record keyed by chain and key c;
    // it replaces the staged item.
    Bytes flat(gsm_tx_da::kConsolidatedSize, 0);
    Put<int32_t>(flat.data(), gsm_tx_da::kConsolidatedLayout, 1);
    ASSERT_EQ(DLIX_DEVud_GSM_Tx_DA_Cal_IQ_Predist_Cal_Generate_Consolidated_NV(handle, 18, 3, 5, input.data(),
                                                                              capture_.get(), flat.data(), 1),
              1);
    EXPECT_EQ(Get<uint16_t>(flat.data(), 0), 0);
    ASSERT_EQ(Get<uint16_t>(flat.data(), 2), 12); // 189, 190, 4 x 191, 4 x 192, 193, 195
    const std::vector<std::pair<uint16_t, size_t>> layout = {
        {189, 11}, {190, 7}, {191, 39}, {191, 39}, {191, 39}, {191, 39},
        {192, 71}, {192, 71}, {192, 71}, {192, 71}, {193, 262}, {195, 262}};
    size_t at = 4;
    for (const auto& [type, size] : layout) {
        ASSERT_EQ(Get<uint16_t>(flat.data(), at), type) << at;
        EXPECT_EQ(flat[at + 2], 2) << type; // chain
        EXPECT_EQ(flat[at + 3], 5) << type; // key c
        if (type == 190) {
            EXPECT_EQ(Get<uint16_t>(flat.data(), at + 4), ReferenceV());
            EXPECT_EQ(flat[at + 6], 77);
        }
        if (type == 193 || type == 195) {
            EXPECT_EQ(flat[at + 4], type == 193 ? 0 : 1);
            ExpectTable(flat.data() + at + 6, type == 193);
        }
        at += size;
    }
    EXPECT_EQ(flat[4 + 11 + 7 + 6], 4);   // K of the first 191
    EXPECT_EQ(flat[4 + 11 + 7 + 7], 10);  // its first RGI
    EXPECT_EQ(Get<int32_t>(flat.data(), gsm_tx_da::kConsolidatedWord), 1);
    ExpectLists(flat.data() + gsm_tx_da::kConsolidatedLists);
    Bytes staged(30000);
    uint32_t length = static_cast<uint32_t>(staged.size());
    ASSERT_TRUE(Manager().GetElementPayload(staged.data(), &length, 18, 248, 0));
    ASSERT_EQ(length, at);
    EXPECT_TRUE(std::equal(staged.begin(), staged.begin() + static_cast<long>(at), flat.begin()));
}

TEST_F(GsmTxDaPredistTest, TreeStructure)
{
    Bytes input = Input(0);
    // EDGE RGI list of gain-state entry 1 is 0, 1, 2, 3.
    for (size_t k = 0; k < 4; ++k)
        Put<uint16_t>(input.data(), L.edgeRgi + 2 * (32 + k), static_cast<uint16_t>(k));
    Put<uint16_t>(input.data(), L.extra, 321);
    Bytes tree(gsm_tx_da::kTreeSize, 0xEE);
    ASSERT_EQ(DLIX_DEVud_GSM_Tx_DA_Cal_IQ_Predist_Cal_Generate_Tree_NV(handle, 18, 7, 7, input.data(), capture_.get(),
                                                                      tree.data(), 1),
              1);
    EXPECT_EQ(tree[0], 1);
    EXPECT_EQ(tree[1], 1); // the tables passed the monotonicity check
    EXPECT_EQ(tree[3], 1);
    EXPECT_EQ(Get<int32_t>(tree.data(), 4), 190);
    EXPECT_EQ(tree[16], 2);
    EXPECT_EQ(Get<uint16_t>(tree.data(), 17), ReferenceV());
    EXPECT_EQ(tree[19], 77);
    // GSM entry 0: gain state 0, RGIs 10..13; EDGE entry 1: the identity list.
    EXPECT_EQ(tree[20], 0);
    EXPECT_EQ(tree[21], 0);
    EXPECT_EQ(tree[22], 4);
    EXPECT_EQ(tree[23], 10);
    EXPECT_EQ(tree[300 + 35], 1);
    EXPECT_EQ(tree[300 + 35 + 1], 1);
    EXPECT_EQ(tree[300 + 35 + 3 + 3], 3);
    // Powers [entry][channel][32]: GSM entry 0 holds the saturation hold.
    EXPECT_EQ(Get<int16_t>(tree.data(), 580 + 2 * 3), 2750);
    EXPECT_EQ(Get<int16_t>(tree.data(), 580 + 2 * 96 + 2 * 2), 2870);
    EXPECT_EQ(Get<int16_t>(tree.data(), 2116 + 2), 2450);
    ExpectTable(tree.data() + 4036, true);
    ExpectTable(tree.data() + 4804, false);
    EXPECT_EQ(tree[5572], 1);
    EXPECT_EQ(Get<uint16_t>(tree.data(), 5573), 321);
    ExpectLists(tree.data() + 5575);
    EXPECT_EQ(tree[5575 + 4], 0); // the structure is cleared first

    // Without captures: no predistortion values, no tables.
    capture_->captureCount = 0;
    Put<uint16_t>(input.data(), L.extra, 0);
    ASSERT_EQ(DLIX_DEVud_GSM_Tx_DA_Cal_IQ_Predist_Cal_Generate_Tree_NV(handle, 18, 7, 7, input.data(), capture_.get(),
                                                                      tree.data(), 1),
              1);
    EXPECT_EQ(tree[0], 1);
    EXPECT_EQ(tree[1], 0);
    EXPECT_EQ(Get<uint16_t>(tree.data(), 17), 0);
    EXPECT_EQ(tree[19], 0);
    EXPECT_EQ(Get<uint16_t>(tree.data(), 4036), 0);
    EXPECT_EQ(tree[5572], 0);
    EXPECT_EQ(Get<int16_t>(tree.data(), 580 + 2 * 3), 2750);
}

} // namespace
