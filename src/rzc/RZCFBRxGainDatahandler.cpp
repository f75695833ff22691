#include "rzc/RZCFBRxGainDatahandler.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "base/CApplicationException.h"
#include "base/ServiceHooks.h"
#include "keys/rfpath/HierarchicalRFConfigRepository.h"
#include "phonelib/band/CBandHelper.h"
#include "phonelib/ftm/CalSeqSegment.h"
#include "phonelib/ftm/RfCalResults.h"
#include "phonelib/ftm/SequencePayloads.h"
#include "repository/pathloss/CCalibrationManagerFactory.h"
#include "repository/pathloss/ICalibrationManager.h"
#include "rzc/FbrxGainResultsRepository.h"
#include "sweep/RFConfigQuickAccess.h"
#include "sweep/Sweep.h"

namespace detail_RZCFBRxGainDatahandler {

constexpr uint16_t kFbrxGainActivity = 9;
constexpr size_t kRecordBuildPayload = 12821;  // in the record's build section
constexpr size_t kRecordOverrideIndex = 14;    // in the record's execute section
constexpr size_t kLogGainEvenInRgiMode = 0, kSkip = 1, kOverrideCount = 2, kGainStates = 4, kRgiMode = 2704;
constexpr uint32_t kFbrxResultsPresent = 1u << 2;

// Radio-setup payload: version, technology, entry count, entries.
constexpr size_t kSetupVersion = 0, kSetupTechnology = 2, kSetupCount = 5, kSetupEntries = 6;
constexpr size_t kEntrySize = 163, kEntrySizeV1 = 202;

[[noreturn]] void Throw(const std::string& text, const char* source, int32_t line)
{
    throw CApplicationException("GENERAL_EXCEPTION", text, source, line);
}

int32_t SetupTechnology(const uint8_t* setup)
{
    return RZCReadField<uint16_t>(setup + kSetupTechnology);
}

// The first entry of the payload whose byte at `freeByte` is 0; null when
// none (entries beyond the payload are not read).
const uint8_t* FindEntry(const uint8_t* setup, size_t entrySize, size_t freeByte)
{
    if (setup == nullptr)
        return nullptr;
    const size_t room = (kRZCRadioSetupSize - kSetupEntries) / entrySize;
    const size_t count = std::min<size_t>(setup[kSetupCount], room);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* e = setup + kSetupEntries + entrySize * i;
        if (e[freeByte] == 0)
            return e;
    }
    return nullptr;
}

FBRxPathSetupEntry DecodeEntry(const uint8_t* e)
{
    FBRxPathSetupEntry r;
    r.band = RZCReadField<uint16_t>(e + 0);
    r.subBand = e[2];
    r.channel = RZCReadField<uint32_t>(e + 5);
    r.rfmDevice = RZCReadField<uint16_t>(e + 37);
    r.signalPath = RZCReadField<uint32_t>(e + 39);
    r.antennaPath = RZCReadField<uint16_t>(e + 43);
    return r;
}

FBRxPathSetupEntry DecodeEntryV1(const uint8_t* e)
{
    FBRxPathSetupEntry r;
    r.band = RZCReadField<uint16_t>(e + 0);
    r.subBand = e[2];
    r.channel = e[4] != 0 ? RZCReadField<uint32_t>(e + 6) : RZCReadField<uint32_t>(e + 39);
    r.rfmDevice = RZCReadField<uint16_t>(e + 71);
    r.signalPath = RZCReadField<uint16_t>(e + 73);
    r.antennaPath = RZCReadField<uint16_t>(e + 75);
    r.pllId = RZCReadField<uint16_t>(e + 79);
    return r;
}

FBRxPathSetupEntry SelectV1(const char* source, int32_t noEntryLine, int32_t versionLine)
{
    const uint8_t* setup = LastRadioSetup();
    if (setup != nullptr && setup[kSetupVersion] != 1)
        Throw(std::string("Radio Setup version not supported (") + char(setup[kSetupVersion]) + ")", source, versionLine);
    const uint8_t* e = FindEntry(setup, kEntrySizeV1, 81);
    if (e == nullptr)
        Throw("No Radio Setup information available.", source, noEntryLine);
    return DecodeEntryV1(e);
}

// The number of Tx overrides of the build payload, within the entries the
// payload has room for.
uint16_t OverrideCount(const ftm_seq_cal_bld_fbrxgain_parameters& build)
{
    return std::min<uint16_t>(RZCReadField<uint16_t>(build.bytes + kOverrideCount), uint16_t(FbrxGain::kMaxEntries));
}

uint16_t GainStateOf(const ftm_seq_cal_bld_fbrxgain_parameters& build, uint16_t n)
{
    return build.bytes[kGainStates + FbrxGain::kEntry * n];
}

[[noreturn]] void ThrowOverride(uint16_t n, uint16_t count, const char* source, int32_t line)
{
    Throw("Invalid Override Index : " + std::to_string(n) + ".Maximum Allowed Index : " + std::to_string(count) + "\n",
          source, line);
}

// The tester's reading of an executed segment: the view's execution
// information is the segment's tester step.
double TesterReading(const RZCExecuteView* view)
{
    return static_cast<const ESCSegmentTiming*>(view->third)->testerResult;
}

// The FBRx gain execute payload of a segment execute view when it applies.
const ftm_seq_cal_exec_fbrxgain_parameters* ExecPayload(const RZCExecuteView* view)
{
    if (view == nullptr || view->executeSection == nullptr || view->third == nullptr || view->segment == nullptr)
        return nullptr;
    if (RZCReadField<uint16_t>(view->executeSection + 4) != kFbrxGainActivity)
        return nullptr;
    const ftm_seq_cal_exec_fbrxgain_parameters* exec = view->segment->fbrxExec.get();
    return exec != nullptr && exec->variant == 1 ? exec : nullptr;
}

bool CopyBuildFromSegment(const RZCBuildView* view, ftm_seq_cal_bld_fbrxgain_parameters& build)
{
    if (view == nullptr || view->buildSection == nullptr ||
        RZCReadField<uint16_t>(view->buildSection + 4) != kFbrxGainActivity)
        return false;
    if (view->segment == nullptr || !view->segment->fbrxGain)
        return false;
    std::memcpy(build.bytes, view->segment->fbrxGain->bytes, FbrxGain::kSize);
    return true;
}

bool AddLoss(int32_t technology, int32_t band, uint8_t subBand, uint32_t signalPath, uint16_t rfmDevice,
             uint16_t antennaPath, uint32_t channel, double* power)
{
    if (power == nullptr)
        return false;
    IRFConfigRepository* repository = GetHierarchicalRFConfigRepository();
    if (repository == nullptr)
        return false;
    BandPathInfo* bandInfo = repository->GetBandPathInfo(technology, static_cast<uint16_t>(band), subBand);
    const BandPathRecord* path =
        bandInfo == nullptr ? nullptr : bandInfo->FindPath(static_cast<int32_t>(signalPath), rfmDevice, antennaPath);
    if (path == nullptr)
        return false;
    // The band's look-up falls back to its last path when none matches; the
    // loss of another path's antenna would be wrong.
    int64_t foundSignal = 0, foundDevice = 0, foundAntenna = 0;
    RFConfigQuickAccess_GetIndexedItem(*path, "Signal Path", &foundSignal);
    RFConfigQuickAccess_GetIndexedItem(*path, "RFM Device", &foundDevice);
    RFConfigQuickAccess_GetIndexedItem(*path, "Antenna Path", &foundAntenna);
    if (uint32_t(foundSignal) != signalPath || foundDevice != rfmDevice || foundAntenna != antennaPath)
        return false;
    int64_t antennaNumber = -1;
    RFConfigQuickAccess_GetIndexedItem(*path, "Antenna Number", &antennaNumber);
    if (antennaNumber < 0)
        return false;
    const int bandType = CBandHelper::BandNumberToBandType(band, technology);
    const double frequency = CBandHelper::CalculateULFrequency(bandType, static_cast<int>(channel), true);
    *power += GetCalibrationManager()->GetSupplementalLoss(static_cast<int32_t>(antennaNumber + 1), frequency);
    return true;
}

bool SupplementalLossEnabled()
{
    return GetCalibrationManager()->IsSupplementalPathSet();
}

} // namespace detail_RZCFBRxGainDatahandler

bool IsValue3Or4(uint8_t value)
{
    return value == 3 || value == 4;
}

RZCFBRxGainDatahandler::RZCFBRxGainDatahandler()
{
    rgiPathKey.rfmDevice = 0xFFFF;
    rgiPathKey.signalPath = 0xFFFF;
    rgiPathKey.antennaPath = 0xFFFF;
    rgiPathKey.beamId = 0;
}

FBRxPathSetupEntry RZCFBRxGainDatahandler::GetFBRxPathSetupParameters()
{
    using namespace detail_RZCFBRxGainDatahandler;
    const uint8_t* e = FindEntry(LastRadioSetup(), kEntrySize, 48);
    if (e == nullptr)
        Throw("No Radio Setup information available.", "RZCFBRxGainDatahandler::GetFBRxPathSetupParameters", 122);
    const FBRxPathSetupEntry entry = DecodeEntry(e);
    band = entry.band;
    subBand = entry.subBand;
    return entry;
}

FBRxPathSetupEntry RZCFBRxGainDatahandler::GetFBRxPathSetupParametersV1()
{
    const FBRxPathSetupEntry entry =
        detail_RZCFBRxGainDatahandler::SelectV1("RZCFBRxGainDatahandler::GetFBRxPathSetupParametersV1", 148, 159);
    band = entry.band;
    subBand = entry.subBand;
    return entry;
}

bool RZCFBRxGainDatahandler::AddSupplementalLoss(int32_t technology, int32_t band, uint8_t subBand,
                                                 const FBRxPathSetupEntry& path, double* power)
{
    return detail_RZCFBRxGainDatahandler::AddLoss(technology, band, subBand, path.signalPath, path.rfmDevice,
                                                  path.antennaPath, path.channel, power);
}

bool RZCFBRxGainDatahandler::AddSupplementalLossRgi(int32_t technology, int32_t band, uint8_t subBand,
                                                    const FBRxRGISweepPathKey& path, uint32_t channel, double* power)
{
    return detail_RZCFBRxGainDatahandler::AddLoss(technology, band, subBand, path.signalPath, path.rfmDevice,
                                                  path.antennaPath, channel, power);
}

bool RZCFBRxGainDatahandler::HandleSeqExecute(const RZCExecuteView* view)
{
    using namespace detail_RZCFBRxGainDatahandler;
    bool handled = false;
    if (const ftm_seq_cal_exec_fbrxgain_parameters* exec = ExecPayload(view)) {
        // A skipped measurement ends the call here.
        if (build.bytes[kSkip] == 1)
            return true;
        const uint16_t n = exec->value16;
        const uint16_t count = OverrideCount(build);
        if (n >= count)
            ThrowOverride(n, count, "RZCFBRxGainDatahandler::HandleSeqExecute", 325);
        if (FindEntry(LastRadioSetup(), kEntrySizeV1, 81) == nullptr)
            Throw("No Radio Setup information available.", "RZCFBRxGainDatahandler::HandleSeqExecute", 338);
        const FBRxPathSetupEntry entry = GetFBRxPathSetupParametersV1();
        const ESCLookupKey key =
            ESCLookupKey::ForPathKey(entry.signalPath, entry.rfmDevice, entry.antennaPath, entry.pllId, 0xFFFF);
        const double power = TesterReading(view);
        FbrxGainResultsRepository::GetInstance().SetMeasuredTxPower(SetupTechnology(LastRadioSetup()), entry.band,
                                                                     entry.subBand, key, entry.channel,
                                                                     GainStateOf(build, n), power);
        handled = true;
    }
    return RZCDatahandler::HandleSeqExecute(view) || handled;
}

bool RZCFBRxGainDatahandler::ForwardSlot3(const RZCExecuteView* view)
{
    using namespace detail_RZCFBRxGainDatahandler;
    bool handled = false;
    if (view != nullptr && view->executeSection != nullptr) {
        const bool fbrx = RZCReadField<uint16_t>(view->executeSection + 4) == kFbrxGainActivity;
        const uint16_t n = RZCReadField<uint16_t>(view->executeSection + kRecordOverrideIndex);
        const bool inRange = fbrx && n < OverrideCount(build);
        const bool skip = build.bytes[kSkip] == 1;
        double power = 0.0;
        if (view->third != nullptr)
            std::memcpy(&power, view->third, sizeof power);
        if (build.bytes[kRgiMode] == 0) {
            if (inRange && !skip) {
                const FBRxPathSetupEntry entry = GetFBRxPathSetupParameters();
                const int32_t technology = SetupTechnology(LastRadioSetup());
                if (SupplementalLossEnabled())
                    AddSupplementalLoss(technology, entry.band, entry.subBand, entry, &power);
                FbrxGainResultsRepository::GetInstance().SetMeasuredTxPower(
                    technology, entry.band, entry.subBand,
                    ESCLookupKey::ForPath(entry.signalPath, entry.rfmDevice, entry.antennaPath), entry.channel,
                    GainStateOf(build, n), power);
            }
            handled = inRange || skip;
        } else if (build.bytes[kRgiMode] == 1 && inRange) {
            const FBRxPathSetupEntry entry = GetFBRxPathSetupParameters();
            const int32_t technology = SetupTechnology(LastRadioSetup());
            const FBRxRGISweepPathKey path{entry.rfmDevice, entry.signalPath, entry.antennaPath, 0};
            if (SupplementalLossEnabled())
                AddSupplementalLossRgi(technology, entry.band, entry.subBand, path, entry.channel, &power);
            FBRxRGISweepResultsRepository::GetInstance().AddResult(technology, entry.band, entry.subBand, path, build,
                                                                   entry.channel, power);
        }
    }
    return RZCDatahandler::ForwardSlot3(view) || handled;
}

bool RZCFBRxGainDatahandler::ForwardSlot4(const RZCBuildView* view)
{
    const bool handled = detail_RZCFBRxGainDatahandler::CopyBuildFromSegment(view, build);
    return RZCDatahandler::ForwardSlot4(view) || handled;
}

bool RZCFBRxGainDatahandler::ForwardSlot5(const RZCBuildView* view)
{
    using namespace detail_RZCFBRxGainDatahandler;
    bool handled = false;
    if (view != nullptr && view->buildSection != nullptr &&
        RZCReadField<uint16_t>(view->buildSection + 4) == kFbrxGainActivity) {
        std::memcpy(build.bytes, view->buildSection + kRecordBuildPayload, FbrxGain::kSize);
        handled = true;
        if (build.bytes[kRgiMode] == 1) {
            const FBRxPathSetupEntry entry = GetFBRxPathSetupParameters();
            rgiPathKey = FBRxRGISweepPathKey{entry.rfmDevice, entry.signalPath, entry.antennaPath, 0};
        }
    }
    return RZCDatahandler::ForwardSlot5(view) || handled;
}

bool RZCFBRxGainDatahandler::ForwardSlot6(RfCalResults* const* result)
{
    using namespace detail_RZCFBRxGainDatahandler;
    if (result != nullptr && *result != nullptr && ((*result)->fbrxGain.resultFlags & kFbrxResultsPresent) != 0) {
        const uint8_t* setup = LastRadioSetup();
        const std::vector<uint8_t>& section = (*result)->fbrxGain.bytes;
        if (setup == nullptr)
            core_services::WriteErrorLine(
                "FBRx gain results of a data response arrived before any radio setup; they are not stored");
        else
            FbrxGainResultsRepository::GetInstance().AddFBRxGainResults_2(SetupTechnology(setup), band, subBand,
                                                                          section.data(), section.size());
    }
    return RZCDatahandler::ForwardSlot6(result);
}

bool RZCFBRxGainDatahandler::ForwardSlot7(RfCalResults* const* result)
{
    using namespace detail_RZCFBRxGainDatahandler;
    if (build.bytes[kRgiMode] == 0 && result != nullptr && *result != nullptr &&
        ((*result)->fbrxGain.resultFlags & kFbrxResultsPresent) != 0) {
        const uint8_t* setup = LastRadioSetup();
        const std::vector<uint8_t>& section = (*result)->fbrxGain.bytes;
        if (setup == nullptr)
            core_services::WriteErrorLine(
                "FBRx gain results of a sweep record arrived before any radio setup; they are not stored");
        else
            FbrxGainResultsRepository::GetInstance().AddFBRxGainResults(SetupTechnology(setup), band, subBand,
                                                                        section.data(), section.size());
    }
    return RZCDatahandler::ForwardSlot7(result);
}

bool RZCFBRxGainDatahandler::ForwardSlot8(const uint8_t* commonCal)
{
    if (commonCal != nullptr)
        FbrxGainResultsRepository::GetInstance().AddCommonCalFBRxGainResults(commonCal);
    return RZCDatahandler::ForwardSlot8(commonCal);
}

void RZCFBRxGainDatahandler::LogSweepResults(CDataSetCollectionList& resultLog, const FBRxGainLogBand& logBand,
                                             ESCLookupMap<RZCTxLinCharParams>& parameters,
                                             const RZCCommonParams& timing)
{
    using namespace detail_RZCFBRxGainDatahandler;
    if (build.bytes[kLogGainEvenInRgiMode] != 0 || build.bytes[kRgiMode] == 0)
        FbrxGainResultsRepository::GetInstance().LogFBRxGainData(resultLog, logBand.technology, logBand.band,
                                                                 logBand.subBand, parameters, timing);
    else
        FBRxRGISweepResultsRepository::GetInstance().LogResultsAndSelectRGI(resultLog, logBand.technology, logBand.band,
                                                                            logBand.subBand, rgiPathKey);
}

FBRxPathSetupEntry RZCFBRxRGICharDatahandler::GetFBRxPathSetupParametersV1()
{
    const FBRxPathSetupEntry entry =
        detail_RZCFBRxGainDatahandler::SelectV1("RZCFBRxRGICharDatahandler::GetFBRxPathSetupParametersV1", 159, 170);
    band = entry.band;
    subBand = entry.subBand;
    return entry;
}

bool RZCFBRxRGICharDatahandler::HandleSeqExecute(const RZCExecuteView* view)
{
    using namespace detail_RZCFBRxGainDatahandler;
    bool handled = false;
    if (const ftm_seq_cal_exec_fbrxgain_parameters* exec = ExecPayload(view)) {
        const FBRxPathSetupEntry entry = GetFBRxPathSetupParametersV1();
        const uint16_t n = exec->value16;
        const uint16_t count = OverrideCount(build);
        if (n >= count)
            ThrowOverride(n, count, "RZCFBRxRGICharDatahandler::HandleSeqExecute", 80);
        const double power = TesterReading(view);
        FBRxRGISweepResultsRepository::GetInstance().AddResult(
            SetupTechnology(LastRadioSetup()), entry.band, entry.subBand,
            FBRxRGISweepPathKey{entry.rfmDevice, entry.signalPath, entry.antennaPath, 0}, build, entry.channel, power);
        handled = true;
    }
    return RZCDatahandler::HandleSeqExecute(view) || handled;
}

bool RZCFBRxRGICharDatahandler::ForwardSlot4(const RZCBuildView* view)
{
    const bool handled = detail_RZCFBRxGainDatahandler::CopyBuildFromSegment(view, build);
    return RZCDatahandler::ForwardSlot4(view) || handled;
}

void RZCFBRxRGICharDatahandler::LogSweepResults(CDataSetCollectionList& resultLog, const FBRxGainLogBand& logBand)
{
    FBRxRGISweepResultsRepository::GetInstance().LogResults(resultLog, logBand.technology, logBand.band,
                                                            logBand.subBand);
}
