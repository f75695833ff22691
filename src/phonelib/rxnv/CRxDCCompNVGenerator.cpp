#include "phonelib/rxnv/CRxDCCompNVGenerator.h"

#include <algorithm>

#include "phonelib/ftm/TRUX_CalDataManager_Exception.h"

namespace detail_CRxDCCompNVGenerator {

constexpr size_t kChannel = 34, kSelection = 1680, kDcMask = 1685, kCalType = 1694, kDc1 = 2211, kDc2 = 3235;
constexpr size_t kDeviceMask = 16184, kActions = 16185, kLna = 16187, kKind = 58146;

}  // namespace detail_CRxDCCompNVGenerator

CRxDCCompNVGenerator::CRxDCCompNVGenerator(int rfMode, const ESCSweepRecord* records, uint16_t count,
                                           const RxNVGenParameter* parameter)
    : IRxNVGenerator(records, count), rfMode_(rfMode), parameter_(parameter)
{
}

uint16_t CRxDCCompNVGenerator::GetDataTypeSize(uint16_t dataTypeId)
{
    return CheckedDataTypeSize(dataTypeId, kDataType, kBlockSize);
}

void CRxDCCompNVGenerator::Generate()
{
    using namespace detail_CRxDCCompNVGenerator;
    // Only records with a DC measurement: a device of the DC mask whose action bits are exactly 4.
    auto hasDc = [](const ESCSweepRecord& record) {
        const EscRecordView r(record);
        const uint8_t mask = r.U8(kDcMask);
        for (uint16_t d = 0; d < 8; ++d)
            if (((mask >> d) & 1) != 0 && r.U16(kActions + 10 * d) == 4)
                return true;
        return false;
    };
    std::vector<Item> items;
    GenerateWithDerivedRecords(hasDc, [&](const ESCSweepRecord& record) {
        items.clear();
        ExtractItems(record, items);
        for (const Item& item : items)
            InsertItem(item);
    });
}

void CRxDCCompNVGenerator::ExtractItems(const ESCSweepRecord& record, std::vector<Item>& items)
{
    using namespace detail_CRxDCCompNVGenerator;
    const EscRecordView r(record);
    if (!IsSingleBit(r.U16(kSelection)))
        return;
    const uint8_t mask = r.U8(kDeviceMask);
    const uint16_t type = r.U16(kCalType);
    for (uint16_t d = 0; d < 8; ++d) {
        if (((mask >> d) & 1) == 0)
            continue;
        Item item;
        item.device = d;
        item.nvChannel = NvChannel(rfMode_, r.U32(kChannel));
        if (type == 5011 && r.U16(kKind) == 14 && (d == r.U8(26) || d == r.U8(27)))
            item.nvChannel = static_cast<uint16_t>(item.nvChannel - 10);
        item.flag5015 = type == 5015 ? 1 : 0;
        item.resultIndex = GetFirstSetBit(r.U16(kActions + 10 * d));
        item.lnaState = r.U8(kLna + 10 * d);
        // Results exist for indices 0 to 31 only.
        if (item.resultIndex >= 32)
            throw new TRUX_CalDataManager_Exception("CRxNVGenImpl: device %u has no DC result index (action bits 0).", d);
        item.dc1 = r.S32(kDc1 + 128 * d + 4 * item.resultIndex);
        item.dc2 = r.S32(kDc2 + 128 * d + 4 * item.resultIndex);
        items.push_back(item);
    }
}

void CRxDCCompNVGenerator::InsertItem(const Item& item)
{
    GeneratedRecord& rec = generated_[item.flag5015];
    AddState(rec.lnaStates, item.lnaState);
    if (item.lnaState > 7)
        throw new TRUX_CalDataManager_Exception("CRxNVGenImpl: LNA state %u is outside the 8 rows of the NV block.",
                                            item.lnaState);
    uint8_t* b = rec.block.data();
    PutLe16(b, kDataType);
    PutLe16(b + 2, item.flag5015);
    std::memcpy(b + 4 + 8 * item.lnaState, &item.dc1, 4);
    std::memcpy(b + 8 + 8 * item.lnaState, &item.dc2, 4);
}

void CRxDCCompNVGenerator::LoadExistingBlock(const uint8_t* bytes, uint32_t size)
{
    Block block;
    if (!CopyStoredBlock(bytes, size, kDataType, block))
        return;
    output_[static_cast<uint16_t>(bytes[2] | (bytes[3] << 8))] = block;
}

void CRxDCCompNVGenerator::Serialize(uint8_t* buffer, uint32_t& length, uint32_t capacity)
{
    for (const auto& [key, rec] : generated_)
        output_[key] = rec.block;
    for (auto it = output_.begin(); it != output_.end(); ++it) {
        if (it->first == 10001)
            output_[10002] = it->second;
        else if (it->first == 10002)
            output_[10001] = it->second;
    }
    blockCount_ = 0;
    if (parameter_->table[0] != 1)
        return;  // nothing written, nothing counted
    for (const auto& [key, block] : output_) {
        if (length > capacity || capacity - length < kBlockSize)
            throw new TRUX_CalDataManager_Exception("CRxNVGenImpl: the Rx NV output of %u bytes is full.", capacity);
        uint8_t* at = buffer + length;
        PutLe16(at, kDataType);
        PutLe16(at + 2, key);
        std::memcpy(at + 4, block.data() + 4, kBlockSize - 4);
        length += kBlockSize;
        ++blockCount_;
    }
}
