#pragma once
// The DC-compensation generator: one 68-byte block (data type 459) per
// key (1 for Rx calibration type 5015 records, else 0), two DC values per
// LNA state.
#include <array>
#include <map>
#include <vector>

#include "phonelib/rxnv/IRxNVGenerator.h"

class CRxDCCompNVGenerator : public IRxNVGenerator {
public:
    static constexpr uint16_t kDataType = 459;
    static constexpr uint16_t kBlockSize = 68;
    using Block = std::array<uint8_t, kBlockSize>;

    struct Item {
        uint16_t device = 0, nvChannel = 0, flag5015 = 0, resultIndex = 0, lnaState = 0;
        int32_t dc1 = 0, dc2 = 0;
    };
    struct GeneratedRecord {
        std::vector<uint16_t> lnaStates;
        Block block{};
    };

    CRxDCCompNVGenerator(int rfMode, const ESCSweepRecord* records, uint16_t count, const RxNVGenParameter* parameter);

    void Generate() override;
    bool IsDataTypeSupported(uint16_t dataTypeId) override { return dataTypeId == kDataType; }
    uint16_t GetDataTypeSize(uint16_t dataTypeId) override;
    void LoadExistingBlock(const uint8_t* bytes, uint32_t size) override;
    void Serialize(uint8_t* buffer, uint32_t& length, uint32_t capacity = kRxNvOutputBufferSize) override;
    uint16_t GetBlockCount() override { return blockCount_; }

    void ExtractItems(const ESCSweepRecord& record, std::vector<Item>& items);
    void InsertItem(const Item& item);

private:
    int rfMode_;
    const RxNVGenParameter* parameter_;
    std::map<uint16_t, GeneratedRecord> generated_;
    std::map<uint16_t, Block> output_;
};
