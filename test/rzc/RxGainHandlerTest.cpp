// The Rx gain result handler: build parameters and phone results captured
// through the manager, the multi-Rx and legacy logs with their limits, the
// Rx NV report with "rzcNvIDList", and the unit's Rx characterization file.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "base/CApplicationException.h"
#include "base/CDataSetCollection.h"
#include "base/CGenericData.h"
#include "base/IDataSet.h"
#include "base/ServiceHooks.h"
#include "keys/RfPathRecordKeys.h"
#include "keys/rfpath/DataRepositoryIndexed.h"
#include "keys/rfpath/HierarchicalRFConfigRepository.h"
#include "phonelib/ftm/CalSeqSegment.h"
#include "phonelib/ftm/ESCSweepRecord.h"
#include "phonelib/ftm/RfCalResults.h"
#include "platform/PathMap.h"
#include "platform/Process.h"
#include "platform/xml/XmlDocument.h"
#include "repository/IGlobalRepository.h"
#include "rzc/RZCDataHandleMgr.h"
#include "rzc/RZCRxGainDataHandler.h"
#include "sweep/SweepParams.h"

namespace detail_RxGainHandlerTest {

namespace fs = std::filesystem;
using Handler = RZCRxGainDataHandler;

template <class T>
void Put(uint8_t* p, T v)
{
    std::memcpy(p, &v, sizeof(T));
}

struct EntrySpec {
    uint8_t subBand;
    uint16_t band;
    uint8_t nvContainer;
    uint16_t device;
    uint32_t signalPath;
    uint16_t antenna;
    uint16_t pll;
    uint16_t mask;
    std::vector<int32_t> channels;
    // offsets[state][channel index]
    std::vector<std::pair<int, std::vector<int16_t>>> offsets;
    uint8_t channelCount = 255;  // 255: the size of channels
};

std::array<uint8_t, Handler::kEntrySize> Entry(const EntrySpec& s)
{
    std::array<uint8_t, Handler::kEntrySize> e{};
    e[2] = s.subBand;
    Put(e.data() + 3, s.band);
    e[5] = s.nvContainer;
    Put(e.data() + 6, s.device);
    Put(e.data() + 8, s.signalPath);
    Put(e.data() + 12, s.antenna);
    Put(e.data() + 14, s.pll);
    Put(e.data() + 16, s.mask);
    e[30] = s.channelCount == 255 ? static_cast<uint8_t>(s.channels.size()) : s.channelCount;
    for (size_t j = 0; j < s.channels.size() && j < 16; ++j)
        Put(e.data() + 35 + 4 * j, s.channels[j]);
    for (const auto& [state, row] : s.offsets)
        for (size_t j = 0; j < row.size(); ++j)
            Put(e.data() + 99 + 32 * state + 2 * j, row[j]);
    return e;
}

std::shared_ptr<RfCalResults> Results(const std::vector<EntrySpec>& entries, uint32_t flags = 0x4000, uint8_t nvFlags = 0,
                                      int32_t nvTime = 0, uint16_t nvId = 0)
{
    auto r = std::make_shared<RfCalResults>();
    r->rxGain.resultFlags = flags;
    r->rxGain.nvFlags = nvFlags;
    r->rxGain.nvWriteTimeUs = nvTime;
    r->rxGain.nvItemId = nvId;
    for (const EntrySpec& e : entries)
        r->rxGain.entries.push_back(Entry(e));
    return r;
}

std::unique_ptr<ESCSweepRecord> Record()
{
    auto r = std::make_unique<ESCSweepRecord>();
    ESC_ResetSweepRecord(r.get());
    r->Set<uint16_t>(58058, 0);
    r->Set<uint16_t>(20439, 0);
    return r;
}

void FeedRadioSetup(RZCDataHandleMgr& mgr, uint16_t technology, uint16_t band)
{
    auto r = Record();
    r->Set<uint16_t>(20439, 1);
    r->Set<uint16_t>(20445 + 2, technology);
    r->Set<uint16_t>(20445 + 6, band);
    mgr.HandleSweepRecord(*r);
}

struct V2Path {
    uint32_t signalPath;
    uint16_t device;
    uint16_t antenna;
    std::vector<std::pair<int16_t, int16_t>> limits;  // (max, min) per set mask bit
};

void FeedV2Build(RZCDataHandleMgr& mgr, uint8_t form, uint8_t flags, uint16_t mask, const std::vector<V2Path>& paths,
                 const std::vector<std::pair<int16_t, int16_t>>& shared, int32_t dlPower, uint16_t pathCount = 0xFFFF)
{
    auto r = Record();
    r->Set<uint16_t>(20439, 2);
    r->bytes[33010] = form;
    r->bytes[33015] = flags;
    r->Set<uint16_t>(33016, mask);
    r->Set<uint16_t>(33018, pathCount == 0xFFFF ? static_cast<uint16_t>(paths.size()) : pathCount);
    for (size_t c = 0; c < paths.size(); ++c) {
        const size_t at = 33020 + 42 * c;
        r->Set<uint32_t>(at, paths[c].signalPath);
        r->Set<uint16_t>(at + 4, paths[c].device);
        r->Set<uint16_t>(at + 6, paths[c].antenna);
        for (size_t i = 0; i < paths[c].limits.size(); ++i) {
            r->Set<int16_t>(at + 10 + 4 * i, paths[c].limits[i].first);
            r->Set<int16_t>(at + 12 + 4 * i, paths[c].limits[i].second);
        }
    }
    for (size_t i = 0; i < shared.size(); ++i) {
        r->Set<int16_t>(33214 + 4 * i, shared[i].first);
        r->Set<int16_t>(33216 + 4 * i, shared[i].second);
    }
    r->Set<int32_t>(33252, dlPower);
    mgr.HandleSweepRecord(*r);
}

void FeedRecordResults(RZCDataHandleMgr& mgr, std::shared_ptr<RfCalResults> results)
{
    auto r = Record();
    r->rfCalResults = std::move(results);
    mgr.HandleSweepRecord(*r);
}

template <class T>
void PutItem(BandPathRecord& r, const ParamKey& key, T value)
{
    r.items[key] = CParameter(new CGenericData<T>(value));
}

void AddRfPath(int32_t technology, uint16_t band, uint8_t subBand, uint32_t signalPath, uint16_t device, uint16_t antenna,
               uint16_t pll, uint32_t pathType, uint32_t antennaNumber)
{
    using namespace RfPathRecordKeys;
    BandPathRecord r;
    PutItem(r, kSignalPath, signalPath);
    PutItem(r, kRFMDevice, device);
    PutItem(r, kAntennaPath, antenna);
    PutItem(r, kPLLId, pll);
    PutItem(r, kPathType, pathType);
    PutItem(r, kAntennaNumber, antennaNumber);
    PutItem(r, kTxRxCalibrationAction, uint32_t(1));
    GetHierarchicalRFConfigRepository()->GetBandPathInfo(technology, band, subBand)->AddPath(r, 0);
    // The log finds antenna numbers in the RF path record store.
    Rfmpathrecord record;
    record.SetColumnValue(kSignalPath.key, int32_t(signalPath));
    record.SetColumnValue(kRFMDevice.key, device);
    record.SetColumnValue(kAntennaPath.key, antenna);
    record.SetColumnValue(kPLLId.key, pll);
    record.SetColumnValue(kAntennaNumber.key, int32_t(antennaNumber));
    DataRepositoryIndexed<Rfmpathrecord>::Instance().Entry(uint16_t(technology), band, subBand).Add(record);
}

std::vector<std::string> Names(const CDataSetCollectionList& list)
{
    std::vector<std::string> names;
    for (const auto& c : list.Collections())
        names.push_back(c->GetName());
    return names;
}

std::vector<RefPtr<CDataSetCollection>> Collections(const CDataSetCollectionList& list)
{
    return {list.Collections().begin(), list.Collections().end()};
}

std::vector<uint16_t> NvIdList()
{
    std::vector<uint16_t> ids;
    if (GetGlobalRepository()->HasKey("rzcNvIDList"))
        GetGlobalRepository()->GetItem("rzcNvIDList", ids);
    return ids;
}

std::vector<std::string>* g_debug = nullptr;
std::vector<std::string>* g_errors = nullptr;
void CaptureDebug(const std::string& text)
{
    if (g_debug != nullptr)
        g_debug->push_back(text);
}
void CaptureError(const std::string& text)
{
    if (g_errors != nullptr)
        g_errors->push_back(text);
}

size_t CountContaining(const std::vector<std::string>& lines, const std::string& part)
{
    size_t n = 0;
    for (const std::string& l : lines)
        n += l.find(part) != std::string::npos ? 1 : 0;
    return n;
}

class RxGainHandlerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Handler::State() = Handler::Stores{};
        debug.clear();
        errors.clear();
        GetGlobalRepository()->RemoveValue("rzcNvIDList");
        GetGlobalRepository()->RemoveValue("UUTID");
        g_debug = &debug;
        g_errors = &errors;
        core_services::InstallDebugLineWriter(&CaptureDebug);
        core_services::InstallErrorLineWriter(&CaptureError);
    }
    void TearDown() override
    {
        g_debug = nullptr;
        g_errors = nullptr;
    }

    std::vector<std::string> debug, errors;
};

ESCSweepParams Connected(uint16_t type, int32_t band, uint8_t subBand, bool nvWrite)
{
    ESCSweepParams s;
    s.sweepType = type;
    s.rxOptions.Enable_Rx_Gain = 1;
    s.rxOptions.Enable_NV_Write = nvWrite ? 1 : 0;
    RZCSweepParamBlock b;
    b.band = band;
    b.subBand = subBand;
    s.bands.push_back(b);
    return s;
}


TEST_F(RxGainHandlerTest, ConnectedSweepLogsMultiRxResultsWithLimitsAndTheRxNv)
{
    AddRfPath(10, 66, 0, 0x10005, 1, 0, 0xFFFF, 0, 3);
    AddRfPath(10, 66, 0, 7, 2, 1, 0xFFFF, 1, 4);

    RZCDataHandleMgr mgr;
    mgr.AddDataHandler(0);
    ASSERT_NE(std::dynamic_pointer_cast<Handler>(mgr.Head()), nullptr);
    FeedRadioSetup(mgr, 10, 66);
    FeedV2Build(mgr, 1, 0, 0b101,
                {{0x10005, 1, 0, {{100, -100}, {50, -50}}}, {7, 2, 1, {{10, -10}, {10, -10}}}}, {}, -60);
    FeedRecordResults(mgr, Results({{0, 66, 4, 1, 0x10005, 0, 0xFFFF, 0b101, {132072, 132322}, {{0, {20, 30}}, {2, {40, 60}}}},
                                    {0, 66, 5, 2, 7, 1, 0xFFFF, 0b101, {132072}, {{0, {5}}, {2, {-11}}}}},
                                   0x4000, 0x2, 1500, 28800));

    CDataSetCollectionList list;
    ESCLookupMap<RZCTxSweepParams> map;
    mgr.DispatchSweepResults(list, 10, Connected(1000, 66, 0, true), map);
    ASSERT_EQ(Names(list), (std::vector<std::string>{" PARAMETERS: Multi-Rx Calibration ",
                                                     "Multi-Rx Result Tech: 10, Band: 66, Sub-Band: 0", "Rx NV"}));
    const auto cs = Collections(list);
    RefPtr<IDataSet> input = (*cs[0])[0];
    EXPECT_EQ(input->GetParameterText(ParamKey("Technology")), "10");
    EXPECT_EQ(input->GetParameterText(ParamKey("Band")), "66");
    EXPECT_EQ(input->GetResultText(ParamKey("Number of Rx Paths")), "2");

    // Paths in key order, channels outer, LNA states inner.
    ASSERT_EQ(cs[1]->Size(), 6);
    struct Expect {
        int index;
        std::string signalPath, pathType, channel, lna, offset;
        bool pass;
    };
    const Expect expects[] = {{0, "65541", "PRX", "132072", "0", "20", true},  {1, "65541", "PRX", "132072", "2", "40", true},
                              {2, "65541", "PRX", "132322", "0", "30", true},  {3, "65541", "PRX", "132322", "2", "60", false},
                              {4, "7", "DRX", "132072", "0", "5", true},       {5, "7", "DRX", "132072", "2", "-11", false}};
    for (const Expect& e : expects) {
        RefPtr<IDataSet> d = (*cs[1])[e.index];
        EXPECT_EQ(d->GetParameterText(ParamKey("Signal Path")), e.signalPath) << e.index;
        EXPECT_EQ(d->GetParameterText(ParamKey("Path Type")), e.pathType) << e.index;
        EXPECT_EQ(d->GetParameterText(ParamKey("Channel")), e.channel) << e.index;
        EXPECT_EQ(d->GetParameterText(ParamKey("LNA State")), e.lna) << e.index;
        EXPECT_EQ(d->GetParameterText(ParamKey("DL Power")), "-60") << e.index;
        EXPECT_EQ(d->GetResultText(ParamKey("AGC Offset")), e.offset) << e.index;
        EXPECT_EQ(d->EvaluateResult(ParamKey("AGC Offset")), e.pass) << e.index;
        std::vector<int32_t> links;
        d->GetReferencedLogIds(links);
        EXPECT_EQ(links, std::vector<int32_t>{input->GetId()});
    }
    RefPtr<IDataSet> failing = (*cs[1])[3];
    EXPECT_EQ(failing->GetResultLowerLimitText(ParamKey("AGC Offset")), "-50");
    EXPECT_EQ(failing->GetResultUpperLimitText(ParamKey("AGC Offset")), "50");
    EXPECT_EQ(failing->GetParameterText(ParamKey("NV Container")), "4");
    EXPECT_EQ(failing->GetParameterText(ParamKey("Antenna Port")), "0");

    // The table: banner and header in one block, one row per data set.
    ASSERT_FALSE(debug.empty());
    EXPECT_EQ(debug[0], "\n\t-------------------------------------------------\n\t        MEASUREMENTS: Multi-Rx Result\n"
                        "\t-------------------------------------------------\n\n"
                        "\t  SigPath  DevID  NVCont    Chan  LNA  DLPwr    AGC  AGCMin  AGCMax");
    EXPECT_EQ(debug[4], "\t    65541      1       4  132322    2    -60     60     -50      50 Limit failure");
    EXPECT_EQ(CountContaining(debug, " Limit failure"), 2u);
    EXPECT_EQ(errors, (std::vector<std::string>{
                          "Rx Cal failure (Device ID:1): Channel: 132322 LNA State: 2  AGC Offset: 60   (Max: 50, Min: -50)",
                          "Rx Cal failure (Device ID:2): Channel: 132072 LNA State: 2  AGC Offset: -11  (Max: 10, Min: -10)"}));

    // The Rx NV report: the phone wrote item 28800.
    RefPtr<IDataSet> nv = (*cs[2])[0];
    EXPECT_EQ(nv->GetParameterText(ParamKey("Band")), "66");
    EXPECT_EQ(nv->GetResultText(ParamKey("NVID")), "28800");
    EXPECT_TRUE(nv->EvaluateResult(ParamKey("Status")));
    std::vector<int32_t> links;
    nv->GetReferencedLogIds(links);
    EXPECT_EQ(links, std::vector<int32_t>{(*cs[1])[0]->GetId()});  // the first data set of the last collection
    EXPECT_EQ(debug.back(), "\n\t-------------------------------------------------\n\t              Rx NV Generation\n"
                            "\t-------------------------------------------------\n"
                            "\tTech: 10 (= LTE ),  Band: 66,  Subband: 0\n"
                            "\tNVID: 28800,  NV writing time: 1500 us,  Status: 1 (= Success )\n\n");
    EXPECT_EQ(NvIdList(), std::vector<uint16_t>{28800});

    // The sweep's results and NV outcomes are consumed; the limits stay.
    EXPECT_TRUE(Handler::GetRxGainPathResults({10, 66, 0}).empty());
    EXPECT_TRUE(Handler::State().charResults.empty());
    EXPECT_TRUE(Handler::State().nvWriteResults.empty());
    EXPECT_FALSE(Handler::State().limits.empty());
}

TEST_F(RxGainHandlerTest, LegacySegmentsLogPerPathWithConvertedDownlinkLevels)
{
    AddRfPath(1, 1, 0, 11, 3, 2, 4, 0, 7);
    RZCDataHandleMgr mgr;
    mgr.AddDataHandler(0);

    CalSeqSegment setup;
    setup.Set<uint16_t>(34, 1);
    setup.radioSetup.reset(new ftm_cal_seq_bld_radio_setup_params());
    Put(setup.radioSetup->bytes.data() + 2, uint16_t(1));
    Put(setup.radioSetup->bytes.data() + 6, uint16_t(1));
    EXPECT_TRUE(mgr.HandleSweepSegment(setup, nullptr));  // the stored setup counts as handled

    CalSeqSegment build;
    build.Set<uint16_t>(34, 2);
    build.rxGainBuild.reset(new ftm_seq_cal_bld_rxgain_parameters());
    uint8_t* p = build.rxGainBuild->bytes;
    std::memset(p, 0, 201);
    p[1] = 2;
    p[2] = 1;
    Put(p + 3, int16_t(-100));
    p[5] = 3;
    Put(p + 6, int16_t(-300));
    p[26] = 1;
    Put(p + 27, uint16_t(3));       // RFM device
    Put(p + 29, uint16_t(11));      // signal path
    Put(p + 31, uint16_t(2));       // antenna path
    Put(p + 35, uint16_t(4));       // PLL id
    Put(p + 37, int16_t(200));
    Put(p + 39, int16_t(-200));
    Put(p + 41, int16_t(5));
    Put(p + 43, int16_t(-5));
    EXPECT_FALSE(mgr.HandleSweepSegment(build, nullptr));

    CalSeqSegment data;
    data.dataResponse.reset(new ftm_seq_cal_data_opcode_res());
    data.rfCalResults = Results({{0, 1, 1, 3, 11, 2, 4, (1 << 1) | (1 << 3), {10700}, {{1, {100}}, {3, {9}}}}}, 0x2);
    EXPECT_FALSE(mgr.HandleSweepSegment(data, nullptr));
    EXPECT_EQ(Handler::State().buildForm, 2);

    RZCCommonParams common;
    common.Frequency_List = {2140000};
    CDataSetCollectionList list;
    Handler::LogPathResults({1, 1, 0}, list, common);
    ASSERT_EQ(Names(list), (std::vector<std::string>{" PARAMETERS: Rx Gain Calibration Parameters ",
                                                     " MEASUREMENTS: Rx Gain Calibration Results "}));
    const auto cs = Collections(list);
    RefPtr<IDataSet> input = (*cs[0])[0];
    EXPECT_EQ(input->GetParameterText(ParamKey("Signal Path")), "11");
    EXPECT_EQ(input->GetParameterText(ParamKey("RFM Device ")), "3");
    EXPECT_EQ(input->GetParameterText(ParamKey("Antenna Path ")), "2");
    EXPECT_EQ(input->GetParameterText(ParamKey("PLL ID ")), "4");
    EXPECT_EQ(input->GetParameterText(ParamKey("Antenna Number ")), "7");
    ASSERT_EQ(cs[1]->Size(), 2);
    RefPtr<IDataSet> first = (*cs[1])[0];
    RefPtr<IDataSet> second = (*cs[1])[1];
    EXPECT_EQ(first->GetParameterText(ParamKey("Frequency")), "10700");
    EXPECT_FALSE(first->HasParameter(ParamKey("Channel")));
    // WCDMA: -106 + (512 + raw) x 0.1 dBm, truncated toward zero.
    EXPECT_EQ(first->GetParameterText(ParamKey("DL Power")), "-64");
    EXPECT_EQ(second->GetParameterText(ParamKey("DL Power")), "-84");
    EXPECT_TRUE(first->EvaluateResult(ParamKey("AGC Offset")));
    EXPECT_FALSE(second->EvaluateResult(ParamKey("AGC Offset")));
    std::vector<int32_t> links;
    second->GetReferencedLogIds(links);
    EXPECT_EQ(links, std::vector<int32_t>{input->GetId()});
    EXPECT_EQ(errors, std::vector<std::string>{
                          "Rx Cal failure (Device ID:3): Frequency: 10700  LNA State: 3  AGC Offset: 9    (Max: 5, Min: -5)"});

    // Without a frequency list the column is the channel.
    CDataSetCollectionList byChannel;
    Handler::LogPathResults({1, 1, 0}, byChannel, RZCCommonParams{});
    EXPECT_EQ((*Collections(byChannel)[1])[0]->GetParameterText(ParamKey("Channel")), "10700");
}

TEST_F(RxGainHandlerTest, SharedLimitsApplyToEveryPathWithoutPathFields)
{
    RZCDataHandleMgr mgr;
    mgr.AddDataHandler(0);
    FeedRadioSetup(mgr, 10, 41);
    FeedV2Build(mgr, 0, 0x80, (1 << 1) | (1 << 4) | (1 << 13), {}, {{10, -10}, {20, -20}}, -70);
    EXPECT_EQ(Handler::State().buildForm, 0);
    EXPECT_EQ(Handler::State().charMeasurementMode, 0);  // form 0 leaves the mode
    FeedRecordResults(mgr, Results({{2, 41, 0, 1, 3, 0, 0, (1 << 1) | (1 << 4), {40620}, {{1, {15}}, {4, {15}}}},
                                    {2, 41, 0, 2, 4, 1, 0, (1 << 1) | (1 << 4), {40620}, {{1, {-5}}, {4, {-25}}}}}));

    CDataSetCollectionList list;
    Handler::LogPathResults({10, 41, 2}, list, RZCCommonParams{});
    const auto cs = Collections(list);
    ASSERT_EQ(cs.size(), 2u);
    ASSERT_EQ(cs[1]->Size(), 4);
    const bool pass[] = {false, true, true, false};
    for (int i = 0; i < 4; ++i) {
        RefPtr<IDataSet> d = (*cs[1])[i];
        EXPECT_EQ(d->EvaluateResult(ParamKey("AGC Offset")), pass[i]) << i;
        EXPECT_EQ(d->GetParameterText(ParamKey("DL Power")), "-70");
        EXPECT_FALSE(d->HasParameter(ParamKey("Path Type")));
        EXPECT_FALSE(d->HasParameter(ParamKey("Antenna Port")));
    }
    // Bit 13 of the mask is beyond the LNA states: no limits for it.
    const auto& byState = Handler::State().limits[10][41].begin()->second;
    EXPECT_EQ(byState.size(), 2u);

    // No record for a key: the parameters say 0 paths, the measurements are empty.
    CDataSetCollectionList none;
    debug.clear();
    Handler::LogPathResults({10, 41, 3}, none, RZCCommonParams{});
    ASSERT_EQ(Names(none).size(), 2u);
    EXPECT_EQ((*Collections(none)[0])[0]->GetResultText(ParamKey("Number of Rx Paths")), "0");
    EXPECT_EQ(Collections(none)[1]->Size(), 0);
    EXPECT_EQ(debug.size(), 1u);  // banner and header only
}

TEST_F(RxGainHandlerTest, PathWithoutItsPathTypeStopsTheLogBeforeAnyCollection)
{
    {
        using namespace RfPathRecordKeys;
        BandPathRecord r;
        PutItem(r, kSignalPath, uint32_t(2));
        PutItem(r, kRFMDevice, uint16_t(1));
        PutItem(r, kAntennaPath, uint16_t(0));
        PutItem(r, kTxRxCalibrationAction, uint32_t(1));
        GetHierarchicalRFConfigRepository()->GetBandPathInfo(10, 71, 0)->AddPath(r, 0);
    }
    RZCDataHandleMgr mgr;
    mgr.AddDataHandler(0);
    FeedRadioSetup(mgr, 10, 71);
    FeedV2Build(mgr, 1, 0, 1, {{2, 1, 0, {{10, -10}}}}, {}, -60);
    FeedRecordResults(mgr, Results({{0, 71, 0, 1, 2, 0, 0xFFFF, 1, {1}, {{0, {1}}}}}));
    CDataSetCollectionList list;
    try {
        Handler::LogPathResults({10, 71, 0}, list, RZCCommonParams{});
        ADD_FAILURE() << "no exception";
    } catch (const CApplicationException& e) {
        EXPECT_EQ(e.GetName(), "GENERAL_PARAMETER_NOT_FOUND");
        EXPECT_NE(e.GetMessageText().find("PathType"), std::string::npos) << e.GetMessageText();
    }
    EXPECT_TRUE(list.IsEmpty());
}

TEST_F(RxGainHandlerTest, CaptureKeysAndGuards)
{
    RZCDataHandleMgr mgr;
    mgr.AddDataHandler(0);
    FeedRadioSetup(mgr, 10, 3);
    const EntrySpec withPll{0, 3, 0, 1, 0x20001, 0, 5, 1, {100}, {{0, {1}}}};

    // Segment path: PLL id in field 4 and the low signal path; record path:
    // the full signal path and no PLL id. Both are stored.
    CalSeqSegment data;
    data.dataResponse.reset(new ftm_seq_cal_data_opcode_res());
    data.rfCalResults = Results({withPll});
    mgr.HandleSweepSegment(data, nullptr);
    FeedRecordResults(mgr, Results({withPll}));
    const auto& paths = Handler::GetRxGainPathResults({10, 3, 0});
    ASSERT_EQ(paths.size(), 2u);
    EXPECT_EQ(paths.begin()->first.field[4] == 5 || std::next(paths.begin())->first.field[4] == 5, true);

    // Equal keys in one result: the later entry wins.
    EntrySpec later = withPll;
    later.offsets = {{0, {77}}};
    FeedRecordResults(mgr, Results({withPll, later}));
    ASSERT_EQ(paths.size(), 2u);
    bool sawLater = false;
    for (const auto& [key, r] : paths)
        sawLater = sawLater || r.AgcOffset(0, 0) == 77;
    EXPECT_TRUE(sawLater);

    // No Rx gain flag, or no entries: nothing stored, NV store untouched.
    Handler::EndSweep();
    FeedRecordResults(mgr, Results({withPll}, 0x1, 0x2, 10, 20));
    FeedRecordResults(mgr, Results({}, 0x4002, 0x2, 10, 20));
    EXPECT_TRUE(Handler::GetRxGainPathResults({10, 3, 0}).empty());
    EXPECT_TRUE(Handler::State().nvWriteResults.empty());

    // A segment's results never carry the NV outcome.
    CalSeqSegment nvSegment;
    nvSegment.dataResponse.reset(new ftm_seq_cal_data_opcode_res());
    nvSegment.rfCalResults = Results({withPll}, 0x2, 0x2, 10, 20);
    mgr.HandleSweepSegment(nvSegment, nullptr);
    EXPECT_TRUE(Handler::State().nvWriteResults.empty());
}

TEST_F(RxGainHandlerTest, BandKeyAndReleaseStopAtTheHandler)
{
    struct Probe : RZCDatahandler {
        int bandCalls = 0;
        int releases = 0;
        void ForwardSlot1(int32_t t, int32_t b, uint8_t s) override
        {
            ++bandCalls;
            RZCDatahandler::ForwardSlot1(t, b, s);
        }
        void ReleaseChain() override
        {
            ++releases;
            RZCDatahandler::ReleaseChain();
        }
    };
    auto probe = std::make_shared<Probe>();
    {
        RZCDataHandleMgr mgr;
        mgr.AddDataHandler(0);
        mgr.AddHandler(probe);
        FeedRadioSetup(mgr, 10, 3);
        FeedRecordResults(mgr, Results({{0, 3, 0, 1, 1, 0, 0, 1, {100}, {{0, {1}}}}}));
        ASSERT_FALSE(Handler::GetRxGainPathResults({10, 3, 0}).empty());
        mgr.ForwardSlot1(10, 3, 0);
        EXPECT_TRUE(Handler::GetRxGainPathResults({10, 3, 0}).empty());
        EXPECT_EQ(probe->bandCalls, 0);
        mgr.ReleaseChain();
        EXPECT_EQ(probe->releases, 0);
    }
    // The chain went with its head: the probe is owned by this test alone.
    EXPECT_EQ(probe.use_count(), 1);
}

TEST_F(RxGainHandlerTest, RxNvOutcomesAndTheSweepTypesThatReportThem)
{
    struct Case {
        const char* name;
        uint16_t sweepType;
        bool nvWrite;
        int32_t technology;
        int32_t time;
        uint16_t id;
        std::vector<std::string> collections;
        const char* text;  // the outcome lines; null: no Rx NV text
        std::vector<uint16_t> listed;
    };
    const std::string params = " PARAMETERS: Multi-Rx Calibration ";
    const Case cases[] = {
        {"written", 2004, true, 10, 900, 512, {params, "Multi-Rx Result Tech: 10, Band: 3, Sub-Band: 0", "Rx NV"},
         "\tTech: 10 (= LTE ),  Band: 3,  Subband: 0\n\tNVID: 512,  NV writing time: 900 us,  Status: 1 (= Success )\n",
         {512}},
        {"no id", 1000, true, 10, 900, 0, {params, "Multi-Rx Result Tech: 10, Band: 3, Sub-Band: 0", "Rx NV"},
         "\tTech: 10 (= LTE ),  Band: 3,  Subband: 0\n\tNVID: 0,  NV writing time: 900 us,  Status: 0 (= Fail )\n", {}},
        {"unnamed technology", 1000, true, 18, 900, 7, {params, "Multi-Rx Result Tech: 18, Band: 3, Sub-Band: 0", "Rx NV"},
         "\tTech: 18 (=  ),  Band: 3,  Subband: 0\n\tNVID: 7,  NV writing time: 900 us,  Status: 1 (= Success )\n", {7}},
        {"type 2000", 2000, true, 10, 900, 512, {params, "Multi-Rx Result Tech: 10, Band: 3, Sub-Band: 0"}, nullptr, {}},
        {"no NV write", 1000, false, 10, 900, 512, {params, "Multi-Rx Result Tech: 10, Band: 3, Sub-Band: 0"}, nullptr, {}},
    };
    for (const Case& c : cases) {
        SetUp();
        RZCDataHandleMgr mgr;
        mgr.AddDataHandler(0);
        FeedRadioSetup(mgr, static_cast<uint16_t>(c.technology), 3);
        FeedRecordResults(mgr, Results({{0, 3, 0, 1, 1, 0, 0, 0, {}, {}}}, 0x2, 0x2, c.time, c.id));
        CDataSetCollectionList list;
        mgr.DispatchSweepResults(list, c.technology, Connected(c.sweepType, 3, 0, c.nvWrite), {});
        EXPECT_EQ(Names(list), c.collections) << c.name;
        EXPECT_EQ(NvIdList(), c.listed) << c.name;
        EXPECT_EQ(CountContaining(debug, "Rx NV Generation"), c.text ? 1u : 0u) << c.name;
        if (c.text != nullptr) {
            EXPECT_NE(debug.back().find(c.text), std::string::npos) << c.name << debug.back();
            RefPtr<IDataSet> nv = (*Collections(list).back())[0];
            EXPECT_EQ(nv->EvaluateResult(ParamKey("Status")), c.id != 0) << c.name;
        }
    }
    // Nothing collected: no text, no collection.
    SetUp();
    CDataSetCollectionList list;
    Handler::GenerateRxNV(list);
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_TRUE(debug.empty());
}

TEST_F(RxGainHandlerTest, CountsBeyondTheRoomAreClampedWithOneLine)
{
    RZCDataHandleMgr mgr;
    mgr.AddDataHandler(0);
    FeedRadioSetup(mgr, 10, 5);

    // Legacy block naming 6 paths and 9 LNA entries.
    CalSeqSegment build;
    build.Set<uint16_t>(34, 2);
    build.rxGainBuild.reset(new ftm_seq_cal_bld_rxgain_parameters());
    std::memset(build.rxGainBuild->bytes, 0, 201);
    build.rxGainBuild->bytes[1] = 9;
    build.rxGainBuild->bytes[26] = 6;
    mgr.HandleSweepSegment(build, nullptr);
    // V2 block naming 5 paths with 12 LNA states.
    FeedV2Build(mgr, 1, 0, 0x0FFF, {}, {}, -50, 5);
    // A result entry naming 20 channels.
    FeedRecordResults(mgr, Results({{0, 5, 0, 1, 1, 0, 0, 1, {1}, {{0, {1}}}, 20}}));
    EXPECT_EQ(errors, (std::vector<std::string>{
                          "Rx gain: legacy LNA entry count 9 exceeds the room of 8; only 8 are read",
                          "Rx gain: legacy path count 6 exceeds the room of 4; only 4 are read",
                          "Rx gain: path count 5 exceeds the room of 4; only 4 are read",
                          "Rx gain: path LNA entry count 12 exceeds the room of 8; only 8 are read",
                          "Rx gain: channel count 20 exceeds the room of 16; only 16 are read"}));
    EXPECT_EQ(Handler::GetRxGainPathResults({10, 5, 0}).begin()->second.ChannelCount(), 16);
}

const char kRxCharSchema[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<grammar xmlns="http://relaxng.org/ns/structure/1.0" datatypeLibrary="http://www.w3.org/2001/XMLSchema-datatypes">
  <start>
    <element name="DEVud_Data">
      <zeroOrMore>
        <element name="RxCharBandData">
          <attribute name="tech"><data type="int"/></attribute>
          <attribute name="band"><data type="int"/></attribute>
          <attribute name="subband"><data type="int"/></attribute>
          <zeroOrMore>
            <element name="RxCharPathData">
              <attribute name="signal_path"><data type="int"/></attribute>
              <attribute name="rfm_device"><data type="int"/></attribute>
              <attribute name="antenna_port"><data type="int"/></attribute>
              <zeroOrMore>
                <element name="RxCharChannelData">
                  <attribute name="channel"><data type="int"/></attribute>
                  <oneOrMore>
                    <element name="RxCharResultData">
                      <attribute name="gain_state"><data type="int"/></attribute>
                      <attribute name="agc_offset"><data type="int"/></attribute>
                    </element>
                  </oneOrMore>
                </element>
              </zeroOrMore>
            </element>
          </zeroOrMore>
        </element>
      </zeroOrMore>
    </element>
  </start>
</grammar>
)";

class RxCharFileTest : public RxGainHandlerTest {
protected:
    void SetUp() override
    {
        RxGainHandlerTest::SetUp();
        drive = fs::path(RFCAL_BINARY_DIR) / ("rxchar_drive_" + std::to_string(getpid()));
        fs::remove_all(drive);
        fs::create_directories(drive / "Zentrova" / "KIVRA" / "Temp");
        platform::SetDriveFolder('C', drive);
        folder = drive / "Zentrova" / "KIVRA" / "Temp" / "OutputFiles" / "RxChar" / "RxCharMeas";
    }
    void TearDown() override
    {
        platform::SetDriveFolder('C', {});
        fs::remove_all(drive);
        GetGlobalRepository()->RemoveValue("UUTID");
        RxGainHandlerTest::TearDown();
    }

    // A characterization sweep of band 66, sub-band s: two paths, LNA
    // states 0 and 2, two channels.
    void Sweep(uint8_t subBand, int16_t base)
    {
        RZCDataHandleMgr mgr;
        mgr.AddDataHandler(0);
        FeedRadioSetup(mgr, 10, 66);
        FeedV2Build(mgr, 1, 0x80, 0b101, {{9, 1, 0, {{1000, -1000}, {1000, -1000}}}, {12, 3, 1, {{1000, -1000}, {1000, -1000}}}},
                    {}, -60);
        FeedRecordResults(mgr, Results({{subBand, 66, 0, 1, 9, 0, 0xFFFF, 0b101, {132072, 132322},
                                         {{0, {base, int16_t(base + 1)}}, {2, {int16_t(base + 2), int16_t(base + 3)}}}},
                                        {subBand, 66, 0, 3, 12, 1, 0xFFFF, 0b101, {132072, 132322},
                                         {{0, {int16_t(-base), 0}}, {2, {0, 0}}}}}));
        CDataSetCollectionList list;
        Handler::LogPathResults({10, 66, subBand}, list, RZCCommonParams{});
    }

    fs::path drive, folder;
};

TEST_F(RxCharFileTest, MeasurementFileValidatesAndKeepsEverySubBand)
{
    GetGlobalRepository()->SetString("UUTID", "UNIT42", 3);
    Sweep(0, 100);
    Sweep(1, 200);
    const fs::path file = folder / "UNIT42.xml";
    ASSERT_TRUE(fs::exists(file));

    const std::string schema = (drive / "rxchar.rng").string();
    std::ofstream(schema) << kRxCharSchema;
    platform::ProcessOptions options;
    options.captureOutput = true;
    const platform::ProcessResult r = platform::RunProcess({"xmllint", "--noout", "--relaxng", schema, file.string()}, 30000, options);
    if (!r.started)
        GTEST_SKIP() << "xmllint is not installed";
    EXPECT_EQ(r.exitCode, 0) << r.output;

    const platform::xml::Document doc = platform::xml::Document::Load(file.string());
    EXPECT_EQ(doc.EvaluateString("count(/DEVud_Data/RxCharBandData)"), "2");
    EXPECT_EQ(doc.EvaluateString("count(//RxCharBandData[@tech='10' and @band='66' and @subband='1']/RxCharPathData)"), "2");
    EXPECT_EQ(doc.EvaluateString("string(//RxCharBandData[@subband='0']/RxCharPathData[@signal_path='9' and @rfm_device='1' "
                                 "and @antenna_port='0']/RxCharChannelData[@channel='132322']/RxCharResultData"
                                 "[@gain_state='2']/@agc_offset)"),
              "103");
    EXPECT_EQ(doc.EvaluateString("string(//RxCharBandData[@subband='1']/RxCharPathData[@signal_path='12']/RxCharChannelData"
                                 "[@channel='132072']/RxCharResultData[@gain_state='0']/@agc_offset)"),
              "-200");

    // A later sweep of the same sub-band replaces its values in place.
    Sweep(0, 300);
    const platform::xml::Document again = platform::xml::Document::Load(file.string());
    EXPECT_EQ(again.EvaluateString("count(/DEVud_Data/RxCharBandData)"), "2");
    EXPECT_EQ(again.EvaluateString("count(//RxCharBandData[@subband='0']//RxCharResultData)"), "8");
    EXPECT_EQ(again.EvaluateString("string(//RxCharBandData[@subband='0']/RxCharPathData[@signal_path='9']/RxCharChannelData"
                                   "[@channel='132072']/RxCharResultData[@gain_state='0']/@agc_offset)"),
              "300");
    EXPECT_TRUE(errors.empty());
}

TEST_F(RxCharFileTest, UnitIdsThatCannotNameAFileWriteNothing)
{
    struct Case {
        std::string id;
        std::string file;  // expected file name; empty: none
    };
    const Case cases[] = {{"", "EmptyUutID.xml"},        {"..", ""},   {"../up", ""}, {"a/b", ""},
                          {"a\\b", ""},                  {"a\x01", ""}, {"SN-0042_b", "SN-0042_b.xml"}};
    for (const Case& c : cases) {
        errors.clear();
        fs::remove_all(folder);
        GetGlobalRepository()->SetString("UUTID", c.id, 3);
        Sweep(0, 100);
        if (c.file.empty()) {
            EXPECT_FALSE(fs::exists(folder)) << c.id;
            EXPECT_EQ(CountContaining(errors, "cannot name a file"), 1u) << c.id;
        } else {
            EXPECT_TRUE(fs::exists(folder / c.file)) << c.id;
            EXPECT_TRUE(errors.empty()) << c.id;
        }
    }
    EXPECT_FALSE(fs::exists(drive / "Zentrova" / "KIVRA" / "Temp" / "OutputFiles" / "up.xml"));
}

TEST_F(RxCharFileTest, MissingFolderOrUnreadableFileIsReported)
{
    GetGlobalRepository()->SetString("UUTID", "UNIT7", 3);
    // No Temp folder: the output folder cannot be made.
    fs::remove_all(drive / "Zentrova" / "KIVRA" / "Temp");
    Sweep(0, 100);
    EXPECT_EQ(CountContaining(errors, "cannot be made"), 1u);

    // A file that is not XML is left as it is.
    errors.clear();
    fs::create_directories(folder);
    std::ofstream(folder / "UNIT7.xml") << "not xml";
    Sweep(0, 100);
    EXPECT_EQ(CountContaining(errors, "cannot be read"), 1u);
    std::ifstream in(folder / "UNIT7.xml");
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(content, "not xml");

    // Without the measurement mode bit nothing is written.
    errors.clear();
    fs::remove_all(folder);
    RZCDataHandleMgr mgr;
    mgr.AddDataHandler(0);
    FeedRadioSetup(mgr, 10, 66);
    FeedV2Build(mgr, 1, 0x00, 0b1, {{9, 1, 0, {{10, -10}}}}, {}, -60);
    FeedRecordResults(mgr, Results({{0, 66, 0, 1, 9, 0, 0xFFFF, 1, {1}, {{0, {1}}}}}));
    CDataSetCollectionList list;
    Handler::LogPathResults({10, 66, 0}, list, RZCCommonParams{});
    EXPECT_FALSE(fs::exists(folder));
}

} // namespace detail_RxGainHandlerTest
