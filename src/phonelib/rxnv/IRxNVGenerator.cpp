#include "phonelib/rxnv/IRxNVGenerator.h"

#include "phonelib/band/CBandHelper.h"
#include "phonelib/ftm/TRUX_CalDataManager_Exception.h"

void EscRecordView::Check(size_t offset, size_t size)
{
    if (offset > EscRec::kSize || size > EscRec::kSize - offset)
        throw TRUX_CalDataManager_Exception("ESC record field at offset %zu (%zu bytes) lies outside the %zu-byte record",
                                            offset, size, EscRec::kSize);
}

uint16_t IRxNVGenerator::GetNVContainer(const RxNVGenParameter& parameter, uint32_t device, uint32_t column)
{
    if (device > 7)
        throw TRUX_CalDataManager_Exception(" Only a maximum of 8 Devices are supported. NV container is being "
                                            "requested for a unsupported device.");
    if (column > 7)
        throw TRUX_CalDataManager_Exception(" NV container column %u is outside the 8 columns of a device.", column);
    const uint16_t value = parameter.table[1 + 8 * device + column];
    if (value == 255)
        throw TRUX_CalDataManager_Exception(" NV container value can not be 255. Make sure the NV container values are "
                                            "correctly populated.Check RF Cal Param file.");
    return value;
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
