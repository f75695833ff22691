#include "phonelib/rxnv/CRxRsbNVGenerator.h"

#include <algorithm>

#include "phonelib/ftm/TRUX_CalDataManager_Exception.h"

namespace detail_CRxRsbNVGenerator {

constexpr size_t kChannel = 34, kColumn = 1686, kKind = 58146;
constexpr size_t kSkip = 16269, kUse = 16278, kByte = 16283, kEntryMask = 16297, kInnerKey = 16306, kValue = 16308;
constexpr size_t kState = 16313, kMapped = 16335, kEntryDevice = 16336, kEntryFirst = 16401, kEntryValues = 16402;

}  // namespace detail_CRxRsbNVGenerator

CRxRsbNVGenerator::CRxRsbNVGenerator(int rfMode, const ESCSweepRecord* records, uint16_t count,
                                     const RxNVGenParameter* parameter)
    : IRxNVGenerator(records, count), rfMode_(rfMode), parameter_(parameter)
{
}

uint16_t CRxRsbNVGenerator::GetDataTypeSize(uint16_t dataTypeId)
{
    return CheckedDataTypeSize(dataTypeId, kDataType, kBlockSize);
}

void CRxRsbNVGenerator::Generate()
{
    using namespace detail_CRxRsbNVGenerator;
    std::vector<Item> items;
    for (uint16_t i = 0; i < recordCount_; ++i) {
        const EscRecordView r(records_[i]);
        if (r.U16(kKind) != 112 || r.U32(kUse) != 256 || r.U16(kSkip) == 3)
            continue;
        items.clear();
        ExtractItems(records_[i], items);
        for (const Item& item : items)
            InsertItem(item);
    }
}

void CRxRsbNVGenerator::ExtractItems(const ESCSweepRecord& record, std::vector<Item>& items)
{
    using namespace detail_CRxRsbNVGenerator;
    const EscRecordView r(record);
    const uint8_t state = r.U8(kState);
    if (state > 128)
        return;
    const uint16_t mask = r.U16(kEntryMask);
    for (uint16_t i = 0; i < 8; ++i) {
        if (((mask >> i) & 1) == 0)
            continue;
        Item item;
        item.device = r.U8(kMapped) == 1 ? r.U8(kEntryDevice + i) : i;
        item.nvChannel = NvChannel(rfMode_, r.U32(kChannel));
        item.recordValue = r.U32(kValue);
        // The device's column byte lies in the record only for devices 0 to 7.
        if (item.device > 7)
            throw new TRUX_CalDataManager_Exception(" Only a maximum of 8 Devices are supported. NV container is being "
                                                "requested for a unsupported device.");
        item.nvContainer = GetNVContainer(*parameter_, item.device, r.U8(kColumn + item.device));
        item.innerKey = r.U8(kInnerKey);
        item.recordByte = r.U8(kByte);
        item.firstValue = r.U8(kEntryFirst + 120 * i);
        item.stateIndex = state;
        for (int v = 0; v < 3; ++v)
            item.values[v] = r.U16(kEntryValues + 120 * i + 2 * v);
        items.push_back(item);
    }
}

void CRxRsbNVGenerator::InsertItem(const Item& item)
{
    GeneratedRecord& rec = generated_[{item.nvContainer, static_cast<uint8_t>(item.innerKey)}];
    AddChannel(rec.channels, item.nvChannel);
    AddState(rec.states, item.stateIndex);
    // The block holds 8 state entries: a state beyond them has no place in it.
    if (item.stateIndex > 7)
        throw new TRUX_CalDataManager_Exception("CRxNVGenImpl: RSB state %u is outside the 8 entries of the NV block.",
                                            item.stateIndex);
    uint8_t* b = rec.block.data();
    PutLe16(b, kDataType);
    PutLe16(b + 2, item.nvContainer);
    b[4] = static_cast<uint8_t>(item.innerKey);
    PutLe16(b + 5, item.nvChannel);
    std::memcpy(b + 7, &item.recordValue, 4);
    b[11] = item.recordByte;
    uint8_t* entry = b + 12 + 7 * item.stateIndex;
    entry[0] = item.firstValue;
    for (int v = 0; v < 3; ++v)
        PutLe16(entry + 1 + 2 * v, item.values[v]);
}

void CRxRsbNVGenerator::LoadExistingBlock(const uint8_t* bytes, uint32_t size)
{
    Block block;
    if (!CopyStoredBlock(bytes, size, kDataType, block))
        return;
    output_[{static_cast<uint16_t>(bytes[2] | (bytes[3] << 8)), bytes[4]}] = block;
}

void CRxRsbNVGenerator::Serialize(uint8_t* buffer, uint32_t& length, uint32_t capacity)
{
    for (const auto& [key, rec] : generated_)
        output_[key] = rec.block;
    blockCount_ = 0;
    for (const auto& [key, block] : output_) {
        if (length > capacity || capacity - length < kBlockSize)
            throw new TRUX_CalDataManager_Exception("CRxNVGenImpl: the Rx NV output of %u bytes is full.", capacity);
        std::memcpy(buffer + length, block.data(), kBlockSize);
        length += kBlockSize;
        ++blockCount_;
    }
}
