#include "phonelib/caldata/GsmTxStaticNv.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <vector>

#include "phonelib/caldata/GsmCalEntryPoints.h"
#include "phonelib/caldata/GsmEnhLinTxPredist.h"
#include "phonelib/caldata/GsmTxDaCal.h"
#include "phonelib/caldata/TRUX_CalDataManager.h"
#include "phonelib/ftm/TRUX_CalDataManager_Exception.h"

namespace detail_GsmTxStaticNv {

// Appends records inside a fixed capacity; passing it is refused.
class RecordWriter {
public:
    RecordWriter(uint8_t* base, size_t capacity, size_t position) : m_base(base), m_capacity(capacity), m_pos(position)
    {
    }
    void Need(size_t bytes) const
    {
        if (m_pos + bytes > m_capacity)
            throw new TRUX_CalDataManager_Exception(
                "TRUX_CalDataManager: GSM Tx NV records would pass the item's %u-byte capacity",
                static_cast<unsigned>(m_capacity));
    }
    void U8(uint8_t v)
    {
        Need(1);
        m_base[m_pos++] = v;
    }
    void U16(uint16_t v)
    {
        Need(2);
        m_base[m_pos++] = static_cast<uint8_t>(v & 0xFF);
        m_base[m_pos++] = static_cast<uint8_t>(v >> 8);
    }
    void Bytes(const void* data, size_t n)
    {
        Need(n);
        std::memcpy(m_base + m_pos, data, n);
        m_pos += n;
    }
    size_t Position() const { return m_pos; }

private:
    uint8_t* m_base;
    size_t m_capacity;
    size_t m_pos;
};

uint16_t GetU16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

void PutU16(uint8_t* p, uint16_t v)
{
    p[0] = static_cast<uint8_t>(v & 0xFF);
    p[1] = static_cast<uint8_t>(v >> 8);
}

int ItemTypeForKind(uint8_t kind)
{
    switch (kind) {
    case 0:
        return 193;
    case 2:
        return 194;
    case 4:
        return 195;
    default:
        return -1;
    }
}

// One curve record: identifier, 0 (AM-AM) or 1 (AM-PM), channel index,
// 128 int16 points (two halves of the channel block).
void CurveRecord(RecordWriter& w, uint16_t id, uint8_t which, uint8_t channel, const void* low, const void* high)
{
    w.U16(id);
    w.U8(which);
    w.U8(channel);
    w.Bytes(low, 128);
    w.Bytes(high, 128);
}

// Two value-set records per DA table: (0, i, first values x 100) and
// (1, i, second values x 100); entries past the value count are 0.
void DaTableRecords(RecordWriter& w, uint16_t id, const GsmTxV4DaData& da, uint16_t& count)
{
    const uint32_t tables = CapGsmCount(da.tableCount, 3);
    const uint32_t values = CapGsmCount(da.valuesPerTable, 16);
    for (uint32_t i = 0; i < tables; ++i)
        for (uint8_t which = 0; which < 2; ++which) {
            int16_t v[16] = {};
            for (uint32_t k = 0; k < values; ++k)
                v[k] = static_cast<int16_t>(
                    static_cast<int32_t>((which == 0 ? da.firstValues[i][k] : da.secondValues[i][k]) * 100.0));
            w.U16(id);
            w.U8(which);
            w.U8(static_cast<uint8_t>(i));
            w.Bytes(v, sizeof(v));
            ++count;
        }
}

std::unique_ptr<GsmEnhLinTxResult> Curves(TRUX_GsmTxNvGenerator& generator, uint16_t nvMode,
                                          const GsmEnhLinTxOptions& options, const GsmEnhLinTxSweepData& sweeps)
{
    auto result = std::make_unique<GsmEnhLinTxResult>();
    std::memset(result.get(), 0, sizeof(GsmEnhLinTxResult));
    if (sweeps.channelCount > 0)
        generator.DEVUD_GSM_EnhLinTx_Cal_Process_Predist_NV(nvMode, false, options, sweeps, *result);
    return result;
}

} // namespace detail_GsmTxStaticNv

void BuildGsmTxStaticItem(TRUX_CalDataManager& owner, uint16_t nvMode, uint8_t tableKind, const GsmTxDaResults& da,
                          uint32_t channelCount, uint16_t linearTxGain, int32_t referencePower,
                          const GsmEnhLinTxChannelBlock* curves, GsmTxEnhNvBuffer& buffer, bool cacheFlag)
{
    using namespace detail_GsmTxStaticNv;
    const uint32_t n = CapGsmCount(channelCount, 3);
    const uint16_t t = da.channels[0].gsmTableCount;

    uint8_t* item = buffer.item;
    std::memset(item, 0, GsmTxEnhNvBuffer::kHeaderSize);
    item[0] = static_cast<uint8_t>(n);
    for (uint32_t c = 0; c < 3; ++c)
        PutU16(item + 1 + 2 * c, da.channels[c].channel);
    PutU16(item + 7, static_cast<uint16_t>(referencePower));
    item[9] = static_cast<uint8_t>(linearTxGain & 0xFF);
    PutU16(item + 12, static_cast<uint16_t>(2 * t + n * (2 + 2 * t)));
    uint8_t* cleared = reinterpret_cast<uint8_t*>(&buffer) + offsetof(GsmTxEnhNvBuffer, cleared);
    for (uint32_t c = 0; c < n; ++c)
        for (size_t row = 0; row < 3; ++row)
            std::memset(cleared + 4 * (3 * row + c), 0, 4);

    RecordWriter w(item, GsmTxEnhNvBuffer::kItemSize, GsmTxEnhNvBuffer::kHeaderSize);
    const GsmTxDaChannelBlock& first = da.channels[0];
    for (uint16_t k = 0; k < t; ++k)
        for (uint8_t modulation = 0; modulation < 2; ++modulation) {
            const GsmTxDaTable& table = modulation == 0 ? first.gsmTables[k] : first.edgeTables[k];
            w.U16(106);
            w.U8(modulation);
            w.U8(static_cast<uint8_t>(table.paRange));
            w.U8(32);
            w.Bytes(table.rgi, 32);
        }
    for (uint32_t c = 0; c < n; ++c)
        for (uint16_t k = 0; k < t; ++k)
            for (uint8_t modulation = 0; modulation < 2; ++modulation) {
                const GsmTxDaTable& range = modulation == 0 ? first.gsmTables[k] : first.edgeTables[k];
                const GsmTxDaTable& table =
                    modulation == 0 ? da.channels[c].gsmTables[k] : da.channels[c].edgeTables[k];
                w.U16(107);
                w.U8(modulation);
                w.U8(static_cast<uint8_t>(c));
                w.U8(static_cast<uint8_t>(range.paRange));
                w.Bytes(table.power, 64);
            }
    for (uint32_t c = 0; c < n; ++c) {
        const GsmEnhLinTxChannelBlock& block = curves[c];
        CurveRecord(w, 108, 0, static_cast<uint8_t>(c), block.amamLow, block.amamHigh);
        CurveRecord(w, 109, 1, static_cast<uint8_t>(c), block.ampmLow, block.ampmHigh);
    }
    const int type = ItemTypeForKind(tableKind);
    if (type >= 0)
        owner.SetElementBlob(item, static_cast<int32_t>(w.Position()), nvMode, type, 0, true, cacheFlag,
                             buffer.nvResult);
}

void TRUX_GsmTxNvGenerator::DEVud_GSM_Tx_Enh_Cal_Generate_NV(uint16_t nvMode, uint32_t gsmCount,
                                                            const GsmTxDaPoint* gsmPoints, uint32_t edgeCount,
                                                            const GsmTxDaPoint* edgePoints,
                                                            const GsmEnhLinTxOptions& options,
                                                            const GsmEnhLinTxSweepData& sweeps,
                                                            GsmTxEnhNvBuffer& buffer, bool cacheFlag)
{
    using namespace detail_GsmTxStaticNv;
    auto da = std::make_unique<GsmTxDaResults>();
    std::memset(da.get(), 0, sizeof(GsmTxDaResults));
    DEVUD_GSM_Tx_DA_Cal_Results_v2(nvMode, gsmCount, gsmPoints, edgeCount, edgePoints, da.get(), false, false);
    const auto curves = Curves(*this, nvMode, options, sweeps);
    BuildGsmTxStaticItem(m_owner, nvMode, options.tableKind, *da, sweeps.channelCount, sweeps.linearTxGain,
                         curves->referencePower, curves->channels, buffer, cacheFlag);
}

void TRUX_GsmTxNvGenerator::DEVud_GSM_V4_Cal_Tx_Generate_NV(uint16_t nvMode, const GsmTxV4DaData& daData,
                                                           const GsmEnhLinTxOptions& options,
                                                           const GsmEnhLinTxSweepData& sweeps,
                                                           GsmTxV4NvBuffer& buffer, uint32_t orgPayloadSize,
                                                           bool cacheFlag)
{
    using namespace detail_GsmTxStaticNv;
    const auto curves = Curves(*this, nvMode, options, sweeps);
    uint8_t* item = buffer.item;
    buffer.amamMonotonic = curves->amamMonotonic;
    const uint32_t tables = CapGsmCount(daData.tableCount, 3);
    PutU16(item + 12, static_cast<uint16_t>(GetU16(item + 12) + 4 * tables));
    PutU16(item + 7, static_cast<uint16_t>(curves->referencePower));
    item[9] = static_cast<uint8_t>(sweeps.linearTxGain & 0xFF);
    if (orgPayloadSize == 0)
        throw new TRUX_CalDataManager_Exception("TRUX_CalDataManager::GSM_V4_Cal_Tx_Generate_NV: The size of the "
                                                "static NV, iOrgPayloadSize, cannot be 0 bytes. ");
    if (orgPayloadSize > GsmTxV4NvBuffer::kItemSize - GsmTxV4NvBuffer::kHeaderSize)
        throw new TRUX_CalDataManager_Exception(
            "TRUX_CalDataManager::GSM_V4_Cal_Tx_Generate_NV: static payload of %u bytes is larger than the item",
            orgPayloadSize);
    RecordWriter w(item, GsmTxV4NvBuffer::kItemSize, GsmTxV4NvBuffer::kHeaderSize + orgPayloadSize);
    uint16_t appended = 0;
    DaTableRecords(w, 110, daData, appended);
    const uint32_t channels = CapGsmCount(sweeps.channelCount, 3);
    for (uint32_t c = 0; c < channels; ++c) {
        const GsmEnhLinTxChannelBlock& block = curves->channels[c];
        CurveRecord(w, 108, 0, static_cast<uint8_t>(c), block.amamLow, block.amamHigh);
        CurveRecord(w, 109, 1, static_cast<uint8_t>(c), block.ampmLow, block.ampmHigh);
    }
    const int type = ItemTypeForKind(daData.tableKind);
    if (type >= 0)
        m_owner.SetElementBlob(item, static_cast<int32_t>(w.Position()), nvMode, type, 0, true, cacheFlag,
                               buffer.nvResult);
}

void TRUX_GsmTxNvGenerator::DEVud_GSM_V4_Cal_Tx_Generate_Consolidated_NV(uint16_t nvMode,
                                                                        const GsmTxV4DaData& daData,
                                                                        const GsmEnhLinTxOptions& options,
                                                                        const GsmEnhLinTxSweepData& sweeps,
                                                                        GsmTxConsolidatedNvBuffer& buffer,
                                                                        bool cacheFlag)
{
    using namespace detail_GsmTxStaticNv;
    const auto curves = Curves(*this, nvMode, options, sweeps);
    uint8_t* item = buffer.item;
    uint16_t count = GetU16(item + 2);
    size_t position = GsmTxConsolidatedNvBuffer::kHeaderSize;
    for (uint16_t r = 0; r < count; ++r) {
        if (position + 2 > GsmTxConsolidatedNvBuffer::kItemSize)
            throw new TRUX_CalDataManager_Exception("Unknown Variant Type seen in NV parsing");
        size_t span = 0;
        switch (GetU16(item + position)) {
        case 206:
            span = 5;
            break;
        case 234:
            span = 9;
            break;
        case 236:
            span = 37;
            break;
        case 237:
            span = 69;
            break;
        default:
            throw new TRUX_CalDataManager_Exception("Unknown Variant Type seen in NV parsing");
        }
        position += span;
    }
    buffer.amamMonotonic = curves->amamMonotonic;
    RecordWriter w(item, GsmTxConsolidatedNvBuffer::kItemSize, position);
    w.U16(235);
    w.U16(static_cast<uint16_t>(curves->referencePower));
    w.U8(static_cast<uint8_t>(sweeps.linearTxGain & 0xFF));
    ++count;
    DaTableRecords(w, 239, daData, count);
    const uint32_t channels = CapGsmCount(sweeps.channelCount, 3);
    for (uint32_t c = 0; c < channels; ++c) {
        const GsmEnhLinTxChannelBlock& block = curves->channels[c];
        CurveRecord(w, 238, 0, static_cast<uint8_t>(c), block.amamLow, block.amamHigh);
        CurveRecord(w, 240, 1, static_cast<uint8_t>(c), block.ampmLow, block.ampmHigh);
        count = static_cast<uint16_t>(count + 2);
    }
    PutU16(item + 2, count);
    m_owner.SetElementBlob(item, static_cast<int32_t>(w.Position()), nvMode, 248, 0, true, cacheFlag,
                           buffer.nvResult);
}


extern "C" {

unsigned char DLIX_DEVud_GSM_Tx_Enh_Cal_Generate_NV(DLIX_HANDLE handle, uint16_t iNvMode, int32_t,
                                                   uint32_t iGsmCount, const GsmTxDaPoint* pGsmPoints,
                                                   uint32_t iEdgeCount, const GsmTxDaPoint* pEdgePoints,
                                                   const GsmEnhLinTxOptions* pOptions,
                                                   const GsmEnhLinTxSweepData* pSweeps, GsmTxEnhNvBuffer* pBuffer,
                                                   unsigned char bCacheNV)
{
    return gsm_cal_frame::Run(handle, "DLIX_DEVud_GSM_Tx_Enh_Cal_Generate_NV", [&](TRUX_CalDataManager& m) {
        TRUX_GsmTxNvGenerator g(m);
        if (pOptions == nullptr || pSweeps == nullptr || pBuffer == nullptr)
            return false;
        g.DEVud_GSM_Tx_Enh_Cal_Generate_NV(iNvMode, iGsmCount, pGsmPoints, iEdgeCount, pEdgePoints, *pOptions,
                                           *pSweeps, *pBuffer, bCacheNV != 0);
        return true;
    });
}

unsigned char DLIX_DEVud_GSM_V4_Cal_Tx_Generate_NV(DLIX_HANDLE handle, uint16_t iNvMode, int32_t,
                                                  const GsmTxV4DaData* pDaData, const GsmEnhLinTxOptions* pOptions,
                                                  const GsmEnhLinTxSweepData* pSweeps, GsmTxV4NvBuffer* pBuffer,
                                                  uint32_t iOrgPayloadSize, unsigned char bCacheNV)
{
    return gsm_cal_frame::Run(handle, "DLIX_DEVud_GSM_V4_Cal_Tx_Generate_NV", [&](TRUX_CalDataManager& m) {
        TRUX_GsmTxNvGenerator g(m);
        if (pDaData == nullptr || pOptions == nullptr || pSweeps == nullptr || pBuffer == nullptr)
            return false;
        g.DEVud_GSM_V4_Cal_Tx_Generate_NV(iNvMode, *pDaData, *pOptions, *pSweeps, *pBuffer, iOrgPayloadSize,
                                          bCacheNV != 0);
        return true;
    });
}

unsigned char DLIX_DEVud_GSM_V4_Cal_Tx_Generate_Consolidated_NV(DLIX_HANDLE handle, uint16_t iNvMode, int32_t,
                                                               int32_t, int32_t, const GsmTxV4DaData* pDaData,
                                                               const GsmEnhLinTxOptions* pOptions,
                                                               const GsmEnhLinTxSweepData* pSweeps,
                                                               GsmTxConsolidatedNvBuffer* pBuffer, int32_t,
                                                               unsigned char bCacheNV)
{
    return gsm_cal_frame::Run(
        handle, "DLIX_DEVud_GSM_V4_Cal_Tx_Generate_Consolidated_NV", [&](TRUX_CalDataManager& m) {
            TRUX_GsmTxNvGenerator g(m);
            if (pDaData == nullptr || pOptions == nullptr || pSweeps == nullptr || pBuffer == nullptr)
                return false;
            g.DEVud_GSM_V4_Cal_Tx_Generate_Consolidated_NV(iNvMode, *pDaData, *pOptions, *pSweeps, *pBuffer,
                                                           bCacheNV != 0);
            return true;
        });
}

} // extern "C"
