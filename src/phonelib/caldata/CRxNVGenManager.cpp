#include "phonelib/caldata/CRxNVGenManager.h"

#include <cstddef>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "phonelib/caldata/TRUX_CalDataManager.h"
#include "phonelib/caldata/TRUX_CalNVManager.h"
#include "phonelib/diag/DataLogFileHandler.h"
#include "phonelib/diag/DiagPacketBuffer.h"
#include "phonelib/ftm/TRUX_CalDataManager_Exception.h"
#include "phonelib/rxnv/CRxDCCompNVGenerator.h"
#include "phonelib/rxnv/CRxFCompNVGenerator.h"
#include "phonelib/rxnv/CRxRsbNVGenerator.h"

namespace detail_CRxNVGenManager {

constexpr int kMeasurementType = 241;
constexpr size_t kWorkBuffer = kRxNvOutputBufferSize;
constexpr size_t kPhoneMergeFlagOffset = offsetof(RxNVGenParameter, readBack);
static_assert(kPhoneMergeFlagOffset == 130, "the read-back flag follows the 65-entry table");

// The band is the generators' RF mode; the records and the parameter are
// the caller's, handed on unchanged.
std::array<std::unique_ptr<IRxNVGenerator>, 3> MakeGenerators(int32_t band, const void* records,
                                                              uint16_t recordCount, const void* parameters)
{
    const auto* sweep = static_cast<const ESCSweepRecord*>(records);
    const auto* parameter = static_cast<const RxNVGenParameter*>(parameters);
    return {std::make_unique<CRxFCompNVGenerator>(band, sweep, recordCount, parameter),
            std::make_unique<CRxRsbNVGenerator>(band, sweep, recordCount, parameter),
            std::make_unique<CRxDCCompNVGenerator>(band, sweep, recordCount, parameter)};
}

RxNvGeneratorFactory& Factory()
{
    static RxNvGeneratorFactory factory = MakeGenerators;
    return factory;
}

std::unique_ptr<uint8_t[]> ZeroBuffer()
{
    return std::make_unique<uint8_t[]>(kWorkBuffer); // value-initialised: zero-filled
}

void Log(TRUX_CalNVManager* store, const std::string& text)
{
    if (auto* manager = dynamic_cast<TRUX_CalDataManager*>(store))
        manager->LogCalText(LOG_FN, text);
}

} // namespace detail_CRxNVGenManager

void SetRxNvGeneratorFactory(RxNvGeneratorFactory factory)
{
    if (factory)
        detail_CRxNVGenManager::Factory() = std::move(factory);
    else
        detail_CRxNVGenManager::Factory() = detail_CRxNVGenManager::MakeGenerators;
}

CRxNVGenManager::CRxNVGenManager(int32_t band, const void* records, uint16_t recordCount, const void* parameters)
    : m_impl(std::make_unique<CRxNVGenManagerImpl>(band, records, recordCount, parameters))
{
}

CRxNVGenManager::~CRxNVGenManager() = default;

bool CRxNVGenManager::GenerateNV(int32_t nvModeId, RxNvContainer* container, TRUX_CalNVManager* nvManager)
{
    m_impl->SetImplParam(nvModeId, container, nvManager);
    m_impl->Generate();
    return true;
}

CRxNVGenManagerImpl::CRxNVGenManagerImpl(int32_t band, const void* records, uint16_t recordCount,
                                         const void* parameters)
    : m_parameters(static_cast<const uint8_t*>(parameters))
{
    m_owned = detail_CRxNVGenManager::Factory()(band, records, recordCount, parameters);
}

CRxNVGenManagerImpl::~CRxNVGenManagerImpl()
{
    // DC compensation, residual sideband, frequency compensation.
    for (size_t i = m_owned.size(); i-- > 0;)
        m_owned[i].reset();
}

void CRxNVGenManagerImpl::SetImplParam(int32_t nvModeId, RxNvContainer* container, TRUX_CalNVManager* nvManager)
{
    m_nvModeId = nvModeId;
    m_container = container;
    if (container == nullptr)
        throw new TRUX_CalDataManager_Exception(
            "CRxNVGenManagerImpl::SetImplParam: NULL pointer received for Rx NV container.");
    m_nvManager = nvManager;
    if (nvManager == nullptr)
        throw new TRUX_CalDataManager_Exception("CRxNVGenManagerImpl::SetImplParam: NULL pointer received for NV Manager.");
    if (m_parameters == nullptr)
        throw new TRUX_CalDataManager_Exception("CRxNVGenManagerImpl::SetImplParam: Cal NV generation Param is NULL");
}

void CRxNVGenManagerImpl::Generate()
{
    using namespace detail_CRxNVGenManager;
    for (const auto& g : m_owned)
        if (!g)
            throw new TRUX_CalDataManager_Exception(
                "CRxNVGenManager: an Rx NV generator is missing");
    m_generators.clear();
    for (const auto& g : m_owned)
        m_generators.push_back(g.get());
    for (IRxNVGenerator* g : m_generators)
        g->Generate();
    auto staged = ZeroBuffer();
    uint32_t length = kWorkBuffer;
    if (m_nvManager->GetElementBlob(staged.get(), &length, m_nvModeId, kMeasurementType, 0))
        ExtractOldNVData(std::move(staged), length);
    if (m_parameters[kPhoneMergeFlagOffset] != 0)
        MergeNVFromPhone();
    BuildAndStoreNV();
}

void CRxNVGenManagerImpl::ExtractOldNVData(std::unique_ptr<uint8_t[]> data, uint32_t size)
{
    if (size < 4 || !data)
        throw new TRUX_CalDataManager_Exception("CRxNVGenManager: Read NV structure data size is incorrect");
    const uint8_t* bytes = data.get();
    const auto count = static_cast<uint16_t>(bytes[2] | bytes[3] << 8);
    uint32_t remaining = size - 4;
    uint32_t position = 4;
    for (uint16_t e = 0; e < count; ++e) {
        if (remaining < 2)
            throw new TRUX_CalDataManager_Exception(
                "CRxNVGenManager: Not adequate raw bytes left to extract DataType header information. The Old NV "
                "information is incorrect");
        const auto id = static_cast<uint16_t>(bytes[position] | bytes[position + 1] << 8);
        IRxNVGenerator* owner = nullptr;
        for (IRxNVGenerator* g : m_generators)
            if (g->IsDataTypeSupported(id)) {
                owner = g;
                break;
            }
        if (owner == nullptr)
            return; // unknown size: the rest cannot be walked
        const uint16_t n = owner->GetDataTypeSize(id);
        if (n == 0 || n > remaining)
            throw new TRUX_CalDataManager_Exception("CRxNVGenManager: Not enough bytes left to extract NV data");
        owner->LoadExistingBlock(bytes + position, n);
        position += n;
        remaining -= n;
    }
}

void CRxNVGenManagerImpl::MergeNVFromPhone()
{
    using namespace detail_CRxNVGenManager;
    const int32_t nvId = m_nvManager->GetElementSpecByMeasurementType(m_nvModeId, kMeasurementType, 0).NvId();
    TRUX_CalNVManager::NvItemRecord item;
    uint16_t status = 7;
    if (!m_nvManager->ReadRfnvItemFromPhone(nvId, &item, &status) || status != 0 || item.data.empty())
        return;
    auto inflated = ZeroBuffer();
    unsigned long length = kWorkBuffer;
    const int result = TRUX_Uncompress(inflated.get(), &length, item.data.data(), item.data.size());
    if (result != 0) {
        // A partly inflated item is not parsed: nothing of the phone's copy
        // is merged.
        Log(m_nvManager, "CRxNVGenManagerImpl::MergeNVFromPhone: the Rx calibration NV " + std::to_string(nvId) +
                             " read from the phone does not decompress (zlib " + std::to_string(result) +
                             "); it is not merged");
        return;
    }
    ExtractOldNVData(std::move(inflated), static_cast<uint32_t>(length));
}

void CRxNVGenManagerImpl::BuildAndStoreNV()
{
    using namespace detail_CRxNVGenManager;
    uint8_t* out = m_container->data;
    std::memset(out, 0, 4);
    out[0] = 1;
    uint32_t total = 4;
    uint16_t entries = 0;
    for (IRxNVGenerator* g : m_generators) {
        auto buffer = ZeroBuffer();
        uint32_t length = 0;
        g->Serialize(buffer.get(), length, kRxNvOutputBufferSize);
        if (length == 0)
            continue;
        if (length > kWorkBuffer || length > RxNvContainer::kDataSize - total)
            throw new TRUX_CalDataManager_Exception(
                "CRxNVGenManager: merged Rx NV data of %lu bytes exceeds the %lu-byte container",
                static_cast<unsigned long>(total) + length, static_cast<unsigned long>(RxNvContainer::kDataSize));
        std::memcpy(out + total, buffer.get(), length);
        total += length;
        entries = static_cast<uint16_t>(entries + g->GetBlockCount());
        out[2] = static_cast<uint8_t>(entries & 0xFF);
        out[3] = static_cast<uint8_t>(entries >> 8);
    }
    if (total <= 4)
        return;
    m_nvManager->SetElementBlob(out, static_cast<int32_t>(total), m_nvModeId, kMeasurementType, 0, true, true,
                                m_container->nvInfo);
}
