#include "rzc/CRZCSegmentDiscoveryDatahandler.h"

#include <algorithm>
#include <map>
#include <string>

#include "base/CApplicationException.h"
#include "base/CDataSetCollection.h"
#include "base/IDataSet.h"
#include "base/ParamKey.h"
#include "base/ServiceHooks.h"
#include "phonelib/band/CBandHelper.h"
#include "phonelib/ftm/CalSeqSegment.h"
#include "repository/IGlobalRepository.h"
#include "sweep/CRZCRFCRepository.h"
#include "sweep/SegmentLengthDiscovery.h"
#include "sweep/SweepParams.h"

namespace detail_CRZCSegmentDiscoveryDatahandler {

// Build and execute section heads: activity code at +4, segment id at +6.
constexpr size_t kActivity = 4, kSegmentId = 6;
// A sweep record's build section carries its radio set-up from byte 10.
constexpr size_t kRecordRadioSetup = 10;
constexpr uint16_t kRadioSetupActivity = 1;
constexpr int32_t kLimitResultCode = 624;

bool g_singleGroup = false;

CRZCSegmentDiscoveryDatahandler::BuildBlock Build(const RZCBuildView& view, const uint8_t* setup)
{
    CRZCSegmentDiscoveryDatahandler::BuildBlock b;
    b.segmentId = RZCReadField<uint32_t>(view.buildSection + kSegmentId);
    b.elapsed = view.buildExtension != nullptr ? RZCReadField<uint64_t>(view.buildExtension) : 0;
    b.setup = CRZCSegmentDiscoveryDatahandler::ReadSetup(setup);
    return b;
}

CRZCSegmentDiscoveryDatahandler::ExecuteBlock Execute(const RZCExecuteView& view)
{
    CRZCSegmentDiscoveryDatahandler::ExecuteBlock e;
    e.segmentId = RZCReadField<uint32_t>(view.executeSection + kSegmentId);
    e.elapsed = view.executeExtension != nullptr ? RZCReadField<uint64_t>(view.executeExtension) : 0;
    return e;
}

// Elapsed time of the last execute block of the segment; 0 when none.
uint64_t ExecuteTime(const std::vector<CRZCSegmentDiscoveryDatahandler::ExecuteBlock>& blocks, uint32_t id)
{
    uint64_t t = 0;
    for (const auto& e : blocks)
        if (e.segmentId == id)
            t = e.elapsed;
    return t;
}

void Common(IDataSet& ds, const CRZCSegmentDiscoveryDatahandler::SetupFields& s, int32_t type)
{
    ds.SetParameter<int>(ParamKey("RadioSetupType"), type);
    ds.SetParameter<int>(ParamKey("Is Teardown"), s.isTearDown);
    ds.SetParameter<int>(ParamKey("Technology"), s.technology);
    ds.SetParameter<int>(ParamKey("Band"), s.band);
    ds.SetParameter<int>(ParamKey("Sub Band"), s.subBand);
    ds.SetParameter<int>(ParamKey("PRx Signal Path"), static_cast<int>(s.prxSignalPath));
    ds.SetParameter<int>(ParamKey("PRx RFM Device"), s.prxDevice);
    ds.SetParameter<int>(ParamKey("PRx Antenna Path"), s.prxAntennaPath);
}

// True when the band's path query gives at most one group. A band whose
// RF path tables are missing answers no: its failure goes to the error
// stream and the log goes on.
bool SingleGroupBand(const CRZCSegmentDiscoveryDatahandler::SetupFields& s)
{
    try {
        const CRZCRFCRepository view(s.technology, s.band, s.subBand);
        std::vector<RZCCalPathGroup> groups;
        view.QueryPaths(1, 0, 0, 0, {1, 2}, groups, {}, {}, 1);
        return groups.size() <= 1;
    } catch (const CApplicationException& e) {
        core_services::WriteErrorLine("Segment length discovery: " + e.GetMessageText());
        return false;
    }
}

} // namespace detail_CRZCSegmentDiscoveryDatahandler

CRZCSegmentDiscoveryDatahandler::SetupFields CRZCSegmentDiscoveryDatahandler::ReadSetup(const uint8_t* p)
{
    SetupFields s;
    if (p == nullptr)
        return s;
    s.version = p[0];
    s.type = p[1];
    s.technology = RZCReadField<uint16_t>(p + 2);
    s.isTearDown = p[4];
    s.band = RZCReadField<uint16_t>(p + 6);
    s.subBand = p[8];
    s.bandwidth = p[9];
    if (s.version == 0) {
        s.channel = RZCReadField<uint32_t>(p + 11);
        s.prxDevice = RZCReadField<uint16_t>(p + 43);
        s.prxSignalPath = RZCReadField<uint32_t>(p + 45);
        s.prxAntennaPath = RZCReadField<uint16_t>(p + 49);
    } else {
        s.bandwidthQualifier = p[5];
        s.frequencyKHz = RZCReadField<uint32_t>(p + 12);
        s.prxDevice = RZCReadField<uint16_t>(p + 77);
        s.prxSignalPath = RZCReadField<uint16_t>(p + 79);
        s.prxAntennaPath = RZCReadField<uint16_t>(p + 81);
    }
    return s;
}

bool CRZCSegmentDiscoveryDatahandler::ForwardSlot5(const RZCBuildView* view)
{
    namespace d = detail_CRZCSegmentDiscoveryDatahandler;
    bool mine = false;
    if (view != nullptr && view->buildSection != nullptr &&
        RZCReadField<uint16_t>(view->buildSection + d::kActivity) == d::kRadioSetupActivity &&
        view->buildSection[d::kRecordRadioSetup] == 0) {
        recordSetupBuilds.push_back(d::Build(*view, view->buildSection + d::kRecordRadioSetup));
        mine = true;
    }
    return RZCDatahandler::ForwardSlot5(view) || mine;
}

bool CRZCSegmentDiscoveryDatahandler::ForwardSlot3(const RZCExecuteView* view)
{
    namespace d = detail_CRZCSegmentDiscoveryDatahandler;
    if (view != nullptr && view->executeSection != nullptr &&
        RZCReadField<uint16_t>(view->executeSection + d::kActivity) == 1)
        recordSetupExecutes.push_back(d::Execute(*view));
    return RZCDatahandler::ForwardSlot3(view);
}

bool CRZCSegmentDiscoveryDatahandler::ForwardSlot4(const RZCBuildView* view)
{
    namespace d = detail_CRZCSegmentDiscoveryDatahandler;
    bool mine = false;
    if (view != nullptr && view->buildSection != nullptr && view->segment != nullptr &&
        view->segment->radioSetup &&
        RZCReadField<uint16_t>(view->buildSection + d::kActivity) == d::kRadioSetupActivity &&
        view->segment->radioSetup->bytes[0] == 1) {
        segmentSetupBuilds.push_back(d::Build(*view, view->segment->radioSetup->bytes.data()));
        mine = true;
    }
    return RZCDatahandler::ForwardSlot4(view) || mine;
}

bool CRZCSegmentDiscoveryDatahandler::HandleSeqExecute(const RZCExecuteView* view)
{
    namespace d = detail_CRZCSegmentDiscoveryDatahandler;
    if (view != nullptr && view->executeSection != nullptr &&
        RZCReadField<uint16_t>(view->executeSection + d::kActivity) == 1)
        segmentSetupExecutes.push_back(d::Execute(*view));
    return RZCDatahandler::HandleSeqExecute(view);
}

void CRZCSegmentDiscoveryDatahandler::HandleSweepResults(int32_t technology, std::pair<uint16_t, uint8_t> band)
{
    ForwardSlot1(technology, band.first, band.second);
}

bool CRZCSegmentDiscoveryDatahandler::SingleGroupSwitch()
{
    return detail_CRZCSegmentDiscoveryDatahandler::g_singleGroup;
}

void CRZCSegmentDiscoveryDatahandler::ClearSingleGroupSwitch()
{
    detail_CRZCSegmentDiscoveryDatahandler::g_singleGroup = false;
}

void CRZCSegmentDiscoveryDatahandler::LogDiscoveryResults(CDataSetCollectionList& resultLog,
                                                          ESCLookupMap<RZCTxSweepParams> lookupMap)
{
    namespace d = detail_CRZCSegmentDiscoveryDatahandler;
    RefPtr<CDataSetCollection> collection = RefPtr<CDataSetCollection>::MakeNew();
    collection->SetName(" RESULTS: Build Segment Length Discovery");
    std::map<int32_t, segmentLengthType> lengths;
    uint64_t tearDown = 0;
    int32_t technology = 0;

    for (const BuildBlock& b : recordSetupBuilds) {
        RefPtr<IDataSet> ds = RefPtr<IDataSet>::MakeNew();
        d::Common(*ds, b.setup, b.setup.type);
        ds->SetParameter<int>(ParamKey("Channel"), static_cast<int>(b.setup.channel));
        ds->SetParameter<int>(ParamKey("Bandwidth MHz"), b.setup.bandwidth);
        const uint64_t execute = d::ExecuteTime(recordSetupExecutes, b.segmentId);
        ds->SetResult<uint64_t>(ParamKey("Elapsed Build Time"), b.elapsed);
        ds->SetResult<uint64_t>(ParamKey("Elapsed Execute Time"), execute);
        collection->Add(ds);
        lengths[b.setup.type] = segmentLengthType{b.elapsed, execute};
        technology = b.setup.technology;
    }

    const RZCTxSweepParams* current = lookupMap.Current();
    const std::vector<uint16_t> none;
    const std::vector<uint16_t>& buildLimits = current ? current->segmentDiscovery.Build_Segment_Limit_List : none;
    const std::vector<uint16_t>& execLimits = current ? current->segmentDiscovery.Exec_Segment_Limit_List : none;
    size_t position = 0;
    for (const BuildBlock& b : segmentSetupBuilds) {
        const SetupFields& s = b.setup;
        int32_t type = s.type;
        if (s.technology == 10 && s.type == 1 && s.bandwidthQualifier > 5)
            type = 4;
        RefPtr<IDataSet> ds = RefPtr<IDataSet>::MakeNew();
        d::Common(*ds, s, s.isTearDown ? s.type : type);
        ds->SetParameter<int>(ParamKey("Frequency Khz"), static_cast<int>(s.frequencyKHz));
        if (s.isTearDown)
            ds->SetParameter<int>(ParamKey("Bandwidth MHz"), s.bandwidth);
        else
            ds->SetParameter<std::string>(ParamKey("Bandwidth MHz"),
                                          CBandHelper::LTEBandwidthIndexToString(
                                              type == 4 && s.bandwidthQualifier == 6 ? 7 : s.bandwidth));
        if (type == 2 && d::SingleGroupBand(s))
            d::g_singleGroup = true;

        const uint64_t execute = d::ExecuteTime(segmentSetupExecutes, b.segmentId);
        if (!buildLimits.empty()) {
            const size_t i = std::min(position, buildLimits.size() - 1);
            ds->SetResultWithUpperLimit<uint64_t, uint64_t>(ParamKey("Elapsed Build Time"), b.elapsed, buildLimits[i],
                                                            d::kLimitResultCode);
            if (i < execLimits.size())
                ds->SetResultWithUpperLimit<uint64_t, uint64_t>(ParamKey("Elapsed Execute Time"), execute,
                                                                execLimits[i], d::kLimitResultCode);
            else
                ds->SetResult<uint64_t>(ParamKey("Elapsed Execute Time"), execute);
        } else {
            ds->SetResult<uint64_t>(ParamKey("Elapsed Build Time"), b.elapsed);
            ds->SetResult<uint64_t>(ParamKey("Elapsed Execute Time"), execute);
        }
        ++position;
        collection->Add(ds);
        if (!s.isTearDown) {
            lengths[type] = segmentLengthType{b.elapsed, execute};
            auto type1 = lengths.find(1);
            if (d::g_singleGroup && type1 != lengths.end())
                lengths[2].buildLength = type1->second.buildLength;
        } else {
            tearDown = b.elapsed;
        }
        technology = s.technology;
    }

    // Earlier technologies' entries stay; this sweep's technology is
    // replaced.
    IGlobalRepository* repo = GetGlobalRepository();
    RadioSetupSegmentLengthMap setups;
    TearDownSegmentLengthMap tearDowns;
    if (repo->HasKey(kRadioSetupSegmentLengthEntry))
        try {
            repo->GetItem(kRadioSetupSegmentLengthEntry, setups);
        } catch (const CApplicationException&) {
            setups.clear();
        }
    if (repo->HasKey(kTearDownSegmentLengthEntry))
        try {
            repo->GetItem(kTearDownSegmentLengthEntry, tearDowns);
        } catch (const CApplicationException&) {
            tearDowns.clear();
        }
    setups[technology] = lengths;
    tearDowns[technology] = tearDown;
    repo->SetContainerItem(kRadioSetupSegmentLengthEntry, setups, 3);
    repo->SetContainerItem(kTearDownSegmentLengthEntry, tearDowns, 3);
    resultLog.Add(collection);

    // Each discovery sweep logs and stores its own blocks only.
    recordSetupBuilds.clear();
    recordSetupExecutes.clear();
    segmentSetupBuilds.clear();
    segmentSetupExecutes.clear();
}
