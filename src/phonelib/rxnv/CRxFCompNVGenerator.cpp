#include "phonelib/rxnv/CRxFCompNVGenerator.h"

#include <algorithm>

#include "phonelib/ftm/TRUX_CalDataManager_Exception.h"

namespace detail_CRxFCompNVGenerator {

constexpr size_t kChannel = 34, kSelection = 1680, kColumn = 1686, kCalType = 1694, kGain = 1699;
constexpr size_t kDeviceMask = 16184, kActions = 16185, kLna = 16187, kKind = 58146;
constexpr size_t kDevice26 = 26, kDevice27 = 27;

}  // namespace detail_CRxFCompNVGenerator

CRxFCompNVGenerator::CRxFCompNVGenerator(int rfMode, const ESCSweepRecord* records, uint16_t count,
                                         const RxNVGenParameter* parameter)
    : IRxNVGenerator(records, count), rfMode_(rfMode), parameter_(parameter)
{
}

uint16_t CRxFCompNVGenerator::GetDataTypeSize(uint16_t dataTypeId)
{
    return CheckedDataTypeSize(dataTypeId, kDataType, kBlockSize);
}

void CRxFCompNVGenerator::ExtractItems(const ESCSweepRecord& record, std::vector<Item>& items)
{
    using namespace detail_CRxFCompNVGenerator;
    const EscRecordView r(record);
    if (!IsSingleBit(r.U16(kSelection)))
        return;
    const uint8_t mask = r.U8(kDeviceMask);
    for (uint16_t d = 0; d < 8; ++d) {
        if (((mask >> d) & 1) == 0)
            continue;
        const uint16_t actions = r.U16(kActions + 10 * d);
        if (actions == 4)
            continue;
        Item item;
        item.device = d;
        item.rxCalType = r.U16(kCalType);
        item.nvChannel = NvChannel(rfMode_, r.U32(kChannel));
        if (item.rxCalType == 5011 && r.U16(kKind) == 14 && (d == r.U8(kDevice26) || d == r.U8(kDevice27)))
            item.nvChannel = static_cast<uint16_t>(item.nvChannel - 10);
        item.nvContainer = GetNVContainer(*parameter_, d, r.U8(kColumn + d));
        item.resultIndex = GetFirstSetBit(actions);
        item.lnaState = r.U8(kLna + 10 * d);
        if (item.resultIndex < 32)
            item.value = r.S16(kGain + 64 * d + 2 * item.resultIndex);
        items.push_back(item);
    }
}

void CRxFCompNVGenerator::InsertItem(const Item& item)
{
    GeneratedRecord& rec = generated_[{item.nvContainer, item.rxCalType}];
    const size_t position = AddChannel(rec.channels, item.nvChannel);
    AddState(rec.lnaStates, item.lnaState);
    if (parameter_->table[0] != 1)
        return;
    // The block has 8 LNA rows: a state beyond them has no place in it.
    if (item.lnaState > 7)
        throw new TRUX_CalDataManager_Exception("CRxNVGenImpl: LNA state %u is outside the 8 rows of the NV block.",
                                            item.lnaState);
    uint8_t* b = rec.block.data();
    PutLe16(b, kDataType);
    PutLe16(b + 2, item.nvContainer);
    PutLe16(b + 4, item.rxCalType);
    PutLe16(b + 6 + 2 * position, item.nvChannel);
    PutLe16(b + 38 + 2 * (16 * item.lnaState + position), static_cast<uint16_t>(item.value));
}

void CRxFCompNVGenerator::Generate()
{
    std::vector<Item> items;
    GenerateWithDerivedRecords([](const ESCSweepRecord&) { return true; },
                               [&](const ESCSweepRecord& record) {
                                   items.clear();
                                   ExtractItems(record, items);
                                   for (const Item& item : items)
                                       InsertItem(item);
                               });
}

void CRxFCompNVGenerator::LoadExistingBlock(const uint8_t* bytes, uint32_t size)
{
    Block block;
    if (!CopyStoredBlock(bytes, size, kDataType, block))
        return;
    output_[{static_cast<uint16_t>(bytes[2] | (bytes[3] << 8)), static_cast<uint16_t>(bytes[4] | (bytes[5] << 8))}] =
        block;
}

void CRxFCompNVGenerator::Serialize(uint8_t* buffer, uint32_t& length, uint32_t capacity)
{
    for (const auto& [key, rec] : generated_)
        output_[key] = rec.block;
    std::map<uint16_t, bool> containers;
    for (const auto& entry : output_)
        containers[entry.first.first] = true;
    for (const auto& entry : containers) {
        const uint16_t container = entry.first;
        auto a = output_.find({container, 10001});
        auto b = output_.find({container, 10002});
        if (a != output_.end())
            output_[{container, 10002}] = a->second;
        else if (b != output_.end())
            output_[{container, 10001}] = b->second;
    }
    blockCount_ = 0;
    if (parameter_->table[0] != 1)
        return;  // no blocks of another layout: none is counted either
    for (const auto& [key, block] : output_) {
        if (length > capacity || capacity - length < kBlockSize)
            throw new TRUX_CalDataManager_Exception("CRxNVGenImpl: the Rx NV output of %u bytes is full.", capacity);
        uint8_t* at = buffer + length;
        PutLe16(at, kDataType);
        PutLe16(at + 2, key.first);
        PutLe16(at + 4, key.second);
        std::memcpy(at + 6, block.data() + 6, kBlockSize - 6);
        length += kBlockSize;
        ++blockCount_;
    }
}
