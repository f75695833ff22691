#include "phonelib/caldata/GsmPredistCopyNv.h"

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "phonelib/caldata/TRUX_CalDataManager.h"
#include "phonelib/common/CTRUX_Exception.h"

namespace detail_GsmPredistCopyNv {

int TypeForKind(uint8_t kind)
{
    return kind == 2 ? 194 : kind == 4 ? 195 : 193;
}

} // namespace detail_GsmPredistCopyNv

uint32_t GSM_TX_Predist_Cal_Copy_NV(TRUX_CalDataManager& manager, uint16_t nvMode, uint8_t sourceKind,
                                    uint32_t captureCount, uint16_t linearTxGain, GsmPredistCopyBuffer& output,
                                    bool cacheFlag, const GsmPredistResultBlock& block, uint8_t destinationKind)
{
    output.amamMonotonic = block.amamMonotonic;
    const uint32_t factor = captureCount > 0 ? 2 : 0;
    auto* base = reinterpret_cast<uint8_t*>(&output);
    const auto* from = reinterpret_cast<const uint8_t*>(&block);
    for (uint32_t i = 0; i < captureCount && i < 3; ++i) {
        std::memcpy(base + offsetof(GsmPredistCopyBuffer, phaseSlope) + 4 * i,
                    from + offsetof(GsmPredistResultBlock, phaseSlope) + 4 * i, 4);
        std::memcpy(base + offsetof(GsmPredistCopyBuffer, alignmentOffset) + 4 * i,
                    from + offsetof(GsmPredistResultBlock, alignmentOffset) + 4 * i, 4);
        std::memcpy(base + offsetof(GsmPredistCopyBuffer, lowestLevel) + 4 * i,
                    from + offsetof(GsmPredistResultBlock, lowestLevel) + 4 * i, 4);
    }

    std::vector<uint8_t> staged(3800, 0);
    uint32_t length = static_cast<uint32_t>(staged.size());
    TRUX_CalSpecElement& source =
        manager.GetElementSpecByMeasurementType(nvMode, detail_GsmPredistCopyNv::TypeForKind(sourceKind), 0);
    if (!source.GetBlob(staged.data(), &length))
        length = 0;
    if (length == 0)
        throw CTRUX_Exception("",
                              "Error: performing GSM v3.5 calibration, but there is no Tx DA cal data present.\n"
                              "Please make sure that a GSM V4 DA/Rx node was run prior to running predistortion "
                              "cal. TRUX_CalDataManager::GSM_TX_Predist_Cal_Copy_NV 5711",
                              "", -1);

    // Header from the staged item: channels, then its int16 and its record count.
    const uint32_t n = staged[0];
    const size_t channelsEnd = 1 + 2 * static_cast<size_t>(n);
    if (n > 3 || channelsEnd + 3 + 2 + 2 > length)
        throw CTRUX_Exception("", "TRUX_CalDataManager::GSM_TX_Predist_Cal_Copy_NV: the staged Tx DA item is malformed",
                              "", -1);
    uint8_t* item = output.item;
    std::memset(item, 0, GsmPredistCopyBuffer::kHeaderSize);
    item[0] = static_cast<uint8_t>(n);
    std::memcpy(item + 1, staged.data() + 1, 2 * n);
    const auto reference = static_cast<uint16_t>(block.referencePower & 0xFFFF);
    item[7] = static_cast<uint8_t>(reference & 0xFF);
    item[8] = static_cast<uint8_t>(reference >> 8);
    item[9] = static_cast<uint8_t>(linearTxGain & 0xFF);
    std::memcpy(item + 10, staged.data() + channelsEnd + 3, 2);
    const size_t countAt = channelsEnd + 5;
    const uint32_t records = staged[countAt] | staged[countAt + 1] << 8;

    size_t at = countAt + 2;
    const size_t walkStart = at;
    uint32_t walked = 0;
    while (walked < records && at + 2 <= length) {
        const int id = staged[at] | staged[at + 1] << 8;
        const size_t span = id == 106 ? 37 : id == 107 ? 69 : id == 110 ? 36 : 0;
        if (span == 0 || at + span > length)
            break;
        at += span;
        ++walked;
    }
    const size_t walkedBytes = at - walkStart;
    const size_t itemSize = GsmPredistCopyBuffer::kHeaderSize + walkedBytes + 520 * n;
    if (itemSize > GsmPredistCopyBuffer::kItemSize)
        throw CTRUX_Exception("", "TRUX_CalDataManager::GSM_TX_Predist_Cal_Copy_NV: the joined item is too large", "",
                              -1);
    std::memcpy(item + GsmPredistCopyBuffer::kHeaderSize, staged.data() + walkStart, walkedBytes);
    const auto count = static_cast<uint16_t>(static_cast<uint8_t>(n * factor) + walked);
    item[12] = static_cast<uint8_t>(count & 0xFF);
    item[13] = static_cast<uint8_t>(count >> 8);

    uint8_t* out = item + GsmPredistCopyBuffer::kHeaderSize + walkedBytes;
    for (uint32_t c = 0; c < n; ++c) {
        const auto* channel = from + offsetof(GsmPredistResultBlock, channels) + c * sizeof(GsmEnhLinTxChannelBlock);
        for (uint8_t which = 0; which < 2; ++which) {
            const uint16_t id = which == 0 ? 108 : 109;
            const size_t low = which == 0 ? offsetof(GsmEnhLinTxChannelBlock, amamLow)
                                          : offsetof(GsmEnhLinTxChannelBlock, ampmLow);
            const size_t high = which == 0 ? offsetof(GsmEnhLinTxChannelBlock, amamHigh)
                                           : offsetof(GsmEnhLinTxChannelBlock, ampmHigh);
            out[0] = static_cast<uint8_t>(id & 0xFF);
            out[1] = static_cast<uint8_t>(id >> 8);
            out[2] = which;
            out[3] = static_cast<uint8_t>(c);
            std::memcpy(out + 4, channel + low, 128);
            std::memcpy(out + 132, channel + high, 128);
            out += 260;
        }
    }
    if (destinationKind != 0 && destinationKind != 2 && destinationKind != 4)
        return static_cast<uint32_t>(itemSize);
    return manager.SetElementBlob(item, static_cast<int32_t>(itemSize), nvMode,
                                  detail_GsmPredistCopyNv::TypeForKind(destinationKind), 0, true, cacheFlag,
                                  output.nvResult)
               ? 1
               : 0;
}
