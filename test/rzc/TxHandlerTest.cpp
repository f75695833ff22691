// The Tx result handler: collection of raw Tx result records, the indexes,
// the NV ID, path, thermistor, frequency-compensation and linearizer logs
// with their limit checks, run through the manager's unconnected path. The
// phone's linearizer powers come from the simulated RF bench's Tx model.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/CApplicationException.h"
#include "base/CDataSetCollection.h"
#include "base/IDataSet.h"
#include "base/ServiceHooks.h"
#include "phonelib/ftm/ESCSweepRecord.h"
#include "phonelib/ftm/RfCalResults.h"
#include "platform/PathMap.h"
#include "repository/IGlobalRepository.h"
#include "rfbench/RfBench.h"
#include "rzc/RZCDataHandleMgr.h"
#include "rzc/RZCTxDataHandler.h"
#include "rzc/RZCTxDataHandlerImpl.h"
#include "rzc/TxStatusTexts.h"
#include "sweep/CAptTableInfo.h"
#include "sweep/SweepParams.h"

namespace detail_TxHandlerTest {

struct Step {
    uint16_t rgi;
    int16_t power10;
    uint16_t vcc;
    uint16_t icq;
};

// A raw Tx result record as the phone library hands it on.
class TxRecord {
public:
    explicit TxRecord(uint32_t flags = 1, uint32_t nvWrite = 1, uint16_t nvId = 0, uint8_t sections = 1)
        : raw_(TxResultBody::kRecordSize, 0)
    {
        Put<uint32_t>(raw_.data(), flags);
        Put<uint32_t>(raw_.data() + 4, nvWrite);
        Put<uint16_t>(Body() + TxResultBody::kNvIdOffset, nvId);
        Body()[TxResultBody::kSectionCountOffset] = sections;
    }
    uint8_t* Body() { return raw_.data() + TxResultBody::kRecordHeaderSize; }
    uint8_t* Section(size_t s) { return Body() + TxResultBody::kSectionOffset + s * TxResultBody::kSectionSize; }
    TxRecord& Path(size_t s, uint32_t sig, uint16_t dev, uint16_t ant, uint8_t status = 0, uint8_t kind = 0,
                   uint16_t pll = 0, uint16_t ndr = 0)
    {
        uint8_t* p = Section(s);
        p[TxResultBody::kSecKind] = kind;
        Put<uint16_t>(p + TxResultBody::kSecDevice, dev);
        Put<uint16_t>(p + TxResultBody::kSecAntenna, ant);
        Put<uint32_t>(p + TxResultBody::kSecSignalPath, sig);
        Put<uint16_t>(p + TxResultBody::kSecPllId, pll);
        Put<uint16_t>(p + TxResultBody::kSecNdrState, ndr);
        p[TxResultBody::kSecStatus] = status;
        return *this;
    }
    TxRecord& Channels(size_t s, const std::vector<uint32_t>& channels, uint8_t count = 0)
    {
        for (size_t k = 0; k < channels.size(); ++k)
            Put<uint32_t>(Section(s) + TxResultBody::kSecChannels + 4 * k, channels[k]);
        Section(s)[TxResultBody::kSecChannelCount] = count != 0 ? count : uint8_t(channels.size());
        return *this;
    }
    TxRecord& Thermistor(size_t s, uint16_t v)
    {
        Put<uint16_t>(Section(s) + TxResultBody::kSecThermistor, v);
        return *this;
    }
    uint8_t* Entry(size_t s, size_t pa, size_t group, size_t ch)
    {
        return Section(s) + TxResultBody::kSectionHeaderSize + pa * TxResultBody::kPaBlockSize +
               (group * TxResultBody::kChannels + ch) * TxResultBody::kEntrySize;
    }
    TxRecord& Steps(size_t s, size_t pa, size_t group, size_t ch, uint32_t channel, const std::vector<Step>& steps,
                    uint8_t count = 0)
    {
        uint8_t* e = Entry(s, pa, group, ch);
        Put<uint32_t>(e + TxResultBody::kEntryChannelOffset, channel);
        uint8_t* d = e + TxResultBody::kFirstPartOffset;
        d[0] = count != 0 ? count : uint8_t(steps.size());
        for (size_t i = 0; i < steps.size(); ++i) {
            Put<uint16_t>(d + 7 + 13 * i, steps[i].rgi);
            Put<int16_t>(d + 9 + 13 * i, steps[i].power10);
            Put<uint16_t>(d + 11 + 13 * i, steps[i].vcc);
            Put<uint16_t>(d + 13 + 13 * i, steps[i].icq);
            d[839 + 3 * i] = uint8_t(i % 4);
            Put<uint16_t>(d + 840 + 3 * i, uint16_t(100 + i));
        }
        Section(s)[TxResultBody::kSecPaMask] |= uint8_t(1u << pa);
        return *this;
    }
    TxRecord& Fcomp(size_t s, size_t pa, const std::vector<std::pair<uint16_t, std::vector<int8_t>>>& rows)
    {
        uint8_t* t = Section(s) + TxResultBody::kSectionHeaderSize + pa * TxResultBody::kPaBlockSize +
                     TxResultBody::kTrailerOffset;
        t[TxResultBody::kTrailerFcompCount] = uint8_t(rows.size());
        for (size_t k = 0; k < rows.size(); ++k) {
            uint8_t* r = t + TxResultBody::kTrailerFcompRows + k * TxResultBody::kFcompRowSize;
            Put<uint16_t>(r + 2, rows[k].first);
            std::memcpy(r + 4, rows[k].second.data(), rows[k].second.size());
        }
        Section(s)[TxResultBody::kSecPaMask] |= uint8_t(1u << pa);
        return *this;
    }
    TxRecord& XptBlock(size_t i, uint8_t first)
    {
        raw_[TxResultBody::kRecordHeaderSize + TxResultBody::kBodySize + i * TxResultBody::kXptRecordSize] = first;
        return *this;
    }
    uint8_t* Xpt(size_t i)
    {
        return raw_.data() + TxResultBody::kRecordHeaderSize + TxResultBody::kBodySize + i * TxResultBody::kXptRecordSize;
    }
    template <class T>
    TxRecord& XptField(size_t i, size_t offset, T v)
    {
        Put<T>(Xpt(i) + offset, v);
        return *this;
    }
    std::vector<uint8_t> Take() { return std::move(raw_); }

private:
    template <class T>
    static void Put(uint8_t* p, T v)
    {
        std::memcpy(p, &v, sizeof(T));
    }
    std::vector<uint8_t> raw_;
};

std::shared_ptr<RfCalResults> Results(std::vector<uint8_t> raw)
{
    auto r = std::make_shared<RfCalResults>();
    r->txResultRecord = std::move(raw);
    return r;
}

void FeedRecord(RZCDataHandleMgr& mgr, std::vector<uint8_t> raw)
{
    auto record = std::make_unique<ESCSweepRecord>();
    ESC_ResetSweepRecord(record.get());
    record->Set<uint16_t>(58058, 0);
    record->Set<uint16_t>(20439, 0);
    record->rfCalResults = Results(std::move(raw));
    mgr.HandleSweepRecord(*record);
}

// Steps of a descending RGI sweep with the bench's Tx model powers.
std::vector<Step> BenchSteps(rfbench::RfBench& bench, int32_t pa, uint32_t channel, std::vector<int32_t> rgis)
{
    std::vector<Step> steps;
    for (int32_t rgi : rgis) {
        rfbench::TxState state;
        state.rfMode = 1;
        state.path = 1;
        state.channel = channel;
        state.gainIndex = rgi;
        state.paState = pa;
        state.txOn = true;
        const double dbm = bench.PhoneTxDbm(state);
        steps.push_back({uint16_t(rgi), int16_t(dbm * 10.0 + (dbm < 0 ? -0.5 : 0.5)), uint16_t(3000 + rgi), 20});
    }
    return steps;
}

ESCLookupKey PathKey(uint32_t sig)
{
    return ESCLookupKey::ForPath(sig, 0, 0);
}

RZCTxSweepParams LinearizerSettings()
{
    RZCTxSweepParams p;
    p.txOptions.Enable_Full_Bias_Linearizers = 1;
    p.txOptions.Enable_APT_Linearizers = 1;
    p.common.Channel_List = {9612, 9750};
    p.txLin.PA_State_List = "0,1";
    p.txLin.Exp_Start_Power_List = "20,10";
    p.txLin.Min_Delta_Power_List = "2,2";
    p.txLin.Max_Lin_Power_List = "27,17";
    p.txLin.Min_Lin_power_List = "0,-10";
    p.txLin.Enable_Max_Limit_Check = 1;
    p.txLin.Enable_Min_Limit_Check = 1;
    return p;
}

struct StreamCapture {
    StreamCapture()
    {
        Errors().clear();
        Debug().clear();
        core_services::InstallErrorLineWriter(&StreamCapture::Err);
        core_services::InstallDebugLineWriter(&StreamCapture::Dbg);
    }
    ~StreamCapture()
    {
        core_services::InstallErrorLineWriter(nullptr);
        core_services::InstallDebugLineWriter(nullptr);
    }
    static std::vector<std::string>& Errors()
    {
        static std::vector<std::string> lines;
        return lines;
    }
    static std::vector<std::string>& Debug()
    {
        static std::vector<std::string> lines;
        return lines;
    }
    static void Err(const std::string& t) { Errors().push_back(t); }
    static void Dbg(const std::string& t) { Debug().push_back(t); }
    static bool ErrorHas(const std::string& part)
    {
        for (const auto& l : Errors())
            if (l.find(part) != std::string::npos)
                return true;
        return false;
    }
};

std::vector<uint16_t> NvIds()
{
    std::vector<uint16_t> ids;
    if (GetGlobalRepository()->HasKey("rzcNvIDList"))
        GetGlobalRepository()->GetItem("rzcNvIDList", ids);
    return ids;
}

void ClearNvIds()
{
    if (GetGlobalRepository()->HasKey("rzcNvIDList"))
        GetGlobalRepository()->RemoveValue("rzcNvIDList");
}

std::vector<RefPtr<CDataSetCollection>> Collections(const CDataSetCollectionList& list)
{
    return {list.Collections().begin(), list.Collections().end()};
}

RefPtr<CDataSetCollection> Named(const CDataSetCollectionList& list, const std::string& name, size_t nth = 0)
{
    for (const auto& c : list.Collections())
        if (c->GetName() == name && nth-- == 0)
            return c;
    return RefPtr<CDataSetCollection>();
}

// A scripted unconnected Tx linearizer sweep: two records (one NV-writing),
// PA 0 limited by the bench below its maximum-power limit.
TEST(TxHandler, UnconnectedLinearizerSweepThroughTheManager)
{
    StreamCapture capture;
    ClearNvIds();
    rfbench::RfBench bench;
    rfbench::TxModel model;
    model.dbmAtGainZero = -20.0;
    model.dbPerGainIndex = 0.5;
    model.paStateOffsetDb = {{0, 0.0}, {1, -10.0}};
    model.maxDbm = 15.0;  // PA 0's first step saturates below 27 - 10
    bench.SetTxModel(1, 1, model);

    TxRecord first(1, 1, 24567);
    first.Path(0, 1, 0, 0).Channels(0, {9612, 9750}).Thermistor(0, 2345);
    first.Steps(0, 0, 3, 0, 9612, BenchSteps(bench, 0, 9612, {80, 70, 60}));
    first.Steps(0, 1, 3, 0, 9612, BenchSteps(bench, 1, 9612, {80, 70}));
    first.Steps(0, 0, 1, 1, 9750, BenchSteps(bench, 0, 9750, {60, 50}));
    first.Fcomp(0, 1, {{7, {5, -12}}});
    first.XptBlock(0, 1).XptBlock(4, 2);
    TxRecord second(0x2000, 0, 0);  // no NV write requested
    second.Path(0, 1, 0, 0).Channels(0, {9612, 9750});

    RZCDataHandleMgr mgr;
    mgr.AddDataHandler(2);
    auto handler = std::dynamic_pointer_cast<RZCTxDataHandler>(mgr.Head());
    ASSERT_NE(handler, nullptr);
    FeedRecord(mgr, first.Take());
    FeedRecord(mgr, second.Take());
    EXPECT_EQ(handler->Impl().m_resultBodies.size(), 2u);
    EXPECT_EQ(handler->Impl().m_pathBlocks.size(), 2u);

    ESCLookupMap<RZCTxSweepParams> map;
    map.Set(PathKey(1), LinearizerSettings());
    ESCSweepParams params;
    params.sweepType = 1001;
    CDataSetCollectionList list;
    mgr.DispatchSweepResults(list, 1, params, map);

    std::vector<std::string> names;
    for (const auto& c : Collections(list))
        names.push_back(c->GetName());
    const std::vector<std::string> expected = {
        "Tx Linearizer: Run Info",
        "Tx NV ID",
        "Measurements: Tx Linearizer Thermistor ADC Read",
        "Path Info",
        "APT SubBand Info",
        "Path Info",
        "MEASUREMENTS: FULL Bias Tx Linearizer Sweep for Channel 9612",
        "MEASUREMENTS: FULL Bias Tx Linearizer Sweep Min for Channel 9612",
        "MEASUREMENTS: FULL Bias Tx Linearizer Sweep Max for Channel 9612",
        "MEASUREMENTS: APT Tx Linearizer Sweep for Channel 9750",
        "MEASUREMENTS: APT Tx Linearizer Sweep Min for Channel 9750",
        "MEASUREMENTS: APT Tx Linearizer Sweep Max for Channel 9750",
        "MEASUREMENTS: Tx Frequency Compensation",
    };
    EXPECT_EQ(names, expected);

    EXPECT_EQ(NvIds(), (std::vector<uint16_t>{24567}));
    RefPtr<IDataSet> nv = (*Named(list, "Tx NV ID"))[0];
    EXPECT_EQ(nv->GetResultText(ParamKey("NV Item ID")), "24567");
    EXPECT_TRUE(nv->EvaluateResult(ParamKey("NV Item ID")));
    EXPECT_EQ((*Named(list, "Measurements: Tx Linearizer Thermistor ADC Read"))[0]->GetResultText(ParamKey("Therm Read")),
              "2345");

    // Full-bias steps of PA 1 come before PA 0 (descending PA states).
    RefPtr<CDataSetCollection> fb = Named(list, "MEASUREMENTS: FULL Bias Tx Linearizer Sweep for Channel 9612");
    ASSERT_EQ(fb->Size(), 5);
    EXPECT_EQ((*fb)[0]->GetParameterText(ParamKey("PA State")), "1");
    EXPECT_EQ((*fb)[0]->GetResultText(ParamKey("Power (Full Bias)")), "10");
    EXPECT_EQ((*fb)[2]->GetParameterText(ParamKey("PA State")), "0");
    EXPECT_EQ((*fb)[2]->GetResultText(ParamKey("Power (Full Bias)")), "15");
    std::vector<int32_t> links;
    (*fb)[0]->GetReferencedLogIds(links);
    RefPtr<IDataSet> pathRecord = (*Named(list, "Path Info", 1))[0];
    EXPECT_EQ(links, (std::vector<int32_t>{pathRecord->GetId()}));

    // PA 0's maximum power (15 dBm) fails its lower limit 27 - 10.
    RefPtr<CDataSetCollection> maxima = Named(list, "MEASUREMENTS: FULL Bias Tx Linearizer Sweep Max for Channel 9612");
    ASSERT_EQ(maxima->Size(), 2);
    EXPECT_TRUE((*maxima)[0]->EvaluateResult(ParamKey("Tx Lin Swp Max Power")));   // PA 1: 10 dBm in [7, 17]
    EXPECT_FALSE((*maxima)[1]->EvaluateResult(ParamKey("Tx Lin Swp Max Power")));  // PA 0
    EXPECT_TRUE(StreamCapture::ErrorHas("Tx Linearizer Sweep. Max Power Limit Failure:\nMin Limit for Max Power: "
                                        "17dBm. Measured Power: 15dBm."));
    std::vector<CApplicationException> exceptions;
    (*Collections(list)[0])[0]->GetExceptions(exceptions);
    ASSERT_EQ(exceptions.size(), 2u);  // full bias and APT of PA 0
    for (const auto& e : exceptions) {
        EXPECT_EQ(e.GetMessageText(), "Tx Linearizer Sweep. Max Power Limit Failure.");
        EXPECT_EQ(e.GetName(), "GENERAL_EXCEPTION");
    }

    // Frequency compensation: one row, two channels, offsets in tenths of dB.
    RefPtr<CDataSetCollection> fcomp = Named(list, "MEASUREMENTS: Tx Frequency Compensation");
    ASSERT_EQ(fcomp->Size(), 2);
    EXPECT_EQ((*fcomp)[1]->GetParameterText(ParamKey("Channel")), "9750");
    EXPECT_EQ((*fcomp)[1]->GetResultText(ParamKey("FComp Offset")), "-1.2");

    // The full-bias powers went into the APT bias table before the reset;
    // the collected data is gone afterwards.
    EXPECT_TRUE(handler->Impl().m_resultBodies.empty());
    EXPECT_TRUE(handler->Impl().m_subBandIndex.empty());
    EXPECT_TRUE(handler->Impl().m_pathBlocks.empty());
}

TEST(TxHandler, CollectionKeepsOnlyTxRecordsAndTheirResults)
{
    StreamCapture capture;
    RZCTxDataHandler handler;
    auto& impl = handler.Impl();
    struct Case {
        const char* name;
        uint32_t flags;
        uint32_t nvWrite;
        bool truncate;
        size_t bodies;
        uint16_t nvId;
    };
    const Case cases[] = {
        {"no Tx flag", 0x4, 1, false, 0, 0},
        {"bit 0", 0x1, 1, false, 1, 21000},
        {"bit 13", 0x2000, 1, false, 1, 21000},
        {"no NV write", 0x1, 0, false, 1, 1},
        {"short record", 0x1, 1, true, 0, 0},
    };
    for (const Case& c : cases) {
        impl.Reset();
        TxRecord r(c.flags, c.nvWrite, 21000);
        std::vector<uint8_t> raw = r.Take();
        if (c.truncate)
            raw.resize(raw.size() - 1);
        auto results = Results(std::move(raw));
        RfCalResults* p = results.get();
        handler.ForwardSlot7(&p);
        ASSERT_EQ(impl.m_resultBodies.size(), c.bodies) << c.name;
        if (c.bodies != 0)
            EXPECT_EQ(impl.m_resultBodies.front().NvId(), c.nvId) << c.name;
        EXPECT_TRUE(impl.m_pathBlocks.empty()) << c.name;
    }
    EXPECT_TRUE(StreamCapture::ErrorHas("is shorter than"));

    // Null references are passed on without collecting.
    RfCalResults* none = nullptr;
    EXPECT_FALSE(handler.ForwardSlot6(&none));
    EXPECT_FALSE(handler.ForwardSlot7(nullptr));

    // Only the result entries are kept of the ~18 MB body.
    impl.Reset();
    TxRecord r(1, 1, 0);
    r.Path(0, 5, 1, 0).Steps(0, 2, 10, 3, 100, {{10, 50, 1, 2}});
    auto results = Results(r.Take());
    RfCalResults* p = results.get();
    handler.ForwardSlot6(&p);
    ASSERT_EQ(impl.m_resultBodies.size(), 1u);
    const TxResultBody& body = impl.m_resultBodies.front();
    EXPECT_LT(body.HeldBytes(), 64u * 1024u);
    ASSERT_NE(body.Entry(0, 2, 10, 3), nullptr);
    EXPECT_EQ(TxEntryChannel(body.Entry(0, 2, 10, 3)), 100u);
    EXPECT_EQ(body.Entry(0, 2, 10, 2), nullptr);
}

TEST(TxHandler, NvIdReport)
{
    struct Case {
        const char* name;
        std::vector<uint16_t> bodyIds;
        std::vector<uint16_t> before;
        std::vector<uint16_t> after;
        bool collection;
        bool passes;
        bool error;
    };
    const Case cases[] = {
        {"no body", {}, {7}, {7}, false, false, false},
        {"no NV write", {1, 1}, {}, {}, false, false, false},
        {"first counts", {0, 24567}, {}, {}, true, false, true},
        {"below 20000 still listed", {1, 1234}, {}, {1234}, true, false, false},
        {"duplicates kept", {24567}, {24567}, {24567, 24567}, true, true, false},
    };
    for (const Case& c : cases) {
        StreamCapture capture;
        ClearNvIds();
        if (!c.before.empty())
            GetGlobalRepository()->SetContainerItem("rzcNvIDList", c.before, 3);
        RZCTxDataHandler handler;
        std::list<TxResultBody> bodies;
        for (uint16_t id : c.bodyIds) {
            TxRecord r(1, 1, id);
            std::vector<uint8_t> raw = r.Take();
            bodies.emplace_back(raw.data() + TxResultBody::kRecordHeaderSize);
        }
        CDataSetCollectionList list;
        std::vector<std::string> errors;
        handler.Impl().LogTxNvId(list, 42, bodies, errors);
        EXPECT_EQ(NvIds(), c.after) << c.name;
        ASSERT_EQ(list.Collections().size(), c.collection ? 1u : 0u) << c.name;
        if (c.collection)
            EXPECT_EQ((*list.First())[0]->EvaluateResult(ParamKey("NV Item ID")), c.passes) << c.name;
        const std::string text = "NV generation failed. NV writing requested, but no NVID returned.";
        EXPECT_EQ(errors == std::vector<std::string>{text}, c.error) << c.name;
        EXPECT_EQ(StreamCapture::ErrorHas(text), c.error) << c.name;
    }
    ClearNvIds();
}

TEST(TxHandler, PathInfoOrsStatusesAndAddsPllIdOnlyWhenPresent)
{
    StreamCapture capture;
    RZCTxDataHandler handler;
    std::list<TxResultBody> bodies;
    auto add = [&](TxRecord& r) {
        std::vector<uint8_t> raw = r.Take();
        bodies.emplace_back(raw.data() + TxResultBody::kRecordHeaderSize);
    };
    TxRecord a(1, 1, 0, 2);
    a.Path(0, 7, 1, 0, 1).Path(1, 0xFFFF, 0xFFFF, 0xFFFF, 9);
    TxRecord b(1, 1, 0, 1);
    b.Path(0, 7, 1, 0, 2).Path(1, 0, 0, 1, 0);  // section 1 beyond the count still maps
    add(a);
    add(b);

    CDataSetCollectionList list;
    std::vector<std::string> errors;
    TxPathStatusMap map = handler.Impl().LogPathInfo(list, 3, bodies, errors);
    ASSERT_EQ(map.size(), 2u);
    RefPtr<CDataSetCollection> c = list.First();
    ASSERT_EQ(c->Size(), 2);
    RefPtr<IDataSet> sig0 = (*c)[0];
    RefPtr<IDataSet> sig7 = (*c)[1];
    EXPECT_EQ(sig0->GetParameterText(ParamKey("Antenna Path")), "1");
    EXPECT_TRUE(sig0->EvaluateResult(ParamKey("Status")));
    EXPECT_FALSE(sig0->HasParameter(ParamKey("Pll Id")));
    EXPECT_EQ(sig7->GetResultText(ParamKey("Status")), "3");
    EXPECT_FALSE(sig7->EvaluateResult(ParamKey("Status")));
    EXPECT_EQ(sig7->GetResultText(ParamKey("Error Code")), "Memory allocation failure ");
    const std::string text = "Tx Linearizer Sweep failure. RFM path ( Sig: 7, Dev: 1, Ant: 0 ).Cal Status: 3 (= Memory "
                             "allocation failure  )";
    EXPECT_EQ(errors, std::vector<std::string>{text});

    // A kind-2 section anywhere gives every path a "Pll Id".
    TxRecord k(1, 1, 0, 1);
    k.Path(0, 9, 2, 0, 0, 2, 4);
    add(k);
    CDataSetCollectionList list2;
    map = handler.Impl().LogPathInfo(list2, 3, bodies, errors);
    RefPtr<CDataSetCollection> c2 = list2.First();
    ASSERT_EQ(c2->Size(), 3);
    EXPECT_EQ((*c2)[0]->GetParameterText(ParamKey("Pll Id")), "65535");
    EXPECT_EQ((*c2)[2]->GetParameterText(ParamKey("Pll Id")), "4");
}

TEST(TxHandler, StatusTexts)
{
    EXPECT_EQ(GetXptStatusText(0), "Pass");
    EXPECT_EQ(GetXptStatusText(12), "");
    EXPECT_EQ(GetXptStatusText(64), "");
    EXPECT_EQ(GetXptStatusText(133), "Invalid pwr measurement in apt cal");
    EXPECT_EQ(GetMLineStatusText(0), "Success");
    EXPECT_EQ(GetMLineStatusText(0x401), "Did not achieve expected compression for M Line. ");
    EXPECT_EQ(GetMLineStatusText(0x3), "Did not achieve expected compression for M Line. Did not find a power in the M "
                                       "Line table greater than requested power for measured powers. ");
    EXPECT_EQ(GetDpdTypeName(5, 0), "ET_VOLTERRA");
    EXPECT_EQ(GetDpdTypeName(4, 1), "EPT");
    EXPECT_EQ(GetDpdTypeName(1, 0), " ");
    EXPECT_EQ(GetDpdTypeName(2, 2), " ");
}

TEST(TxHandler, Sub6BandwidthCodes)
{
    const std::pair<int32_t, double> table[] = {{0, 5}, {1, 10}, {3, 20}, {6, 40}, {9, 80}, {10, 100}, {18, 70}};
    for (const auto& [code, mhz] : table)
        EXPECT_EQ(ConvertBWTypeToBWSub6(code), mhz) << code;
    for (int32_t code : {11, 14, 17, 19, -1})
        EXPECT_THROW(ConvertBWTypeToBWSub6(code), CApplicationException) << code;
}

// One path's linearizer tables logged directly: limits of a PA state missing
// from the list, the reference check, the LTE bandwidth column.
TEST(TxHandler, AptDataLimitsReferenceAndBandwidthColumn)
{
    StreamCapture capture;
    RZCTxDataHandler handler;
    auto& impl = handler.Impl();
    impl.m_technology = 10;
    TxRecord r(1, 1, 0);
    r.Path(0, 3, 0, 1).Channels(0, {300});
    r.Steps(0, 2, 3, 0, 300, {{50, 120, 1000, 5}, {40, 60, 900, 5}});  // PA 2: not in the list
    std::vector<uint8_t> raw = r.Take();
    impl.m_resultBodies.emplace_back(raw.data() + TxResultBody::kRecordHeaderSize);
    RZCTxSweepParams settings = LinearizerSettings();
    settings.txLin.PA_State_List = "0,1,2";  // index sees PA 2 ...
    settings.common.Channel_List = {300};
    settings.common.En_Box_Meas = 1;
    impl.IndexLinearizerResults(0, settings, impl.m_resultBodies.front());
    settings.txLin.PA_State_List = "0,1";  // ... the limits do not list it
    ESCLookupMap<RZCTxSweepParams> map;
    map.Set(ESCLookupKey::ForPath(3, 0, 1), settings);
    const ESCLookupKey key = TxSectionKey(impl.m_resultBodies.front(), 0, 0xFFFF);
    map.FindMatching(key);

    std::vector<RZCReferencePower> refs = {{1, 0.0}, {3, 12.0}, {3, 5.0}};
    CDataSetCollectionList list;
    std::vector<std::string> errors;
    impl.LogAptData(list, 1, {}, refs, map, 3, impl.m_subBandIndex, 0, key, 0, 77, errors, false);

    const auto cs = Collections(list);
    ASSERT_EQ(cs.size(), 3u);
    EXPECT_EQ(cs[0]->GetName(), "MEASUREMENTS: FULL Bias Tx Linearizer Sweep for BW 10 MHz Channel 300");
    RefPtr<IDataSet> s0 = (*cs[0])[0];
    RefPtr<IDataSet> s1 = (*cs[0])[1];
    EXPECT_EQ(s0->GetParameterText(ParamKey("BW (MHz)")), "10");
    EXPECT_TRUE(s0->EvaluateResult(ParamKey("Full Bias Delta Power")));   // 12.0 - 12.0
    EXPECT_FALSE(s1->EvaluateResult(ParamKey("Full Bias Delta Power")));  // 6.0 - 5.0
    EXPECT_EQ(s1->GetResultLowerLimitText(ParamKey("RGI Delta Power")), "-10");
    EXPECT_EQ(s1->GetResultUpperLimitText(ParamKey("RGI Delta Power")), "10");
    RefPtr<IDataSet> mx = (*cs[2])[0];
    EXPECT_EQ(mx->GetResultLowerLimitText(ParamKey("Tx Lin Swp Max Power")), "-10");
    EXPECT_EQ(mx->GetResultUpperLimitText(ParamKey("Tx Lin Swp Max Power")), "0");
    EXPECT_FALSE(mx->EvaluateResult(ParamKey("Tx Lin Swp Max Power")));
    std::vector<int32_t> links;
    mx->GetReferencedLogIds(links);
    EXPECT_EQ(links, std::vector<int32_t>{s0->GetId()});
    EXPECT_TRUE(StreamCapture::ErrorHas("Max Limit for Max Power: 0dBm. Measured Power: 12dBm."));
    EXPECT_TRUE(StreamCapture::ErrorHas("Max Delta Power Limit: 0dB. Measured Delta Power: 1dB."));
    EXPECT_EQ(errors, (std::vector<std::string>{"Tx Linearizer Sweep. Max Power Limit Failure.",
                                                "Tx Linearizer Sweep. Delta Power Limit Failure."}));
    bool header = false;
    for (const auto& l : StreamCapture::Debug())
        header = header || l == "\t  BW  SigPath  PA      CHAN  RGI   Vcc     Icq  Power(dBm)";
    EXPECT_TRUE(header);
    EXPECT_DOUBLE_EQ(impl.LookupAptBiasValue(300, 2, 40), 6.0);
    EXPECT_DOUBLE_EQ(impl.LookupAptBiasValue(300, 2, 41), -999.0);

    // A step count beyond the 64 rows is cut with an error line.
    StreamCapture::Errors().clear();
    impl.Reset();
    TxRecord big(1, 1, 0);
    big.Path(0, 3, 0, 1).Channels(0, {300}).Steps(0, 0, 3, 0, 300, {{50, 120, 1, 1}}, 200);
    raw = big.Take();
    impl.m_resultBodies.emplace_back(raw.data() + TxResultBody::kRecordHeaderSize);
    impl.IndexLinearizerResults(0, settings, impl.m_resultBodies.front());
    CDataSetCollectionList list2;
    impl.LogAptData(list2, 1, {}, {}, map, 3, impl.m_subBandIndex, 0, key, 0, 77, errors, false);
    EXPECT_EQ(list2.First()->Size(), 64);
    EXPECT_TRUE(StreamCapture::ErrorHas("200 RGI steps reported"));
}

// An XPT sweep's results: STG1 powers, stage-1 DPD files with the phone's
// bytes, ET delay and the RGI-delta sweep, walked per path and PA state.
TEST(TxHandler, XptResultsWriteStage1DpdFilesAndLogs)
{
    StreamCapture capture;
    const std::filesystem::path drive =
        std::filesystem::temp_directory_path() / ("tx_dpd_drive_" + std::to_string(getpid()));
    std::filesystem::create_directories(drive / "Zentrova" / "KIVRA" / "Temp");
    platform::SetDriveFolder('C', drive);

    TxRecord r(1, 0, 0);
    r.Path(0, 4, 0, 0).Channels(0, {9612});
    r.Steps(0, 0, 3, 0, 9612, {{60, 200, 3300, 10}, {50, 150, 3300, 10}});  // full bias: the RGI-delta sweep
    r.Steps(0, 0, 1, 0, 9612, {{40, 180, 2000, 10}});                       // APT: the linearizer block
    r.XptBlock(0, 1).XptField<uint32_t>(0, kXptKindMask, (1u << 1) | (1u << 4) | (1u << 11));
    r.XptField<uint8_t>(0, kXptStg1Count, 2).XptField<int16_t>(0, kXptStg1Powers, 231).XptField<int16_t>(0, kXptStg1Powers + 2, 205);
    r.XptField<uint8_t>(0, kXptDpdCount, 3);
    r.XptField<uint32_t>(0, kXptDpdEntriesAt, 1).XptField<uint16_t>(0, kXptDpdEntriesAt + 4, 5);      // file 0
    r.XptField<uint32_t>(0, kXptDpdEntriesAt + 9, 2).XptField<uint16_t>(0, kXptDpdEntriesAt + 13, 0);  // length 0
    r.XptField<uint32_t>(0, kXptDpdEntriesAt + 18, 2).XptField<uint16_t>(0, kXptDpdEntriesAt + 22, 7); // wrong length
    r.XptField<int32_t>(0, kXptEtDelay, -125);
    auto results = Results(r.Take());
    results->txDpdData = {{1, 2, 3, 250, 0}, {9, 9}};

    RZCDataHandleMgr mgr;
    mgr.AddDataHandler(2);
    RfCalResults* p = results.get();
    mgr.Head()->ForwardSlot7(&p);

    RZCTxSweepParams settings;
    settings.txOptions.Enable_APT_FComp = 1;
    settings.txOptions.Enable_Tx_XPT = 1;
    settings.common.Channel_List = {9612};
    settings.common.Tx_Rx_BW_Type = {{3}};
    settings.xptCal.XPT_Mode_List = {2};
    XptStateParams row;
    row.PA_State = 0;
    row.RgiList = {30, 31};
    row.BiasList = {3000};  // shorter than the rows
    row.Exp_Pwrs = {23.0, 20.5};
    settings.xptCal.ET_Params = {row};
    ESCLookupMap<RZCTxSweepParams> map;
    map.Set(PathKey(4), settings);
    ESCSweepParams params;
    params.sweepType = 1001;
    CDataSetCollectionList list;
    mgr.DispatchSweepResults(list, 1, params, map);
    platform::SetDriveFolder('C', {});

    std::ifstream file(drive / "Zentrova" / "KIVRA" / "Temp" / "CalxptProc_ET_VOLTERRA_BW10_0.bin", std::ios::binary);
    ASSERT_TRUE(file.good());
    const std::vector<char> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    EXPECT_EQ(bytes, (std::vector<char>{1, 2, 3, char(250), 0}));
    EXPECT_FALSE(std::filesystem::exists(drive / "Zentrova" / "KIVRA" / "Temp" / "CalxptProc_ET_VOLTERRA_BW10_1.bin"));
    EXPECT_FALSE(std::filesystem::exists(drive / "Zentrova" / "KIVRA" / "Temp" / "CalxptProc_ET_VOLTERRA_BW10_2.bin"));
    EXPECT_TRUE(StreamCapture::ErrorHas("entry 2 refers to no DPD data of 7 bytes"));
    std::filesystem::remove_all(drive);

    RefPtr<CDataSetCollection> rgiDelta = Named(list, "MEASUREMENTS: RGI DELTA Measurements for ET, BW 10MHz, PA 0");
    ASSERT_TRUE(rgiDelta);
    ASSERT_EQ(rgiDelta->Size(), 2);
    EXPECT_EQ((*rgiDelta)[1]->GetResultText(ParamKey("XPT Swp1 RGI Delta Swp Power")), "15");
    RefPtr<CDataSetCollection> stg1 = Named(list, "MEASUREMENTS: STG1PWR for ET, BW 10MHz, PA 0");
    ASSERT_TRUE(stg1);
    ASSERT_EQ(stg1->Size(), 2);
    EXPECT_EQ((*stg1)[0]->GetResultText(ParamKey("DPD Index")), "0");
    EXPECT_EQ((*stg1)[1]->GetParameterText(ParamKey("TxAGC")), "31");
    EXPECT_FALSE((*stg1)[1]->HasParameter(ParamKey("Bias")));
    EXPECT_EQ((*stg1)[1]->GetResultText(ParamKey("Power")), "20.5");
    RefPtr<CDataSetCollection> et = Named(list, "MEASUREMENTS: ET Delay for BW 10MHz PA 0");
    ASSERT_TRUE(et);
    EXPECT_EQ((*et)[0]->GetResultText(ParamKey("ET Delay")), "-125");
    std::vector<int32_t> links;
    (*et)[0]->GetReferencedLogIds(links);
    RefPtr<CDataSetCollection> sweepStatus = Named(list, "MEASUREMENTS: XPT Sweep Status for ET, BW 10MHz, PA 0");
    ASSERT_TRUE(sweepStatus);
    ASSERT_EQ(links.size(), 3u);  // run information, path information, sweep status
    EXPECT_EQ(links[0], (*Collections(list)[0])[0]->GetId());
    EXPECT_EQ(links[2], (*sweepStatus)[0]->GetId());
}

TEST(TxHandler, Stage1DpdFileNameRefusesFolderSteps)
{
    StreamCapture capture;
    RZCTxDataHandler handler;
    TxXptRecord record{};
    record[kXptDpdCount] = 1;
    record[kXptDpdEntriesAt] = 1;
    record[kXptDpdEntriesAt + 4] = 2;
    const std::vector<std::vector<uint8_t>> data = {{7, 8}};
    for (const char* bw : {"../x", "a/b", "c\\d", ".."}) {
        XptResultLogContext context;
        context.xptResult = record.data();
        context.dpdData = &data;
        context.dpdType = 4;
        context.bandwidthText = bw;
        StreamCapture::Errors().clear();
        handler.Impl().LogStg1DpdResults(context);
        EXPECT_TRUE(StreamCapture::ErrorHas("is not usable in a file name")) << bw;
    }
}

TEST(TxHandler, AptBiasAndIcqFromTheCharacterizationTable)
{
    ESCLookupMap<RZCTxSweepParams> map;
    RZCTxSweepParams settings;
    settings.common.Ref_Channel = 300;
    settings.common.Tx_Rx_BW_Type = {{2}, {5}};  // two bandwidths: LTE sub-band 5
    map.Set(PathKey(3), settings);
    RZCTxDataHandler handler;
    handler.Impl().m_aptBiasTable[{300, 2}] = {{40, 11.5}, {41, 9.0}};
    std::vector<uint8_t> payload(RZCTxDataHandler::kAptPayloadSize, 0);
    auto put16 = [&](size_t at, uint16_t v) { std::memcpy(payload.data() + at, &v, 2); };
    auto get16 = [&](size_t at) {
        uint16_t v;
        std::memcpy(&v, payload.data() + at, 2);
        return v;
    };
    payload[1287] = 3;
    for (size_t i = 0; i < 3; ++i) {
        payload[5 + i] = 2;
        put16(1288 + 2 * i, uint16_t(40 + i));  // RGI 42 has no recorded power
    }
    payload[1800] = 3;

    // No table for the run.
    if (GetGlobalRepository()->HasKey("AptCharTblV3Present"))
        GetGlobalRepository()->RemoveValue("AptCharTblV3Present");
    std::vector<uint8_t> untouched = payload;
    EXPECT_THROW(handler.PopulateAptBiasAndIcq(10, map, payload.data()), CApplicationException);
    EXPECT_EQ(payload, untouched);

    GetGlobalRepository()->SetContainerItem("AptCharTblV3Present", std::vector<uint16_t>{1}, 3);
    CAptTableInfo& table = CAptTableInfo::GetInstance();
    table.Clear();
    table.Add(5, 300, 2, {{10.0f, 3000, 50}, {12.0f, 3400, 60}, {8.0f, 2600, 40}});
    handler.PopulateAptBiasAndIcq(10, map, payload.data());
    EXPECT_EQ(get16(262), 3300);  // 11.5 dBm between 10/3000 and 12/3400
    EXPECT_EQ(get16(775), 60);    // Icq of the upper point
    EXPECT_EQ(get16(264), 2800);  // 9.0 dBm between 8/2600 and 10/3000
    EXPECT_EQ(get16(266), 2600);  // -999: the lowest point
    EXPECT_EQ(get16(1802), 115);
    EXPECT_EQ(get16(1804), 0x0FFF);
    EXPECT_EQ(get16(1806), 0x0FFF);

    // Mode 1 with per-entry offsets.
    payload[1800] = 1;
    payload[4366] = 1;
    put16(4368, uint16_t(int16_t(-20)));
    handler.PopulateAptBiasAndIcq(10, map, payload.data());
    EXPECT_EQ(get16(1802), 135);

    // No characterization data for the PA state.
    payload[5] = 3;
    try {
        handler.PopulateAptBiasAndIcq(10, map, payload.data());
        ADD_FAILURE();
    } catch (const CApplicationException& e) {
        EXPECT_EQ(e.GetMessageText(), "APT Bias Char Table for Channel : 300, PA: 3 not found or does not have correct "
                                      "format. Please check the input XML file");
    }
    table.Clear();
    GetGlobalRepository()->RemoveValue("AptCharTblV3Present");
}

namespace {
struct MLineRow {
    uint8_t rgi;
    uint32_t bias;
    int32_t power100;
    uint32_t debugMask;
    int32_t pin10;
};
void PutMLine(TxXptRecord& x, const std::vector<MLineRow>& rows)
{
    x[kXptMLineCount] = uint8_t(rows.size());
    for (size_t r = 0; r < rows.size(); ++r) {
        uint8_t* p = x.data() + kXptMLineRows + r * kXptMLineRowSize;
        p[0] = rows[r].rgi;
        std::memcpy(p + 1, &rows[r].bias, 4);
        std::memcpy(p + 5, &rows[r].power100, 4);
        std::memcpy(p + 11, &rows[r].debugMask, 4);
        std::memcpy(p + 15, &rows[r].pin10, 4);
    }
}
} // namespace

TEST(TxHandler, MLineMaximumPowerFromTheCrossingRow)
{
    RZCTxDataHandler handler;
    RZCXptCalParams xpt;
    XptStateParams et;
    et.PA_State = 1;
    et.maxPaSupply = {3300};
    et.Meas_Pwr_List = {20.004, 19.5};
    xpt.ET_Params = {et};
    struct Case {
        const char* name;
        std::vector<MLineRow> rows;
        const char* maxPower;  // empty: not determined
    };
    const Case cases[] = {
        {"interpolated to Vd max", {{10, 2500, 1500, 0, 0}, {20, 3000, 2000, 0, 0}, {30, 3500, 2400, 1, 0}}, "22.4"},
        {"row 0 never crosses", {{10, 3400, 1500, 0, 0}, {20, 3000, 2000, 0, 0}}, ""},
        {"empty table", {}, ""},
    };
    for (const Case& c : cases) {
        StreamCapture capture;
        TxXptRecord x{};
        PutMLine(x, c.rows);
        CDataSetCollectionList out;
        XptResultLogContext context;
        context.output = &out;
        context.settings = &xpt;
        context.xptResult = x.data();
        context.dpdType = 5;
        context.paState = 1;
        context.bandwidthText = "20";
        context.resultKind = 5;
        handler.Impl().LogMLineResultTable(context);
        RefPtr<CDataSetCollection> max = Named(out, "MEASUREMENTS: Tx XPT Swp2 - Max M Line Power for ET, BW 20MHz, PA 1");
        ASSERT_TRUE(max) << c.name;
        RefPtr<IDataSet> ds = (*max)[0];
        EXPECT_EQ(ds->GetParameterText(ParamKey("Max Vcc (mV)")), "3300") << c.name;
        if (*c.maxPower != 0) {
            EXPECT_EQ(ds->GetResultText(ParamKey("ET Swp2 Max MLine Power (dBm)")), c.maxPower) << c.name;
            EXPECT_EQ(ds->GetParameterText(ParamKey("Max TargetPwr (dBm)")), "20") << c.name;
            EXPECT_EQ(ds->GetResultText(ParamKey("XPTPowerMargin (dB)")), "2.4") << c.name;
        } else {
            EXPECT_EQ(ds->GetTextResult(ParamKey("Status")), "Could not determine the maximum M-line power for vd_max = 3300")
                << c.name;
        }
        EXPECT_EQ(bool(Named(out, "MEASUREMENTS: MLine Result - Result Table for ET, BW 20MHz, PA 1")), !c.rows.empty())
            << c.name;
    }

    // Kind 5 leaves the table to kind 13 when both are present.
    TxXptRecord x{};
    PutMLine(x, {{10, 2500, 1500, 0, 0}});
    const uint32_t mask = (1u << 5) | (1u << 13);
    std::memcpy(x.data() + kXptKindMask, &mask, 4);
    CDataSetCollectionList out;
    XptResultLogContext context;
    context.output = &out;
    context.settings = &xpt;
    context.xptResult = x.data();
    context.dpdType = 5;
    context.paState = 1;
    context.bandwidthText = "20";
    context.resultKind = 5;
    handler.Impl().LogMLineResultTable(context);
    EXPECT_TRUE(out.Collections().empty());
    context.resultKind = 13;
    handler.Impl().LogMLineResultTable(context);
    RefPtr<CDataSetCollection> table = Named(out, "MEASUREMENTS: MLine Result - Result Table for ET, BW 20MHz, PA 1");
    ASSERT_TRUE(table);
    EXPECT_TRUE((*table)[0]->HasResult(ParamKey("PinPeak")));
}

TEST(TxHandler, MLineCompressionSelectionAndSweepStatus)
{
    StreamCapture capture;
    RZCTxDataHandler handler;
    RZCXptCalParams xpt;
    XptStateParams ept;
    ept.PA_State = 0;
    ept.compressionPoint = {200};  // 2 dB
    ept.maxPaSupply = {3000};
    ept.Max_Compression_Limit = 1;  // window: 2 .. 3 dB
    xpt.EPT_Params = {ept};
    TxXptRecord x{};
    x[kXptCompCount] = 3;
    x[kXptCompPoints] = 20;
    x[kXptCompPoints + 1] = 30;
    x[kXptCompPoints + 2] = 31;
    x[kXptSelMeas] = 1;
    uint8_t* sel = x.data() + kXptSelMeas + 1;
    sel[0] = 1;
    const uint32_t bias = 3200;
    std::memcpy(sel + 4, &bias, 4);
    CDataSetCollectionList out;
    XptResultLogContext context;
    context.output = &out;
    context.settings = &xpt;
    context.xptResult = x.data();
    context.dpdType = 4;
    context.xptMode = 1;
    context.bandwidthText = "10";
    context.status = 9;
    handler.Impl().LogXptSweepStatus(context);
    handler.Impl().LogMLineCompressionPoints(context);
    handler.Impl().LogMLineSelectionSweep(context, 1);

    RefPtr<CDataSetCollection> status = Named(out, "MEASUREMENTS: XPT Sweep Status for EPT, BW 10MHz, PA 0");
    ASSERT_TRUE(status);
    EXPECT_EQ((*status)[0]->GetResultText(ParamKey("Error Code")), "XPT Cal error: STG1 Compression not achieved");
    EXPECT_TRUE(context.failed);
    ASSERT_GE(context.errors.size(), 1u);
    EXPECT_EQ(context.errors[0].rfind("Xpt Cal Failure: XPT LIN Status is not zero.\tXptMode:4=EPT_VOLTERRA\n", 0), 0u);

    RefPtr<CDataSetCollection> comp = Named(out, "MEASUREMENTS: MLine Result - Compression Points for EPT, BW 10MHz, PA 0");
    ASSERT_TRUE(comp);
    const ParamKey compKey("Compression");
    EXPECT_TRUE((*comp)[0]->EvaluateResult(compKey));   // at the minimum
    EXPECT_TRUE((*comp)[1]->EvaluateResult(compKey));   // at the maximum
    EXPECT_FALSE((*comp)[2]->EvaluateResult(compKey));  // above
    EXPECT_TRUE(StreamCapture::ErrorHas("\tFailed Maximum Limit in MEASUREMENTS:M Line RGI Compression Point:3.1, Max "
                                        "limit: 3, Channel: 0, XPT Mode: EPT_VOLTERRA, Dpd Index: 2"));
    bool mhz = false;
    for (const auto& l : StreamCapture::Debug())
        mhz = mhz || l.find("\tLogging MLineResult - CompPts for EPT, BW 10Mhz, PA 0") != std::string::npos;
    EXPECT_TRUE(mhz);

    // EPT selection sweep: Vcc has only the upper limit Vd max.
    RefPtr<CDataSetCollection> swp = Named(out, "MEASUREMENTS: MLine Result - Selection Swp Meas for EPT, BW 10MHz, PA 0");
    ASSERT_TRUE(swp);
    EXPECT_FALSE((*swp)[0]->HasResultLowerLimit(ParamKey("Vcc")));
    EXPECT_EQ((*swp)[0]->GetResultUpperLimitText(ParamKey("Vcc")), "3000");
    EXPECT_TRUE(StreamCapture::ErrorHas("Xpt Cal Failure: Selection Swp. Bias is over than VdMax. Row: 0, VdMax: 3000"));
    EXPECT_EQ(context.errors.back(), "XPT Mode: EPT_VOLTERRA For Target Power:0dBm,The bias picked from MLINE table "
                                     "exceeds Maximum PA Bias of 3V\n");
}

TEST(TxHandler, AptCalTimeDetailsAreTakenOutOfTheRepository)
{
    IGlobalRepository* repo = GetGlobalRepository();
    if (repo->HasKey("AptCalTimeDetailsMap"))
        repo->RemoveValue("AptCalTimeDetailsMap");
    RZCTxDataHandler handler;
    txCalTimeDetailsType details;
    EXPECT_FALSE(handler.GetAptCalTimeDetails(1, details));
    std::map<int32_t, txCalTimeDetailsType> map;
    map[1].values[0] = 1.5;
    map[2].values[4] = 2.5;
    repo->SetContainerItem("AptCalTimeDetailsMap", map, 3);
    EXPECT_FALSE(handler.GetAptCalTimeDetails(7, details));
    EXPECT_TRUE(repo->HasKey("AptCalTimeDetailsMap"));
    EXPECT_TRUE(handler.GetAptCalTimeDetails(1, details));
    EXPECT_EQ(details.values[0], 1.5);
    EXPECT_TRUE(handler.GetAptCalTimeDetails(2, details));
    EXPECT_EQ(details.values[4], 2.5);
    EXPECT_FALSE(repo->HasKey("AptCalTimeDetailsMap"));  // the emptied map is not stored again
}

// A multi-bandwidth NR5G SUB6 sweep: each bandwidth is checked against the
// limits of its own settings of the sub-band's bandwidth table.
TEST(TxHandler, MultiBandwidthSweepUsesPerBandwidthSettings)
{
    StreamCapture capture;
    ClearNvIds();
    TxRecord r(1, 1, 25000);
    r.Path(0, 6, 0, 0).Channels(0, {500});
    r.Steps(0, 0, 3, 0, 500, {{70, 200, 3000, 10}});  // full bias, 20 MHz
    r.Steps(0, 0, 4, 0, 500, {{70, 200, 3000, 10}});  // full bias, 40 MHz
    RZCDataHandleMgr mgr;
    mgr.AddDataHandler(2);
    FeedRecord(mgr, r.Take());

    RZCTxSweepParams all = LinearizerSettings();
    all.txOptions.Enable_APT_Linearizers = 0;
    all.common.Channel_List = {500};
    all.common.Tx_Rx_BW_Type = {{3}, {6}};
    all.txLin.PA_State_List = "0";
    all.txLin.Max_Lin_Power_List = "27";
    RZCTxSweepParams forty = all;
    forty.txLin.Max_Lin_Power_List = "15";
    ESCSweepParams params;
    params.sweepType = 2001;
    params.subBandBandwidthMaps[3][0].Set(PathKey(6), all);
    params.subBandBandwidthMaps[3][40].Set(PathKey(6), forty);
    params.channelSubBand[500] = 3;
    ESCLookupMap<RZCTxSweepParams> map;
    map.Set(PathKey(6), all);
    CDataSetCollectionList list;
    mgr.DispatchSweepResults(list, 18, params, map);

    EXPECT_FALSE(Named(list, "Tx NV ID"));  // not reported for type 2001
    EXPECT_TRUE(NvIds().empty());
    EXPECT_EQ((*Named(list, "APT SubBand Info"))[0]->GetParameterText(ParamKey("Sub Band")), "3");
    RefPtr<CDataSetCollection> max20 =
        Named(list, "MEASUREMENTS: FULL Bias Tx Linearizer Sweep Max for BW 20 MHz Channel 500");
    RefPtr<CDataSetCollection> max40 =
        Named(list, "MEASUREMENTS: FULL Bias Tx Linearizer Sweep Max for BW 40 MHz Channel 500");
    ASSERT_TRUE(max20);
    ASSERT_TRUE(max40);
    EXPECT_TRUE((*max20)[0]->EvaluateResult(ParamKey("Tx Lin Swp Max Power")));
    EXPECT_FALSE((*max40)[0]->EvaluateResult(ParamKey("Tx Lin Swp Max Power")));
    EXPECT_TRUE(StreamCapture::ErrorHas("Max Limit for Max Power: 15dBm. Measured Power: 20dBm."));
}

} // namespace detail_TxHandlerTest
