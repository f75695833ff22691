#pragma once
// The consolidated Rx calibration NV of one band (measurement type 241):
// the element store's entries, then the phone's (on request), then the
// newly computed ones, each replacing entries of the same key, packed into
// the caller's container and stored.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "phonelib/caldata/CalNvItemRecord.h"
#include "phonelib/rxnv/IRxNVGenerator.h"

class TRUX_CalNVManager;

#pragma pack(push, 1)
struct RxNvContainer {
    static constexpr size_t kDataSize = 150532; // 4 + 512 x 294
    uint8_t data[kDataSize];
    uint8_t nvInfo[cal_nv_item_record::kSize];
};
#pragma pack(pop)

class CRxNVGenManagerImpl;

// Makes the frequency-compensation, residual-sideband and DC-compensation
// generators, in that order, from (band, ESC sweep records, record count,
// Rx NV generation parameter).
using RxNvGeneratorFactory = std::function<std::array<std::unique_ptr<IRxNVGenerator>, 3>(
    int32_t band, const void* records, uint16_t recordCount, const void* parameters)>;
// Replaces the generators the manager builds (tests); an empty factory
// restores the product's CRxFCompNVGenerator, CRxRsbNVGenerator and
// CRxDCCompNVGenerator.
void SetRxNvGeneratorFactory(RxNvGeneratorFactory factory);

class CRxNVGenManager {
public:
    CRxNVGenManager(int32_t band, const void* records, uint16_t recordCount, const void* parameters);
    virtual ~CRxNVGenManager();
    CRxNVGenManager(const CRxNVGenManager&) = delete;
    CRxNVGenManager& operator=(const CRxNVGenManager&) = delete;

    // True whenever it returns; failures throw TRUX_CalDataManager_Exception
    // by pointer (or pass the store's and the generators' through).
    bool GenerateNV(int32_t nvModeId, RxNvContainer* container, TRUX_CalNVManager* nvManager);

private:
    std::unique_ptr<CRxNVGenManagerImpl> m_impl;
};

class CRxNVGenManagerImpl {
public:
    CRxNVGenManagerImpl(int32_t band, const void* records, uint16_t recordCount, const void* parameters);
    ~CRxNVGenManagerImpl();

    void SetImplParam(int32_t nvModeId, RxNvContainer* container, TRUX_CalNVManager* nvManager);
    void ExtractOldNVData(std::unique_ptr<uint8_t[]> data, uint32_t size);
    void MergeNVFromPhone();
    void BuildAndStoreNV();
    void Generate();

private:
    int32_t m_nvModeId = 0;
    RxNvContainer* m_container = nullptr;
    TRUX_CalNVManager* m_nvManager = nullptr;
    std::vector<IRxNVGenerator*> m_generators;
    std::array<std::unique_ptr<IRxNVGenerator>, 3> m_owned; // frequency, residual sideband, DC
    const uint8_t* m_parameters = nullptr;
};
