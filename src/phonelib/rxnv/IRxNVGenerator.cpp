#include "phonelib/rxnv/IRxNVGenerator.h"

#include <memory>
#include <vector>

#include "phonelib/band/CBandHelper.h"
#include "phonelib/ftm/TRUX_CalDataManager_Exception.h"

void EscRecordView::Check(size_t offset, size_t size)
{
    if (offset > EscRec::kSize || size > EscRec::kSize - offset)
        throw new TRUX_CalDataManager_Exception("ESC record field at offset %zu (%zu bytes) lies outside the %zu-byte record",
                                            offset, size, EscRec::kSize);
}

uint16_t IRxNVGenerator::GetNVContainer(const RxNVGenParameter& parameter, uint32_t device, uint32_t column)
{
    if (device > 7)
        throw new TRUX_CalDataManager_Exception(" Only a maximum of 8 Devices are supported. NV container is being "
                                            "requested for a unsupported device.");
    if (column > 7)
        throw new TRUX_CalDataManager_Exception(" NV container column %u is outside the 8 columns of a device.", column);
    const uint16_t value = parameter.table[1 + 8 * device + column];
    if (value == 255)
        throw new TRUX_CalDataManager_Exception(" NV container value can not be 255. Make sure the NV container values are "
                                            "correctly populated.Check RF Cal Param file.");
    return value;
}

const char* const IRxNVGenerator::kChannelLimitText =
    "CRxNVGenImpl: Trying to Insert 17th channel in the NV channel list. Only 16 channels are supported.This could "
    "happen if one of the Calibration Sweeps does not have correct Rx Calibration Type";
const char* const IRxNVGenerator::kStateLimitText =
    "CRxNVGenImpl: Trying to Insert too many LNA states in the NV LNA list. Only 8 states are supported.";

void IRxNVGenerator::ThrowLimit(const char* text)
{
    throw new TRUX_CalDataManager_Exception("%s", text);
}

uint16_t IRxNVGenerator::CheckedDataTypeSize(uint16_t dataTypeId, uint16_t supportedId, uint16_t size)
{
    if (dataTypeId != supportedId)
        throw new TRUX_CalDataManager_Exception(
            " Size Requested for a NV data type is not supported by this implementation class");
    return size;
}

uint16_t IRxNVGenerator::GetFirstSetBit(uint16_t value)
{
    for (uint16_t bit = 0; bit < 16; ++bit)
        if ((value >> bit) & 1)
            return bit;
    return 0xFFFF;
}

uint16_t IRxNVGenerator::NvChannel(int rfMode, uint32_t channel)
{
    int nv = CBandHelper::CalculateDLChan(rfMode, static_cast<int>(channel));
    switch (rfMode) {
    case 20045: case 20065: case 20070: case 20071: case 20072: case 20084: case 20085: case 20249: case 20251:
    case 20254:
        nv -= static_cast<int>(CBandHelper::GetLTEBandParameters(rfMode).NOffsDL);
        break;
    default:
        break;
    }
    return static_cast<uint16_t>(nv);
}

void IRxNVGenerator::GenerateWithDerivedRecords(const std::function<bool(const ESCSweepRecord&)>& use,
                                                const std::function<void(const ESCSweepRecord&)>& process)
{
    constexpr size_t kChannel = 34, kSelection = 1680, kCalType = 1694, kGain = 1699, kDeviceMask = 16184,
                     kKind = 58146;
    std::vector<const ESCSweepRecord*> listA, listB;
    for (uint16_t i = 0; i < recordCount_; ++i) {
        const ESCSweepRecord& rec = records_[i];
        const EscRecordView r(rec);
        if (r.U16(kKind) == 112 || !use(rec))
            continue;
        const uint16_t type = r.U16(kCalType);
        const bool single = IsSingleBit(r.U16(kSelection));
        if (type == 15001 && single)
            listA.push_back(&rec);
        if (type == 15002 && single)
            listB.push_back(&rec);
        if (type != 15002)
            process(rec);
    }
    if (listB.empty())
        return;
    const uint32_t reference = EscRecordView(*listB.front()).U32(kChannel);
    std::vector<const ESCSweepRecord*> listC;
    for (const ESCSweepRecord* a : listA)
        if (EscRecordView(*a).U32(kChannel) == reference)
            listC.push_back(a);
    for (const ESCSweepRecord* a : listA) {
        auto y = std::make_unique<ESCSweepRecord>(*a);
        const EscRecordView av(*a);
        for (const ESCSweepRecord* b : listB) {
            const EscRecordView bv(*b);
            for (const ESCSweepRecord* c : listC) {
                const EscRecordView cv(*c);
                if (av.U16(kSelection) != bv.U16(kSelection) || av.U16(kSelection) != cv.U16(kSelection) ||
                    av.U8(kDeviceMask) != bv.U8(kDeviceMask) || av.U8(kDeviceMask) != cv.U8(kDeviceMask))
                    continue;
                const uint8_t mask = bv.U8(kDeviceMask);
                for (uint16_t d = 0; d < 8; ++d) {
                    if (((mask >> d) & 1) == 0)
                        continue;
                    const size_t at = kGain + 64 * d;
                    y->Set<uint16_t>(at, static_cast<uint16_t>(av.U16(at) - cv.U16(at) + bv.U16(at)));
                    y->Set<uint16_t>(kCalType, 15002);
                }
                process(*y);
            }
        }
    }
}
