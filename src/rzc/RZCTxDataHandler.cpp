#include "rzc/RZCTxDataHandler.h"

#include <algorithm>
#include <set>

#include "base/CApplicationException.h"
#include "base/CDataSetCollection.h"
#include "base/IDataSet.h"
#include "base/ServiceHooks.h"
#include "phonelib/ftm/RfCalResults.h"
#include "platform/WinFormat.h"
#include "rzc/RZCTxDataHandlerImpl.h"

namespace detail_RZCTxDataHandler {

// Kinds of the groups of a PA-state block.
enum class GroupKind { FullBias, Apt, FixedRgi };
// Bandwidth columns: 0 keeps the previous group's bandwidth, -1 is 20 MHz
// (100 MHz when the path's bandwidth code is 10).
struct GroupInfo {
    GroupKind kind;
    int32_t nr;          // NR5G SUB6
    int32_t nrPerBw;     // NR5G SUB6, per-bandwidth index
    int32_t other;       // every other technology
};
constexpr GroupInfo kGroups[TxResultBody::kGroups] = {
    {GroupKind::Apt, 0, 0, 0},           {GroupKind::Apt, -1, -1, 10},          {GroupKind::Apt, 0, 0, 0},
    {GroupKind::FullBias, -1, -1, 10},   {GroupKind::FullBias, 40, 40, 40},     {GroupKind::Apt, 40, 40, 40},
    {GroupKind::FullBias, 60, 60, 60},   {GroupKind::Apt, 60, 60, 60},          {GroupKind::FullBias, 10, 10, 0},
    {GroupKind::Apt, 10, 10, 0},         {GroupKind::FullBias, 50, 50, 0},      {GroupKind::Apt, 50, 50, 0},
    {GroupKind::FullBias, 80, 80, 0},    {GroupKind::Apt, 80, 80, 0},           {GroupKind::FullBias, 100, 100, 0},
    {GroupKind::Apt, 100, 100, 0},       {GroupKind::FullBias, 30, 30, 0},      {GroupKind::Apt, 30, 30, 0},
    {GroupKind::FullBias, 70, 0, 0},     {GroupKind::Apt, 70, 0, 0},            {GroupKind::FixedRgi, -1, -1, 10},
    {GroupKind::FixedRgi, 10, 10, 0},    {GroupKind::FixedRgi, 30, 30, 0},      {GroupKind::FixedRgi, 40, 40, 40},
    {GroupKind::FixedRgi, 50, 50, 0},    {GroupKind::FixedRgi, 60, 60, 60},     {GroupKind::FixedRgi, 80, 80, 0},
    {GroupKind::FixedRgi, 100, 100, 0},  {GroupKind::FixedRgi, 70, 0, 0},
};

int32_t GroupBandwidth(size_t group, int32_t technology, uint8_t bandwidthCode, int32_t previous, bool perBandwidth)
{
    const GroupInfo& g = kGroups[group];
    int32_t bw = technology == 18 ? (perBandwidth ? g.nrPerBw : g.nr) : g.other;
    if (bw == -1)
        bw = bandwidthCode == 10 ? 100 : 20;
    return bw == 0 ? previous : bw;
}

// PA states of a PA_State_List text; those beyond the eight blocks are
// dropped with an error line.
std::vector<uint8_t> PaStates(const std::string& text)
{
    std::vector<uint8_t> chars;
    ParseCharList(text, chars, true);
    std::vector<uint8_t> states;
    for (uint8_t c : chars) {
        const int pa = int(c) - '0';
        if (pa < 0 || pa >= int(TxResultBody::kPaStates)) {
            core_services::WriteErrorLine(platform::WinFormat(
                "Tx Linearizer Sweep: PA state '%c' of PA_State_List has no result block; skipped", char(c)));
            continue;
        }
        states.push_back(uint8_t(pa));
    }
    return states;
}

// Number of channels of the path settings (the channel list, else the
// distinct frequencies), at most the 16 a section holds.
size_t ChannelCount(const RZCTxSweepParams& entry)
{
    size_t n = entry.common.Channel_List.size();
    if (n == 0) {
        const std::vector<int32_t>& f =
            entry.common.Frequency_List.empty() ? entry.common.Frequency_List2 : entry.common.Frequency_List;
        n = std::set<int32_t>(f.begin(), f.end()).size();
    }
    if (n > TxResultBody::kChannels) {
        core_services::WriteErrorLine(platform::WinFormat(
            "Tx Linearizer Sweep: %u channels in the path settings; results hold 16, the rest are skipped", unsigned(n)));
        n = TxResultBody::kChannels;
    }
    return n;
}

size_t SectionsInUse(const TxResultBody& body)
{
    const size_t n = body.SectionCount();
    return n > TxResultBody::kSections ? TxResultBody::kSections : n;
}

const std::vector<XptStateParams>& ModeRows(const RZCXptCalParams& xpt, uint16_t mode)
{
    return (mode & 0xFF) == 1 ? xpt.EPT_Params : xpt.ET_Params;
}

uint32_t Read32(const uint8_t* p)
{
    return RZCReadField<uint32_t>(p);
}

} // namespace detail_RZCTxDataHandler

RZCTxDataHandler::RZCTxDataHandler() : impl_(std::make_unique<RZCTxDataHandlerImpl>()) {}

RZCTxDataHandler::~RZCTxDataHandler() = default;

bool RZCTxDataHandler::Collect(const RfCalResults* result)
{
    using namespace detail_RZCTxDataHandler;
    if (result == nullptr || result->txResultRecord.size() < 8)
        return false;
    const std::vector<uint8_t>& raw = result->txResultRecord;
    const uint32_t flags = Read32(raw.data());
    if ((flags & 0x1u) == 0 && (flags & 0x2000u) == 0)
        return false;
    if (raw.size() < TxResultBody::kRecordSize) {
        core_services::WriteErrorLine(platform::WinFormat(
            "RZCTxDataHandler: Tx result record of %u bytes is shorter than %u bytes; ignored", unsigned(raw.size()),
            unsigned(TxResultBody::kRecordSize)));
        return false;
    }
    impl_->m_resultBodies.emplace_back(raw.data() + TxResultBody::kRecordHeaderSize);
    if ((Read32(raw.data() + 4) & 0x1u) == 0)
        impl_->m_resultBodies.back().SetNvId(1);
    const uint8_t* blocks = raw.data() + TxResultBody::kRecordHeaderSize + TxResultBody::kBodySize;
    for (size_t i = 0; i < TxResultBody::kXptRecords; ++i) {
        const uint8_t* block = blocks + i * TxResultBody::kXptRecordSize;
        if (block[0] == 0)
            continue;
        TxXptRecord copy;
        std::copy(block, block + copy.size(), copy.begin());
        impl_->m_pathBlocks.push_back(copy);
        // The stage-1 DPD data its entries refer to (absent when a reference
        // does not designate data of the stated length).
        std::vector<std::vector<uint8_t>> dpd;
        const size_t entries = std::min<size_t>(block[kXptDpdCount], kXptDpdEntries);
        for (size_t e = 0; e < entries; ++e) {
            const uint8_t* d = block + kXptDpdEntriesAt + 9 * e;
            const uint32_t ref = Read32(d);
            const uint16_t length = RZCReadField<uint16_t>(d + 4);
            if (ref != 0 && ref <= result->txDpdData.size() && result->txDpdData[ref - 1].size() == length)
                dpd.push_back(result->txDpdData[ref - 1]);
            else
                dpd.emplace_back();
        }
        impl_->m_dpdData[impl_->m_pathBlocks.back().data()] = std::move(dpd);
    }
    return false;
}

bool RZCTxDataHandler::ForwardSlot6(RfCalResults* const* result)
{
    if (result != nullptr && *result != nullptr)
        Collect(*result);
    return RZCDatahandler::ForwardSlot6(result);
}

bool RZCTxDataHandler::ForwardSlot7(RfCalResults* const* result)
{
    Collect(result != nullptr ? *result : nullptr);
    return RZCDatahandler::ForwardSlot7(result);
}

void RZCTxDataHandler::ProcessSweepResults(CDataSetCollectionList& list, int32_t runInfoId, int32_t technology,
                                           ESCLookupMap<RZCTxSweepParams>& lookupMap,
                                           const ESCSweepParams& sweepParams)
{
    RZCTxDataHandlerImpl& impl = *impl_;
    if (impl.m_resultBodies.empty())
        return;
    impl.m_technology = technology;
    bool anyXpt = false;
    bool calibrationNote = false;
    for (const auto& entry : lookupMap.Entries()) {
        anyXpt = anyXpt || entry.second.txOptions.Enable_Tx_XPT != 0;
        calibrationNote = calibrationNote || entry.second.txOptions.Enable_Tx_XPT_Calibration != 0;
    }
    std::vector<std::string> errors;

    ESCSweepParams working = sweepParams;
    const bool multiBandwidth = working.sweepType == 2001 && !working.subBandBandwidthMaps.empty();
    if (multiBandwidth) {
        calibrationNote = false;
        for (const TxResultBody& body : impl.m_resultBodies) {
            const ESCLookupKey key = TxSectionKey(body, 0, body.PllId(0));
            // The sweep's own map keeps the path current: its channel list
            // tells the linearizer log whether the sweep is given by channels.
            lookupMap.FindMatching(key);
            uint32_t channel = 0;
            for (size_t g = 0; g < TxResultBody::kGroups; ++g)
                if (const uint8_t* e = body.Entry(0, 0, g, 0)) {
                    channel = TxEntryChannel(e);
                    break;
                }
            const auto mappedIt = working.channelSubBand.find(channel);
            const uint32_t mapped = mappedIt != working.channelSubBand.end() ? mappedIt->second : 0;
            const auto table = working.subBandBandwidthMaps.find(mapped & 0xFFFF);
            if (table == working.subBandBandwidthMaps.end())
                continue;
            for (auto& [bandwidth, map] : table->second) {
                map.FindMatching(key);
                const RZCTxSweepParams* entry = map.Current();
                if (entry == nullptr)
                    continue;  // no path settings: nothing says how to read the body
                if (bandwidth == 0) {
                    calibrationNote = entry->txOptions.Enable_Tx_XPT_Calibration != 0;
                    impl.IndexPathBlocks(*entry);
                    impl.IndexLinearizerResults(int32_t(mapped), *entry, body);
                    impl.IndexEntryResults(*entry, body);
                } else {
                    impl.IndexLinearizerResultsForBandwidth(int32_t(mapped), *entry, body, int32_t(bandwidth), key);
                }
            }
        }
    } else {
        for (const TxResultBody& body : impl.m_resultBodies) {
            const ESCLookupKey key = TxSectionKey(body, 0, body.PllId(0));
            lookupMap.FindMatching(key);
            const RZCTxSweepParams* entry = lookupMap.Current();
            if (entry == nullptr)
                continue;  // no path settings: nothing says how to read the body
            impl.IndexPathBlocks(*entry);
            impl.IndexLinearizerResults(lookupMap.subBand, *entry, body);
            impl.IndexEntryResults(*entry, body);
        }
    }

    if (working.sweepType != 2001)
        impl.LogTxNvId(list, runInfoId, impl.m_resultBodies, errors);
    impl.LogThermistorAdc(list, runInfoId, impl.m_resultBodies);
    TxPathStatusMap pathStatus = impl.LogPathInfo(list, runInfoId, impl.m_resultBodies, errors);

    for (auto& [subBand, byKey] : impl.m_subBandIndex) {
        const int32_t subBandId = impl.LogAptSubBandInfo(list, runInfoId, subBand);
        (void)subBandId;
        for (auto& [key, byNdr] : byKey) {
            for (auto& ndrEntry : byNdr) {
                const uint16_t ndr = ndrEntry.first;
                // The path's own status entry (its PLL ID may sit in field 4).
                TxPathStatus status;
                for (const auto& [statusKey, value] : pathStatus)
                    if (statusKey.SignalPath() == key.SignalPath() && statusKey.field[2] == key.field[2] &&
                        statusKey.field[3] == key.field[3]) {
                        status = value;
                        break;
                    }
                const int32_t recordId = impl.LogPathInfoRecord(list, key, ndr, status, runInfoId);
                for (int32_t kind : {3, 2, 1}) {
                    if (multiBandwidth)
                        impl.LogAptData(list, runInfoId, pathStatus, working.referencePowers, working, lookupMap, kind,
                                        impl.m_subBandIndex, subBand, key, ndr, recordId, errors, calibrationNote);
                    else
                        impl.LogAptData(list, runInfoId, pathStatus, working.referencePowers, lookupMap, kind,
                                        impl.m_subBandIndex, subBand, key, ndr, recordId, errors, calibrationNote);
                }
            }
        }
    }
    if (anyXpt && !calibrationNote)
        impl.LogXptLinearizerResults(list, runInfoId, pathStatus, sweepParams.referencePowers, lookupMap, errors);
    impl.LogFrequencyCompensation(list, runInfoId, pathStatus, impl.m_resultBodies);
    impl.Reset();

    if (errors.empty())
        return;
    RefPtr<CDataSetCollection> first = list.First();
    RefPtr<IDataSet> runInfo = first ? first->First() : RefPtr<IDataSet>();
    if (!runInfo)
        return;
    for (const std::string& text : errors)
        runInfo->AddException(CApplicationException("GENERAL_EXCEPTION", text, std::string(), -1, std::string()));
}

void RZCTxDataHandler::RZCTxDataHandlerImpl::Reset()
{
    m_pathIndex.clear();
    m_keyIndex.clear();
    m_subBandIndex.clear();
    m_resultBodies.clear();
    m_pathBlocks.clear();
    m_dpdData.clear();
    m_aptBiasTable.clear();
}

void RZCTxDataHandler::RZCTxDataHandlerImpl::IndexPathBlocks(const RZCTxSweepParams& entry)
{
    using namespace detail_RZCTxDataHandler;
    if (!entry.txOptions.Enable_Tx_XPT && !entry.txOptions.Enable_Tx_XPT_Calibration)
        return;
    m_txConfig = entry.xptCal;
    auto next = m_pathBlocks.begin();
    for (const TxResultBody& body : m_resultBodies) {
        for (size_t s = 0; s < TxResultBody::kSections; ++s) {
            if (body.IsEmptySection(s))
                continue;
            const ESCLookupKey key = TxSectionKey(body, s, 0xFFFF);
            if (m_pathIndex.count(key) != 0)
                continue;
            auto& byBw = m_pathIndex[key];
            for (const std::vector<int32_t>& bwItem : entry.common.Tx_Rx_BW_Type) {
                const uint32_t bw = !bwItem.empty() && bwItem[0] == 3 ? 10 : 40;
                for (size_t c = 0; c < entry.common.Channel_List.size(); ++c)
                    for (uint16_t mode : entry.xptCal.XPT_Mode_List) {
                        if ((mode & 0xFF) == 1 && bw == 40 && !entry.xptCal.Ept_40M_Enable)
                            continue;
                        for (const XptStateParams& row : ModeRows(entry.xptCal, mode)) {
                            if (next == m_pathBlocks.end())
                                return;
                            byBw[bw][int32_t(c)][mode][row.PA_State].xptRecord = next->data();
                            ++next;
                        }
                    }
            }
        }
    }
}

void RZCTxDataHandler::RZCTxDataHandlerImpl::IndexEntryResults(const RZCTxSweepParams& entry, const TxResultBody& body)
{
    using namespace detail_RZCTxDataHandler;
    if (!entry.txOptions.Enable_Tx_XPT && !entry.txOptions.Enable_Tx_XPT_Calibration)
        return;
    const size_t channels = std::min<size_t>(entry.common.Channel_List.size(), TxResultBody::kChannels);
    for (size_t s = 0; s < SectionsInUse(body); ++s) {
        if (body.IsEmptySection(s))
            continue;
        const ESCLookupKey key = TxSectionKey(body, s, 0xFFFF);
        for (size_t g = 0; g < TxResultBody::kGroups; ++g) {
            const uint32_t bw = (g == 4 || g == 5) ? 40 : (g == 6 || g == 7) ? 60 : 10;
            for (size_t c = 0; c < channels; ++c)
                for (uint16_t mode : entry.xptCal.XPT_Mode_List)
                    for (const XptStateParams& row : ModeRows(entry.xptCal, mode)) {
                        const uint8_t* e = body.Entry(s, row.PA_State, g, c);
                        if (e == nullptr)
                            continue;
                        TxXptLeaf& leaf = m_pathIndex[key][bw][int32_t(c)][mode][row.PA_State];
                        if (g == 3 || g == 4 || g == 6) {
                            leaf.fullBiasFirst = e + TxResultBody::kFirstPartOffset;
                        } else {
                            leaf.aptFirst = e + TxResultBody::kFirstPartOffset;
                            leaf.aptSecond = e + TxResultBody::kSecondPartOffset;
                        }
                        const uint8_t m = uint8_t(mode & 0xFF);
                        leaf.status = (m == 1 || m == 2) ? body.Section(0)[TxResultBody::kSecXptStatus + m] : 0;
                        leaf.channel = TxEntryChannel(e);
                    }
        }
    }
}

void RZCTxDataHandler::RZCTxDataHandlerImpl::IndexLinearizerResults(int32_t subBand, const RZCTxSweepParams& entry,
                                                                     const TxResultBody& body)
{
    IndexLinearizers(subBand, entry, body, false, 0, nullptr);
}

void RZCTxDataHandler::RZCTxDataHandlerImpl::IndexLinearizerResultsForBandwidth(int32_t subBand,
                                                                                const RZCTxSweepParams& entry,
                                                                                const TxResultBody& body,
                                                                                int32_t bandwidth,
                                                                                const ESCLookupKey& key)
{
    IndexLinearizers(subBand, entry, body, true, bandwidth, &key);
}

void RZCTxDataHandler::RZCTxDataHandlerImpl::IndexLinearizers(int32_t subBand, const RZCTxSweepParams& entry,
                                                              const TxResultBody& body, bool perBandwidth,
                                                              int32_t onlyBandwidth, const ESCLookupKey* onlyKey)
{
    using namespace detail_RZCTxDataHandler;
    const RZCTxCommonOptions& o = entry.txOptions;
    if (!o.Enable_Full_Bias_Linearizers && !o.Enable_APT_Linearizers && !o.Enable_AAPT_Linearizers)
        return;
    const std::vector<uint8_t> paStates = PaStates(entry.txLin.PA_State_List);
    const size_t channels = ChannelCount(entry);
    for (size_t s = 0; s < SectionsInUse(body); ++s) {
        if (body.IsEmptySection(s))
            continue;
        if (onlyKey != nullptr && body.SignalPath(s) != onlyKey->SignalPath())
            continue;
        const ESCLookupKey key = TxSectionKey(body, s, 0xFFFF);
        const uint16_t ndr = body.NdrState(s);
        int32_t bw = 10;
        for (size_t g = 0; g < TxResultBody::kGroups; ++g) {
            bw = GroupBandwidth(g, m_technology, entry.common.bandwidthType, bw, perBandwidth);
            if (perBandwidth && bw != onlyBandwidth)
                continue;
            const GroupKind kind = kGroups[g].kind;
            for (size_t c = 0; c < channels; ++c)
                for (uint8_t pa : paStates) {
                    const uint8_t* e = body.Entry(s, pa, g, c);
                    if (e == nullptr)
                        continue;
                    const uint8_t* first = e + TxResultBody::kFirstPartOffset;
                    const uint32_t channel = TxEntryChannel(e);
                    TxLinLeaf& k = m_keyIndex[key][ndr][bw][int32_t(c)][0][pa];
                    if (kind == GroupKind::FullBias)
                        k.fullBias = first;
                    else if (kind == GroupKind::Apt)
                        k.apt = first;
                    k.channel = channel;
                    TxLinLeaf& l = m_subBandIndex[subBand][key][ndr][bw][int32_t(c)][0][pa][int32_t(channel)];
                    if (kind == GroupKind::FullBias)
                        l.fullBias = first;
                    else if (kind == GroupKind::Apt)
                        l.apt = first;
                    else
                        l.fixedRgi = first;
                    l.channel = channel;
                }
        }
    }
}

double RZCTxDataHandler::RZCTxDataHandlerImpl::LookupAptBiasValue(uint32_t channel, uint8_t paState, uint16_t rgi) const
{
    const auto it = m_aptBiasTable.find({channel, paState});
    if (it == m_aptBiasTable.end())
        return -999.0;
    for (const auto& [r, power] : it->second)
        if (r == rgi)
            return power;
    return -999.0;
}

ESCLookupKey TxSectionKey(const TxResultBody& body, size_t section, uint16_t pllField)
{
    ESCLookupKey key;
    key.SetSignalPath(body.SignalPath(section));
    key.field[2] = body.Device(section);
    key.field[3] = body.Antenna(section);
    key.field[4] = pllField;
    key.field[5] = 0xFFFF;
    key.field[6] = 0xFFFF;
    return key;
}

std::string GetDpdTypeName(uint32_t type, int32_t shortForm)
{
    if (shortForm != 0 && shortForm != 1)
        return " ";
    switch (type) {
    case 2: return shortForm ? "EPT" : "EPT_DPD";
    case 3: return shortForm ? "ET" : "ET_DPD";
    case 4: return shortForm ? "EPT" : "EPT_VOLTERRA";
    case 5: return shortForm ? "ET" : "ET_VOLTERRA";
    default: return " ";
    }
}

void ParseCharList(const std::string& text, std::vector<uint8_t>& list, bool clearFirst)
{
    if (clearFirst)
        list.clear();
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = text.find(',', start);
        const size_t stop = end == std::string::npos ? text.size() : end;
        if (stop > start)
            list.push_back(uint8_t(text[start]));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
}
