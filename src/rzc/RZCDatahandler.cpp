#include "rzc/RZCDatahandler.h"

#include <cstring>
#include <memory>
#include <vector>

#include "base/CApplicationException.h"
#include "platform/WinFormat.h"
#include "repository/IGlobalRepository.h"

namespace detail_RZCDatahandler {

const char* const kSource = "RZC\\RZCDataHandler\\RZCDatahandler";

[[noreturn]] void ThrowBandwidth(int32_t line)
{
    throw CApplicationException("GENERAL_EXCEPTION", "Unsupported BandWidth Type", kSource, line, std::string());
}

// The process-wide copy of the last radio-setup payload; replaced, never
// cleared, used on the run thread only.
std::unique_ptr<uint8_t[]>& LastRadioSetupBlock()
{
    static std::unique_ptr<uint8_t[]> block;
    return block;
}

} // namespace detail_RZCDatahandler

RZCDatahandler::~RZCDatahandler() = default;

void RZCDatahandler::ForwardSlot1(int32_t technology, int32_t band, uint8_t subBand)
{
    if (next)
        next->ForwardSlot1(technology, band, subBand);
}

bool RZCDatahandler::HandleSeqExecute(const RZCExecuteView* view)
{
    return next ? next->HandleSeqExecute(view) : false;
}

bool RZCDatahandler::ForwardSlot3(const RZCExecuteView* view)
{
    return next ? next->ForwardSlot3(view) : false;
}

bool RZCDatahandler::ForwardSlot4(const RZCBuildView* view)
{
    return next ? next->ForwardSlot4(view) : false;
}

bool RZCDatahandler::ForwardSlot5(const RZCBuildView* view)
{
    return next ? next->ForwardSlot5(view) : false;
}

bool RZCDatahandler::ForwardSlot6(RfCalResults* const* result)
{
    return next ? next->ForwardSlot6(result) : false;
}

bool RZCDatahandler::ForwardSlot7(RfCalResults* const* result)
{
    return next ? next->ForwardSlot7(result) : false;
}

bool RZCDatahandler::ForwardSlot8(const uint8_t* commonCal)
{
    return next ? next->ForwardSlot8(commonCal) : false;
}

void RZCDatahandler::AppendHandler(std::shared_ptr<RZCDatahandler> handler)
{
    if (!next)
        next = std::move(handler);
    else if (next != handler)
        next->AppendHandler(std::move(handler));
}

void RZCDatahandler::ReleaseChain()
{
    if (!next)
        return;
    next->ReleaseChain();
    next.reset();
}

bool StoreLastRadioSetup(const uint8_t* payload)
{
    auto& current = detail_RZCDatahandler::LastRadioSetupBlock();
    if (payload == nullptr)
        return false;  // nothing to copy: the previous copy stays
    if (payload == current.get())
        return true;
    auto copy = std::make_unique<uint8_t[]>(kRZCRadioSetupSize);
    std::memcpy(copy.get(), payload, kRZCRadioSetupSize);
    current = std::move(copy);
    return true;
}

const uint8_t* LastRadioSetup()
{
    return detail_RZCDatahandler::LastRadioSetupBlock().get();
}

double GetLteBandwidthMHz(int32_t bandwidthType)
{
    switch (bandwidthType) {
    case 0: return 1.4;
    case 1: return 3.0;
    case 2: return 5.0;
    case 3: return 10.0;
    case 4: return 15.0;
    case 5: return 20.0;
    case 6: return 40.0;
    case 9: return 60.0;
    case 10: return 80.0;
    default: detail_RZCDatahandler::ThrowBandwidth(310);
    }
}

double GetWcdmaBandwidthMHz(int32_t bandwidthType)
{
    switch (bandwidthType) {
    case 0: return 3.0;
    case 1: return 5.0;
    case 2: return 10.0;
    case 3: return 15.0;
    default: detail_RZCDatahandler::ThrowBandwidth(339);
    }
}

double GetNr5gSub6BandwidthMHz(int32_t bandwidthType)
{
    static constexpr double kMHz[] = {5, 10, 15, 20, 25, 30, 40, 50, 60, 80, 100, 200, 400, 600, 800, 1200, 1400, 90};
    if (bandwidthType < 0 || static_cast<size_t>(bandwidthType) >= sizeof(kMHz) / sizeof(kMHz[0]))
        detail_RZCDatahandler::ThrowBandwidth(410);
    return kMHz[bandwidthType];
}

double GetBandwidthMHz(int32_t technology, int32_t bandwidthType)
{
    switch (technology) {
    case 0: return 10.0;
    case 1: return GetWcdmaBandwidthMHz(bandwidthType);
    case 10: return GetLteBandwidthMHz(bandwidthType);
    case 18: return GetNr5gSub6BandwidthMHz(bandwidthType);
    default:
        throw CApplicationException("GENERAL_EXCEPTION", platform::WinFormat("Unsupported Technology : %d", technology),
                                    detail_RZCDatahandler::kSource, 266, std::string());
    }
}

bool RecordListHasKey(const uint8_t* records, size_t count, uint8_t key)
{
    for (size_t i = 0; records != nullptr && i < count; ++i)
        if (records[i * kRZCKeyedRecordSize] == key)
            return true;
    return false;
}

size_t RecordListIndexOfKey(const uint8_t* records, size_t count, uint8_t key)
{
    for (size_t i = 0; records != nullptr && i < count; ++i)
        if (records[i * kRZCKeyedRecordSize] == key)
            return i;
    return 0;
}

void AppendRzcNvId(uint16_t nvId)
{
    IGlobalRepository* repo = GetGlobalRepository();
    std::vector<uint16_t> ids;
    if (repo->HasKey("rzcNvIDList")) {
        repo->GetItem("rzcNvIDList", ids);
        repo->RemoveValue("rzcNvIDList");
    }
    ids.push_back(nvId);
    repo->SetContainerItem("rzcNvIDList", ids, 3);
}
