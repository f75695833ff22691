#include "phonelib/rxnv/CRxFCompNVGenerator.h"

#include <algorithm>

#include "phonelib/ftm/TRUX_CalDataManager_Exception.h"

namespace detail_CRxFCompNVGenerator {

constexpr size_t kChannel = 34, kSelection = 1680, kColumn = 1686, kCalType = 1694, kGain = 1699;
constexpr size_t kDeviceMask = 16184, kActions = 16185, kLna = 16187, kKind = 58146;
constexpr size_t kDevice26 = 26, kDevice27 = 27;

void Put16(uint8_t* at, uint16_t v)
{
    at[0] = static_cast<uint8_t>(v);
    at[1] = static_cast<uint8_t>(v >> 8);
}

}  // namespace detail_CRxFCompNVGenerator

CRxFCompNVGenerator::CRxFCompNVGenerator(int rfMode, const ESCSweepRecord* records, uint16_t count,
                                         const RxNVGenParameter* parameter)
    : IRxNVGenerator(records, count), rfMode_(rfMode), parameter_(parameter)
{
}

uint16_t CRxFCompNVGenerator::GetDataTypeSize(uint16_t dataTypeId)
{
    if (dataTypeId != kDataType)
        throw TRUX_CalDataManager_Exception(
            " Size Requested for a NV data type is not supported by this implementation class");
    return kBlockSize;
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
    using detail_CRxFCompNVGenerator::Put16;
    GeneratedRecord& rec = generated_[{item.nvContainer, item.rxCalType}];
    auto ch = std::find(rec.channels.begin(), rec.channels.end(), item.nvChannel);
    if (ch == rec.channels.end()) {
        if (rec.channels.size() == 16)
            throw TRUX_CalDataManager_Exception(
                "CRxNVGenImpl: Trying to Insert 17th channel in the NV channel list. Only 16 channels are "
                "supported.This could happen if one of the Calibration Sweeps does not have correct Rx Calibration "
                "Type");
        rec.channels.push_back(item.nvChannel);
        ch = rec.channels.end() - 1;
    }
    const size_t position = static_cast<size_t>(ch - rec.channels.begin());
    if (std::find(rec.lnaStates.begin(), rec.lnaStates.end(), item.lnaState) == rec.lnaStates.end()) {
        if (rec.lnaStates.size() == 8)
            throw TRUX_CalDataManager_Exception("CRxNVGenImpl: Trying to Insert too many LNA states in the NV LNA list. "
                                                "Only 8 states are supported.");
        rec.lnaStates.push_back(item.lnaState);
    }
    if (parameter_->table[0] != 1)
        return;
    // The block has 8 LNA rows: a state beyond them has no place in it.
    if (item.lnaState > 7)
        throw TRUX_CalDataManager_Exception("CRxNVGenImpl: LNA state %u is outside the 8 rows of the NV block.",
                                            item.lnaState);
    uint8_t* b = rec.block.data();
    Put16(b, kDataType);
    Put16(b + 2, item.nvContainer);
    Put16(b + 4, item.rxCalType);
    Put16(b + 6 + 2 * position, item.nvChannel);
    Put16(b + 38 + 2 * (16 * item.lnaState + position), static_cast<uint16_t>(item.value));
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
    if (size != kBlockSize)
        return;
    const uint16_t id = static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
    if (id != kDataType)
        throw TRUX_CalDataManager_Exception("Unsupported datatype header received.");
    Block block;
    std::memcpy(block.data(), bytes, kBlockSize);
    output_[{static_cast<uint16_t>(bytes[2] | (bytes[3] << 8)), static_cast<uint16_t>(bytes[4] | (bytes[5] << 8))}] =
        block;
}

void CRxFCompNVGenerator::Serialize(uint8_t* buffer, uint32_t& length, uint32_t capacity)
{
    using detail_CRxFCompNVGenerator::Put16;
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
            throw TRUX_CalDataManager_Exception("CRxNVGenImpl: the Rx NV output of %u bytes is full.", capacity);
        uint8_t* at = buffer + length;
        Put16(at, kDataType);
        Put16(at + 2, key.first);
        Put16(at + 4, key.second);
        std::memcpy(at + 6, block.data() + 6, kBlockSize - 6);
        length += kBlockSize;
        ++blockCount_;
    }
}
