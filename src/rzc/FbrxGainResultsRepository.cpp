#include "rzc/FbrxGainResultsRepository.h"

#include <algorithm>
#include <atomic>
#include <string>

#include "base/CApplicationException.h"
#include "base/ServiceHooks.h"
#include "phonelib/band/CBandHelper.h"
#include "phonelib/ftm/RzcResultBlocks.h"
#include "rzc/RZCDatahandler.h"
#include "sweep/FbrxGainResults.h"

// The section the phone library lays out is the one read here.
static_assert(FbrxGainSection::kPathCount == RzcResultLayout::kFbrxPathCountAt &&
              FbrxGainSection::kPaths == RzcResultLayout::kFbrxPaths && FbrxGainSection::kPathSize == RzcResultLayout::kFbrxPath &&
              FbrxGainSection::kModeSize == RzcResultLayout::kFbrxMode && FbrxGainSection::kMaxModes == RzcResultLayout::kFbrxModes &&
              FbrxGainSection::kChannelSize == RzcResultLayout::kFbrxChannel &&
              FbrxGainSection::kMaxChannels == RzcResultLayout::kFbrxChannels &&
              FbrxGainSection::kStateSize == RzcResultLayout::kFbrxState && FbrxGainSection::kMaxStates == RzcResultLayout::kFbrxStates);

namespace detail_FbrxGainResultsRepository {

std::atomic<IGsmFbrxGainResultsMap*> g_gsmMap{nullptr};

[[noreturn]] void Throw(const std::string& text)
{
    throw CApplicationException("GENERAL_EXCEPTION", text);
}

bool ValidMode(uint8_t mode)
{
    return mode >= 1 && mode <= 7;
}

// A count read from the section, limited to the room its block has; a larger
// count is reported once and only the room is read.
size_t Clamp(size_t count, size_t room, const char* what)
{
    if (count <= room)
        return count;
    core_services::WriteErrorLine("FBRx gain results: " + std::string(what) + " count " + std::to_string(count) +
                                  " exceeds the room of " + std::to_string(room) + "; only " + std::to_string(room) +
                                  " are read");
    return room;
}

// Common-cal source matching: signal path, RFM device, antenna path and PLL
// id only, 0xFFFF of the query matching anything.
bool MatchesCommonCal(const ESCLookupKey& stored, const ESCLookupKey& query)
{
    if (query.SignalPath() != stored.SignalPath() && query.SignalPath() != 0x0000FFFFu)
        return false;
    for (size_t k = 2; k <= 4; ++k)
        if (query.field[k] != stored.field[k] && query.field[k] != 0xFFFF)
            return false;
    return true;
}

FbrxModeResults& FindOrAddMode(std::vector<FbrxModeResults>& modes, uint8_t mode)
{
    for (FbrxModeResults& m : modes)
        if (m.fbrxMode == mode)
            return m;
    modes.push_back(FbrxModeResults{mode, {}});
    return modes.back();
}

FbrxChannelResults& FindOrAddChannel(std::vector<FbrxChannelResults>& channels, uint32_t channel)
{
    for (FbrxChannelResults& c : channels)
        if (c.channel == channel)
            return c;
    channels.push_back(FbrxChannelResults{channel, {}});
    return channels.back();
}

FbrxGainStateResult& FindOrAddState(std::vector<FbrxGainStateResult>& states, uint16_t gainState)
{
    for (FbrxGainStateResult& s : states)
        if (s.gainState == gainState)
            return s;
    FbrxGainStateResult s;
    s.gainState = gainState;
    states.push_back(s);
    return states.back();
}

// lower + (upper - lower) x d / D with 64-bit products; the division
// truncates toward zero. d and D are the full kHz distances.
int64_t Lerp(int64_t lower, int64_t upper, int64_t d, int64_t D)
{
    return lower + ((upper - lower) * d) / D;
}

// Answers the sequence builders' narrow queries (the data-exchange push and
// the clearing of a path before it is calibrated again) from the repository.
class BuilderSource : public IFbrxGainResultsSource {
public:
    explicit BuilderSource(FbrxGainResultsRepository& repository) : repo(repository) {}
    ~BuilderSource() override { SetFbrxGainResultsSource(nullptr); }

    std::vector<FbrxGainPathResult> GetResults(int32_t technology, int32_t band, uint8_t subBand) override
    {
        std::vector<FbrxGainPathResult> out;
        for (const FbrxPathResults& p : repo.GetPathList(technology, band, subBand)) {
            FbrxGainPathResult r;
            r.signalPath = static_cast<int32_t>(p.key.SignalPath());
            r.rfmDevice = p.key.field[2];
            r.antennaPath = p.key.field[3];
            r.pllId = p.key.field[4];
            r.nvContainer = p.nvContainerId;
            r.extraPair = p.dcPresent != 0;
            for (const FbrxModeResults& m : p.modes) {
                FbrxGainGroup g;
                g.key = m.fbrxMode;
                for (const FbrxChannelResults& c : m.channels) {
                    FbrxGainChannelEntry e;
                    e.channel = static_cast<int32_t>(c.channel);
                    for (const FbrxGainStateResult& s : c.gainStates) {
                        FbrxGainMeasurement v;
                        v.status = s.verdict;
                        v.value2 = static_cast<uint8_t>(s.gainState);
                        v.value16 = s.lse;
                        v.value30 = s.ilpcg;
                        v.value32 = s.measuredFbrxGain;
                        v.gainDb = s.measuredTxPower;
                        v.value36 = s.digitalScale;
                        v.value37 = s.corrIndex;
                        v.value44 = static_cast<uint16_t>(s.dcI);
                        v.value46 = static_cast<uint16_t>(s.dcQ);
                        e.measurements.push_back(v);
                    }
                    g.channels.push_back(std::move(e));
                }
                r.groups.push_back(std::move(g));
            }
            out.push_back(std::move(r));
        }
        return out;
    }
    void RemoveResults(int32_t technology, int32_t band, uint8_t subBand, int32_t signalPath, uint16_t rfmDevice,
                       uint16_t antennaPath, uint16_t pllId) override
    {
        ESCLookupKey key = ESCLookupKey::ForPathKey(signalPath < 0 ? 0xFFFFu : static_cast<uint32_t>(signalPath),
                                                    rfmDevice, antennaPath, pllId, 0xFFFF);
        repo.ClearPathResults(technology, band, subBand, key);
    }

private:
    FbrxGainResultsRepository& repo;
};

} // namespace detail_FbrxGainResultsRepository

IGsmFbrxGainResultsMap* SetGsmFbrxGainResultsMap(IGsmFbrxGainResultsMap* map)
{
    return detail_FbrxGainResultsRepository::g_gsmMap.exchange(map);
}

FbrxGainResultsRepository& FbrxGainResultsRepository::GetInstance()
{
    static FbrxGainResultsRepository* const instance = [] {
        static FbrxGainResultsRepository repository;
        static detail_FbrxGainResultsRepository::BuilderSource source(repository);
        SetFbrxGainResultsSource(&source);
        return &repository;
    }();
    return *instance;
}

void FbrxGainResultsRepository::Reset()
{
    results.clear();
    pathKeys.clear();
}

std::vector<FbrxPathResults>& FbrxGainResultsRepository::GetPathList(int32_t technology, int32_t band, uint8_t subBand)
{
    if (technology == 2)
        if (IGsmFbrxGainResultsMap* gsm = detail_FbrxGainResultsRepository::g_gsmMap.load())
            if (std::vector<FbrxPathResults>* list = gsm->Find(band, subBand))
                return *list;
    return results[technology][BandKey(band, subBand)];
}

FbrxPathResults& FbrxGainResultsRepository::FindOrAddPath(std::vector<FbrxPathResults>& paths, const ESCLookupKey& query)
{
    for (FbrxPathResults& p : paths)
        if (p.key.Matches(query))
            return p;
    FbrxPathResults p;
    p.key = query;
    paths.push_back(p);
    return paths.back();
}

void FbrxGainResultsRepository::AddFBRxGainResults(int32_t technology, int32_t band, uint8_t subBand,
                                                   const uint8_t* section, size_t size)
{
    AddSection(technology, band, subBand, section, size, "FbrxGainResultsRepository::AddFBRxGainResults", 182);
}

void FbrxGainResultsRepository::AddFBRxGainResults_2(int32_t technology, int32_t band, uint8_t subBand,
                                                     const uint8_t* section, size_t size)
{
    AddSection(technology, band, subBand, section, size, "FbrxGainResultsRepository::AddFBRxGainResults_2", 373);
}

void FbrxGainResultsRepository::AddSection(int32_t technology, int32_t band, uint8_t subBand, const uint8_t* section,
                                           size_t size, const char* where, int32_t line)
{
    using namespace FbrxGainSection;
    using detail_FbrxGainResultsRepository::Clamp;
    if (section == nullptr || size <= kPathCount)
        return;
    std::vector<FbrxPathResults>& paths = GetPathList(technology, band, subBand);
    const size_t room = size < kPaths ? 0 : (size - kPaths) / kPathSize;
    const size_t pathCount = Clamp(section[kPathCount], room, "path block");
    for (size_t i = 0; i < pathCount; ++i) {
        const uint8_t* block = section + kPaths + kPathSize * i;
        ESCLookupKey key;
        key.SetSignalPath(RZCReadField<uint32_t>(block + kPathSignal));
        key.field[2] = RZCReadField<uint16_t>(block + kPathDevice);
        key.field[3] = RZCReadField<uint16_t>(block + kPathAntenna);
        pathKeys.push_back(key);
        FbrxPathResults& path = FindOrAddPath(paths, key);
        path.thermistorAdc = RZCReadField<uint16_t>(block + kPathTherm);
        path.nvContainerId = block[kPathNvContainer];
        path.dcPresent = block[kPathDcPresent];
        const size_t modeCount = Clamp(block[kPathModeCount], kMaxModes, "FBRx mode block");
        for (size_t m = 0; m < modeCount; ++m) {
            const uint8_t* modeBlock = block + kPathModes + kModeSize * m;
            const uint8_t mode = modeBlock[kModeFbrxMode];
            if (!detail_FbrxGainResultsRepository::ValidMode(mode))
                detail_FbrxGainResultsRepository::Throw(
                    " Invalid FBRx Mode: " + std::to_string(mode) + " returned by the phone." +
                    " Invalid mode is returned by phone if FBRx Gain measurement failed. Use phone diagnostic tools to "
                    "check if measurement is good or not." +
                    where + std::to_string(line));
            FbrxModeResults& modeRecord = detail_FbrxGainResultsRepository::FindOrAddMode(path.modes, mode);
            const size_t channelCount = Clamp(modeBlock[kModeChannelCount], kMaxChannels, "channel block");
            for (size_t c = 0; c < channelCount; ++c) {
                const uint8_t* channelBlock = modeBlock + kModeChannels + kChannelSize * c;
                FbrxChannelResults& channel = detail_FbrxGainResultsRepository::FindOrAddChannel(
                    modeRecord.channels, RZCReadField<uint32_t>(channelBlock + kChannelValue));
                const size_t stateCount = Clamp(channelBlock[kChannelStateCount], kMaxStates, "gain-state entry");
                for (size_t g = 0; g < stateCount; ++g) {
                    const uint8_t* e = channelBlock + kChannelStates + kStateSize * g;
                    FbrxGainStateResult& s = detail_FbrxGainResultsRepository::FindOrAddState(channel.gainStates, e[23]);
                    s.lse = RZCReadField<uint32_t>(e + 0);
                    s.expectedPathGain = RZCReadField<int32_t>(e + 4);
                    s.nominalTxPower = RZCReadField<int32_t>(e + 8);
                    s.ilpcgd = RZCReadField<uint16_t>(e + 12);
                    s.ilpcg = RZCReadField<uint16_t>(e + 14);
                    s.measuredFbrxGain = RZCReadField<uint16_t>(e + 16);
                    s.referenceTxPower = RZCReadField<int16_t>(e + 18);
                    s.digitalScale = e[20];
                    s.corrIndex = e[21];
                    s.fbrxMode = mode;
                    if (path.dcPresent != 0) {
                        s.dcI = RZCReadField<int16_t>(e + 24);
                        s.dcQ = RZCReadField<int16_t>(e + 26);
                    }
                }
            }
        }
    }
}

bool FbrxGainResultsRepository::AddCommonCalFBRxGainResults(const uint8_t* commonCal)
{
    using detail_FbrxGainResultsRepository::Throw;
    if (commonCal == nullptr)
        return false;
    const int32_t targetTech = RZCReadField<uint16_t>(commonCal + 11);
    const int32_t targetBand = RZCReadField<uint16_t>(commonCal + 13);
    const uint8_t targetSubBand = commonCal[15];
    ESCLookupKey query;
    query.field[2] = RZCReadField<uint16_t>(commonCal + 16);
    query.SetSignalPath(RZCReadField<uint32_t>(commonCal + 18));
    query.field[3] = RZCReadField<uint16_t>(commonCal + 22);
    query.field[4] = RZCReadField<uint16_t>(commonCal + 24);
    const uint32_t targetFrequency = RZCReadField<uint32_t>(commonCal + 26);
    const uint8_t interpolate = commonCal[30];
    const int32_t sourceTech = RZCReadField<uint16_t>(commonCal + 31);
    const int32_t sourceBand = RZCReadField<uint16_t>(commonCal + 33);
    const uint8_t sourceSubBand = commonCal[35];

    const std::string techName = CBandHelper::TechnologyToString(sourceTech);
    // Copied: the target list may live in the same map as the source list.
    const std::vector<FbrxPathResults> sources = GetPathList(sourceTech, sourceBand, sourceSubBand);
    if (sources.empty())
        Throw("FRBx Common Cal Error: FBRx Gain Cal data does not exist for common cal tech/band shown below: \n  Tech: " +
              techName + "\n  Band: " + std::to_string(sourceBand) +
              "\nEnsure the above tech/band is calibrated first for common cal to pass.\n"
              "FbrxGainResultsRepository::AddCommonCalFBRxGainResults215");

    bool processed = false;
    for (const FbrxPathResults& source : sources) {
        if (!detail_FbrxGainResultsRepository::MatchesCommonCal(source.key, query))
            continue;
        FbrxPathResults& target = FindOrAddPath(GetPathList(targetTech, targetBand, targetSubBand), query);
        target.key = query;
        target.commonCal = 1;
        target.sourceTechnology = sourceTech;
        target.sourceBand = sourceBand;
        target.sourceSubBand = sourceSubBand;
        target.sourceKey = source.key;
        target.interpolated = interpolate;
        pathKeys.push_back(query);
        target.thermistorAdc = source.thermistorAdc;
        target.nvContainerId = source.nvContainerId;
        target.dcPresent = source.dcPresent;
        for (const FbrxModeResults& mode : source.modes) {
            if (!detail_FbrxGainResultsRepository::ValidMode(mode.fbrxMode))
                Throw("FRBx Common Cal Error: Invalid fbrx mode was returned. "
                      "FbrxGainResultsRepository::AddCommonCalFBRxGainResults286");
            FbrxModeResults& targetMode = detail_FbrxGainResultsRepository::FindOrAddMode(target.modes, mode.fbrxMode);
            if (interpolate == 1) {
                FbrxChannelResults& channel =
                    detail_FbrxGainResultsRepository::FindOrAddChannel(targetMode.channels, targetFrequency);
                channel = InterpolateFbrxChannelResults(mode.channels, targetFrequency, source.dcPresent);
            } else if (targetMode.channels.empty()) {
                targetMode.channels = mode.channels;
            }
            processed = true;
        }
    }
    if (!processed)
        Throw("FRBx Common Cal Error: FBRx Gain Cal data does not exist for common cal tech/band/path shown below: \n  "
              "Tech: " +
              techName + "\n  Band: " + std::to_string(sourceBand) + "\n  RFM Device: " + std::to_string(query.field[2]) +
              "\n  Pll Id: " + std::to_string(query.field[4]) + "\n  Sig Path: " + std::to_string(query.SignalPath()) +
              "\n  Ant Path: " + std::to_string(query.field[3]) +
              "\nEnsure the above tech/band is calibrated first for common cal to pass.\n"
              "FbrxGainResultsRepository::AddCommonCalFBRxGainResults304");
    return false;
}

FbrxChannelResults FbrxGainResultsRepository::InterpolateFbrxChannelResults(
    const std::vector<FbrxChannelResults>& channels, uint32_t frequency, uint8_t dcPresent)
{
    using detail_FbrxGainResultsRepository::Lerp;
    if (channels.empty())
        detail_FbrxGainResultsRepository::Throw(
            "FBRx Common Cal Error: No FBRx Gain Cal data for chanFreqResults. Ensure the common cal tech/band is "
            "calibrated first.FbrxGainResultsRepository::InterpolateFbrxChannelResults880");
    const auto zeroLse = [](FbrxChannelResults c) {
        for (FbrxGainStateResult& s : c.gainStates)
            s.lse = 0;
        return c;
    };
    const std::string outside =
        "FBRx Common Cal Warning: The requested cal frequency was outside the range of the common cal frequencies.\n"
        "The requested cal frequency (" +
        std::to_string(frequency);
    const FbrxChannelResults& first = channels.front();
    const FbrxChannelResults& last = channels.back();
    if (frequency <= first.channel) {
        if (frequency < first.channel)
            core_services::WriteErrorLine(outside + "Khz) is below the the lowest calibrated frequency (" +
                                          std::to_string(first.channel) +
                                          "Khz) of the common cal tech/band.\n"
                                          "Will continue by using the lowest common cal frequency's calibration."
                                          "FbrxGainResultsRepository::InterpolateFbrxChannelResults897");
        return zeroLse(first);
    }
    if (frequency >= last.channel) {
        if (frequency > last.channel)
            core_services::WriteErrorLine(outside + "Khz) is above the the highest calibrated frequency (" +
                                          std::to_string(last.channel) +
                                          "Khz) of the common cal tech/band.\n"
                                          "Will continue by using the highest common cal frequency's calibration.\n"
                                          "FbrxGainResultsRepository::InterpolateFbrxChannelResults915");
        return zeroLse(last);
    }
    size_t lowerAt = 0;
    for (size_t i = 0; i < channels.size(); ++i)
        if (channels[i].channel <= frequency)
            lowerAt = i;
    size_t upperAt = 0;
    for (size_t i = 0; i < channels.size(); ++i)
        if (channels[i].channel > frequency) {
            upperAt = i;
            break;
        }
    const FbrxChannelResults& lower = channels[lowerAt];
    const FbrxChannelResults& upper = channels[upperAt];
    if (lower.gainStates.size() != upper.gainStates.size())
        detail_FbrxGainResultsRepository::Throw("FBRx Common Cal Error: Number of gain states are not equal.\n"
                                                "FbrxGainResultsRepository::InterpolateFbrxChannelResults951");
    // Full kHz distances (the channels are taken as ascending, so upper is
    // above the target and the target is not below lower).
    const int64_t d = int64_t(frequency) - int64_t(lower.channel);
    const int64_t D = int64_t(upper.channel) - int64_t(lower.channel);
    FbrxChannelResults out;
    out.channel = frequency;
    if (D <= 0)  // channels not ascending: the lower neighbour's values
        return zeroLse(lower);
    for (size_t j = 0; j < lower.gainStates.size(); ++j) {
        const FbrxGainStateResult& lo = lower.gainStates[j];
        const FbrxGainStateResult& up = upper.gainStates[j];
        FbrxGainStateResult& r = detail_FbrxGainResultsRepository::FindOrAddState(out.gainStates, lo.gainState);
        r.fbrxMode = lo.fbrxMode;
        r.expectedPathGain = int32_t(Lerp(lo.expectedPathGain, up.expectedPathGain, d, D));
        r.nominalTxPower = int32_t(Lerp(lo.nominalTxPower, up.nominalTxPower, d, D));
        r.ilpcgd = uint16_t(Lerp(lo.ilpcgd, up.ilpcgd, d, D));
        r.ilpcg = uint16_t(Lerp(lo.ilpcg, up.ilpcg, d, D));
        r.measuredFbrxGain = uint16_t(Lerp(lo.measuredFbrxGain, up.measuredFbrxGain, d, D));
        r.referenceTxPower = int16_t(Lerp(lo.referenceTxPower, up.referenceTxPower, d, D));
        r.digitalScale = uint8_t(Lerp(lo.digitalScale, up.digitalScale, d, D));
        r.corrIndex = uint8_t(Lerp(lo.corrIndex, up.corrIndex, d, D));
        r.measuredTxPower = lo.measuredTxPower + (up.measuredTxPower - lo.measuredTxPower) * double(d) / double(D);
        r.lse = 0;
        if (dcPresent != 0) {
            r.dcI = int16_t(Lerp(lo.dcI, up.dcI, d, D));
            r.dcQ = int16_t(Lerp(lo.dcQ, up.dcQ, d, D));
        }
    }
    return out;
}

void FbrxGainResultsRepository::SetMeasuredTxPower(int32_t technology, int32_t band, uint8_t subBand,
                                                   const ESCLookupKey& key, uint32_t channel, uint16_t gainState,
                                                   double power)
{
    FbrxPathResults& path = FindOrAddPath(GetPathList(technology, band, subBand), key);
    FbrxModeResults& mode = detail_FbrxGainResultsRepository::FindOrAddMode(path.modes, 3);
    FbrxChannelResults& ch = detail_FbrxGainResultsRepository::FindOrAddChannel(mode.channels, channel);
    detail_FbrxGainResultsRepository::FindOrAddState(ch.gainStates, gainState).measuredTxPower = power;
}

void FbrxGainResultsRepository::ClearPathResults(int32_t technology, int32_t band, uint8_t subBand,
                                                 const ESCLookupKey& key)
{
    std::vector<FbrxPathResults>& paths = GetPathList(technology, band, subBand);
    const auto it = std::find_if(paths.begin(), paths.end(), [&](const FbrxPathResults& p) { return p.key.Matches(key); });
    if (it != paths.end())
        paths.erase(it);
    pathKeys.clear();
}
