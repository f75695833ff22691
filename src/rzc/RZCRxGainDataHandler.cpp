#include "rzc/RZCRxGainDataHandler.h"

#include <cmath>

#include "base/CApplicationException.h"
#include "base/ServiceHooks.h"
#include "keys/rfpath/HierarchicalRFConfigRepository.h"
#include "phonelib/ftm/CalSeqSegment.h"
#include "phonelib/ftm/RfCalResults.h"
#include "platform/WinFormat.h"
#include "rzc/QueryRfPathRecords.h"
#include "sweep/CSequenceBuilderRxGain.h"
#include "sweep/RFConfigQuickAccess.h"

namespace detail_RZCRxGainDataHandler {

// V2 Rx gain build parameters inside a sweep record, as offsets from the
// record's build section (record byte 20435).
constexpr size_t kRecordBuildSection = 20435;
constexpr size_t kV2FormSelector = 33010 - kRecordBuildSection;
constexpr size_t kV2Flags = 33015 - kRecordBuildSection;
constexpr size_t kV2LnaMask = 33016 - kRecordBuildSection;
constexpr size_t kV2PathCount = 33018 - kRecordBuildSection;
constexpr size_t kV2Paths = 33020 - kRecordBuildSection;
constexpr size_t kV2PathSize = 42;
constexpr size_t kV2SharedLimits = 33214 - kRecordBuildSection;
constexpr size_t kV2DlPower = 33252 - kRecordBuildSection;
// Each format's room ends where the next field starts.
static_assert(kV2Paths + RZCRxGainDataHandler::kV2MaxPaths * kV2PathSize <= kV2SharedLimits);
static_assert(kV2SharedLimits + 4 * RZCRxGainDataHandler::kV2MaxSharedLnaEntries <= kV2DlPower);
static_assert(12 + 4 * (RZCRxGainDataHandler::kV2MaxPathLnaEntries - 1) + 2 == kV2PathSize);

// Result flags that announce Rx gain results; the NV flag of the record.
constexpr uint32_t kRxGainResultFlags = 0x2 | 0x4000;
constexpr uint8_t kRxNvWrittenFlag = 0x2;

void ReportClamp(const char* what, int count, int room)
{
    core_services::WriteErrorLine(
        platform::WinFormat("Rx gain: %s count %d exceeds the room of %d; only %d are read", what, count, room, room));
}

int Clamp(const char* what, int count, int room)
{
    if (count <= room)
        return count;
    ReportClamp(what, count, room);
    return room;
}

// Technology and band of the last radio setup (0 before the first one).
void RadioSetupBand(int& technology, int& band)
{
    const uint8_t* setup = LastRadioSetup();
    technology = setup ? RZCReadField<uint16_t>(setup + 2) : 0;
    band = setup ? RZCReadField<uint16_t>(setup + 6) : 0;
}

ESCLookupKey Key(uint16_t f0, uint16_t f1, uint16_t f2, uint16_t f3, uint16_t f4)
{
    ESCLookupKey key;
    key.field = {f0, f1, f2, f3, f4, 0xFFFF, 0xFFFF, 0xFFFF};
    return key;
}

bool IsRxGainBuild(const RZCBuildView* view)
{
    return view != nullptr && view->buildSection != nullptr &&
           RZCReadField<uint16_t>(view->buildSection + 4) == RZCRxGainDataHandler::kBuildActivity;
}

} // namespace detail_RZCRxGainDataHandler

const char* const RZCRxGainDataHandler::kRxCharMeasFolder = "C:\\Zentrova\\KIVRA\\Temp\\OutputFiles\\RxChar\\RxCharMeas";

int RZCRxGainDataHandler::RxGainPathRecord::ChannelCount() const
{
    return entry[30] > kMaxChannels ? kMaxChannels : entry[30];
}

RZCRxGainDataHandler::Stores& RZCRxGainDataHandler::State()
{
    static Stores stores;
    return stores;
}

void RZCRxGainDataHandler::ForwardSlot1(int32_t, int32_t, uint8_t)
{
    EndSweep();
}

void RZCRxGainDataHandler::ReleaseChain()
{
    EndSweep();
}

void RZCRxGainDataHandler::EndSweep()
{
    State().charResults.clear();
    State().gainResults.clear();
}

bool RZCRxGainDataHandler::ForwardSlot4(const RZCBuildView* view)
{
    using namespace detail_RZCRxGainDataHandler;
    if (IsRxGainBuild(view) && view->segment != nullptr && view->segment->rxGainBuild) {
        namespace B = RxGainBlock;
        Stores& s = State();
        s.charMeasurementMode = 0;
        s.buildForm = 2;
        int technology = 0;
        int band = 0;
        RadioSetupBand(technology, band);
        const uint8_t* p = view->segment->rxGainBuild->bytes;
        const int lnaEntries = Clamp("legacy LNA entry", p[B::kGainStateCount], kLegacyMaxLnaEntries);
        const int paths = Clamp("legacy path", p[B::kDeviceCount], kLegacyMaxPaths);
        for (int j = 0; j < paths; ++j) {
            const uint8_t* d = p + B::kDevices + B::kDevice * static_cast<size_t>(j);
            const ESCLookupKey key = Key(RZCReadField<uint16_t>(d + B::Device::kSignalPath), 0,
                                         RZCReadField<uint16_t>(d + B::Device::kRfmDevice),
                                         RZCReadField<uint16_t>(d + B::Device::kAntennaPath),
                                         RZCReadField<uint16_t>(d + B::Device::kPllId));
            for (int k = 0; k < lnaEntries; ++k) {
                const int state = p[B::kGainStates + 3 * static_cast<size_t>(k)];
                const int16_t raw = RZCReadField<int16_t>(p + B::kGainStateEntry + 3 * static_cast<size_t>(k));
                RxGainLimits limits;
                limits.dlPower = static_cast<int>(std::trunc(DLPowerFromRxAGC(technology, raw)));
                limits.maxAgcOffset = RZCReadField<int16_t>(d + B::Device::kLimits + 4 * static_cast<size_t>(k));
                limits.minAgcOffset = RZCReadField<int16_t>(d + B::Device::kLimits + 4 * static_cast<size_t>(k) + 2);
                s.limits[technology][band][key][state] = limits;
            }
        }
    }
    return RZCDatahandler::ForwardSlot4(view);
}

bool RZCRxGainDataHandler::ForwardSlot5(const RZCBuildView* view)
{
    using namespace detail_RZCRxGainDataHandler;
    if (IsRxGainBuild(view)) {
        const uint8_t* b = view->buildSection;
        const uint8_t form = b[kV2FormSelector];
        if (form == 0 || form == 1) {
            Stores& s = State();
            int technology = 0;
            int band = 0;
            RadioSetupBand(technology, band);
            const uint16_t mask = RZCReadField<uint16_t>(b + kV2LnaMask);
            const int dlPower = RZCReadField<int32_t>(b + kV2DlPower);
            std::vector<int> states;  // the set mask bits 0..11, ascending
            for (int n = 0; n < kMaxLnaStates; ++n)
                if (mask & (1u << n))
                    states.push_back(n);
            if (form == 0) {
                s.buildForm = 0;
                const int count = Clamp("shared LNA entry", static_cast<int>(states.size()), kV2MaxSharedLnaEntries);
                const ESCLookupKey key = Key(0, 0, 0, 0, 0xFFFF);
                for (int i = 0; i < count; ++i) {
                    RxGainLimits limits;
                    limits.dlPower = dlPower;
                    limits.maxAgcOffset = RZCReadField<int16_t>(b + kV2SharedLimits + 4 * static_cast<size_t>(i));
                    limits.minAgcOffset = RZCReadField<int16_t>(b + kV2SharedLimits + 4 * static_cast<size_t>(i) + 2);
                    s.limits[technology][band][key][states[static_cast<size_t>(i)]] = limits;
                }
            } else {
                s.buildForm = 1;
                s.charMeasurementMode = (b[kV2Flags] & 0x80) ? 1 : 0;
                const int paths = Clamp("path", RZCReadField<uint16_t>(b + kV2PathCount), kV2MaxPaths);
                const int count = paths > 0 ? Clamp("path LNA entry", static_cast<int>(states.size()), kV2MaxPathLnaEntries)
                                            : 0;
                for (int c = 0; c < paths; ++c) {
                    const uint8_t* q = b + kV2Paths + kV2PathSize * static_cast<size_t>(c);
                    const uint32_t signalPath = RZCReadField<uint32_t>(q);
                    const ESCLookupKey key =
                        Key(static_cast<uint16_t>(signalPath & 0xFFFF), static_cast<uint16_t>(signalPath >> 16),
                            RZCReadField<uint16_t>(q + 4), RZCReadField<uint16_t>(q + 6), 0xFFFF);
                    for (int i = 0; i < count; ++i) {
                        RxGainLimits limits;
                        limits.dlPower = dlPower;
                        limits.maxAgcOffset = RZCReadField<int16_t>(q + 10 + 4 * static_cast<size_t>(i));
                        limits.minAgcOffset = RZCReadField<int16_t>(q + 12 + 4 * static_cast<size_t>(i));
                        s.limits[technology][band][key][states[static_cast<size_t>(i)]] = limits;
                    }
                }
            }
        }
    }
    return RZCDatahandler::ForwardSlot5(view);
}

void RZCRxGainDataHandler::CaptureResults(const RfCalResults* result, bool fromRecord)
{
    using namespace detail_RZCRxGainDataHandler;
    if (result == nullptr || (result->rxGain.resultFlags & kRxGainResultFlags) == 0 || result->rxGain.entries.empty())
        return;
    const RxGainResultSection& section = result->rxGain;
    Stores& s = State();
    int technology = 0;
    int setupBand = 0;
    RadioSetupBand(technology, setupBand);
    const auto& first = section.entries.front();
    const int band = RZCReadField<uint16_t>(first.data() + 3);
    const int subBand = first[2];

    if (fromRecord && (section.nvFlags & kRxNvWrittenFlag) != 0) {
        RxNvWriteInfo info;
        info.writeTimeUs = section.nvWriteTimeUs;
        info.nvItemId = section.nvItemId;
        info.status = section.nvWriteTimeUs != 0 && section.nvItemId != 0;
        s.nvWriteResults[technology][band][subBand] = info;
    }

    for (const auto& e : section.entries) {
        RxGainPathRecord record;
        record.technology = technology;
        record.band = band;
        record.entry = e;
        const uint16_t mask = record.LnaStateMask();
        for (int n = 0; n < kMaxLnaStates; ++n)
            if (mask & (1u << n))
                record.lnaStates[static_cast<size_t>(record.lnaStateCount++)] = n;
        if (e[30] > kMaxChannels)
            ReportClamp("channel", e[30], kMaxChannels);
        const uint32_t signalPath = record.SignalPath();
        const ESCLookupKey key =
            fromRecord ? Key(static_cast<uint16_t>(signalPath & 0xFFFF), static_cast<uint16_t>(signalPath >> 16),
                             record.RfmDevice(), record.AntennaPath(), 0xFFFF)
                       : Key(static_cast<uint16_t>(signalPath & 0xFFFF), 0, record.RfmDevice(), record.AntennaPath(),
                             record.PllId());
        s.charResults[technology][band].insert_or_assign(key, record);
        s.gainResults[technology][band][subBand].insert_or_assign(key, record);
    }
}

bool RZCRxGainDataHandler::ForwardSlot6(RfCalResults* const* result)
{
    if (result != nullptr)
        CaptureResults(*result, false);
    return RZCDatahandler::ForwardSlot6(result);
}

bool RZCRxGainDataHandler::ForwardSlot7(RfCalResults* const* result)
{
    if (result != nullptr)
        CaptureResults(*result, true);
    return RZCDatahandler::ForwardSlot7(result);
}

RZCRxGainDataHandler::PathRecordMap& RZCRxGainDataHandler::GetRxGainPathResults(const RxGainLogKey& key)
{
    return State().gainResults[key.technology][key.band][key.subBand];
}

std::vector<RZCRxGainDataHandler::RfPathRecord> RZCRxGainDataHandler::GetRfPathRecords(const RxGainLogKey& key)
{
    std::vector<RfPathRecord> records;
    for (const RfPathRecordView& v : QueryRfPathRecords(key.technology, key.band, key.subBand))
        records.push_back(RfPathRecord{v.signalPath, v.rfmDevice, v.pllId, v.antennaPath, v.antennaNumber});
    return records;
}
