// NV items the test has already computed, staged as they are: calibration
// channel lists, VBATT ADC readings and the common-calibration ESC Tx and Rx
// items.
#include <cmath>
#include <vector>

#include "phonelib/caldata/TRUX_CalDataManager.h"
#include "phonelib/caldata/TxLinRecords.h"
#include "phonelib/diag/DataLogFileHandler.h"
#include "phonelib/ftm/TRUX_CalDataManager_Exception.h"

namespace detail_CalChannelListNV {

TRUX_NamedIntVector Values(std::vector<long long> values)
{
    return TRUX_NamedIntVector{"IntVector", std::move(values)};
}

} // namespace detail_CalChannelListNV

void TRUX_CalDataManager::StoreCalChannelListNV(int nvModeId, int kind, const uint16_t* channels, int count,
                                                uint8_t* record, bool pending)
{
    SetTableNVMode(nvModeId);
    if (IsWCDMAAltMode(nvModeId))
        return;
    if (channels == nullptr || count < 0 || count > 16)
        throw new TRUX_CalDataManager_Exception("TRUX_CalDataManager::StoreCalChannelListNV: %d channels are outside 0 to 16",
                                            count);
    int type = 0;
    switch (kind) {
    case 0: type = 45; break;
    case 1: type = 46; break;
    case 2: type = 47; break;
    case 3: type = 97; break;
    case 4: type = IsCDMAMode(nvModeId) ? 108 : IsLTEMode(nvModeId) ? 46 : 0; break;
    case 5: type = IsCDMAMode(nvModeId) ? 113 : 0; break;
    default: break;
    }
    if (type == 0)
        return;
    TRUX_NamedIntVector values = detail_CalChannelListNV::Values({});
    values.values.assign(channels, channels + count);
    SetElementIntVector(values, nvModeId, type, 0, true, pending, record);
}

void TRUX_CalDataManager::VbattAdcCal(uint16_t minimum, uint16_t nominal, uint16_t maximum, uint8_t* record1,
                                      uint8_t* record2, uint8_t* record3, bool pending)
{
    SetElementIntVector(detail_CalChannelListNV::Values({minimum}), 255, 224, 0, true, pending, record1);
    SetElementIntVector(detail_CalChannelListNV::Values({nominal}), 255, 225, 0, true, pending, record2);
    SetElementIntVector(detail_CalChannelListNV::Values({maximum}), 255, 226, 0, true, pending, record3);
}

void TRUX_CalDataManager::ProcessCommonCalEscTxNV(int nvModeId, int path, int multiLinLength, bool pending,
                                                  uint8_t* txResults, const uint8_t* hdetFlags, uint8_t* hdetRecord,
                                                  uint8_t* txLimitRecord)
{
    using txlin_record::Get;
    const int state = path == 1 ? 1 : 0;
    if (hdetFlags != nullptr && hdetRecord != nullptr && hdetFlags[0] != 0) {
        const int type = path == 0 ? (hdetFlags[51] != 0 ? 15 : 7) : path == 1 ? 245 : path == 2 ? 93 : 7;
        TRUX_NamedIntVector values = detail_CalChannelListNV::Values({});
        for (size_t i = 0; i < 16; ++i)
            values.values.push_back(Get<uint16_t>(hdetRecord, 2 * i));
        SetElementIntVector(values, nvModeId, type, state, true, pending, hdetRecord + 160);
    }
    if (txLimitRecord != nullptr && Get<uint16_t>(txLimitRecord, 16) == 1) {
        const int type = path == 1 ? 246 : path == 2 ? 96 : 18;
        TRUX_NamedIntVector values = detail_CalChannelListNV::Values({});
        for (size_t i = 0; i < 16; ++i)
            values.values.push_back(static_cast<int8_t>(txLimitRecord[i]));
        SetElementIntVector(values, nvModeId, type, state, true, pending, txLimitRecord + 16);
    }
    if (txResults == nullptr)
        return;
    if (txResults[439451] != 0) {
        txResults[439451] |= 0x80;
        SetElementPayload(txResults + 439451, 225, nvModeId, 234, state, true, pending, txResults + 439676);
    }
    if (Get<uint16_t>(txResults, 2) > 0) {
        // The multi-linearizer data ends where its record area begins.
        if (multiLinLength < 0 || multiLinLength > 435466)
            throw new TRUX_CalDataManager_Exception(
                "TRUX_CalDataManager::ProcessCommonCalEscTxNV: multi-linearizer length %d is outside its area",
                multiLinLength);
        SetElementPayload(txResults, static_cast<size_t>(multiLinLength), nvModeId, 230, path, true, pending,
                          txResults + 435466);
    }
    if (txResults[456106] > 0) {
        const size_t length = 37 + 16u * Get<uint16_t>(txResults, 456141);
        if (length > 460239 - 456106)
            throw new TRUX_CalDataManager_Exception(
                "TRUX_CalDataManager::ProcessCommonCalEscTxNV: FBRx gain data of %u bytes is outside its area",
                static_cast<unsigned>(length));
        SetElementPayload(txResults + 456106, length, nvModeId, 236, 0, true, pending, txResults + 460239);
    }
    if (Get<uint16_t>(txResults, 464353) == 1)
        SetElementPayload(txResults + 464224, 129, nvModeId, 239, path, false, true, txResults + 464353);
    if (Get<uint16_t>(txResults, 452121) == 1)
        SetElementPayload(txResults + 451865, 256, nvModeId, 237, 0, true, pending, txResults + 452121);
    if (Get<uint16_t>(txResults, 468408) == 1)
        SetElementPayload(txResults + 468338, 70, nvModeId, 243, 0, true, pending, txResults + 468408);
}

void TRUX_CalDataManager::ProcessCommonCalEscRxNV(int nvModeId, int path, bool pending, uint8_t* rxResults,
                                                  const uint16_t* channels)
{
    using txlin_record::Get;
    if (!IsLTEMode(nvModeId) || rxResults == nullptr)
        return;
    int gainType = 25;
    int secondType = 0;
    int vsFreqType = 26;
    int kind = 1;
    switch (path) {
    case 0: secondType = 227; break;
    case 1: gainType = 27; secondType = 228; vsFreqType = 28; kind = 2; break;
    case 2: gainType = 98; vsFreqType = 99; kind = 4; break;
    case 3: gainType = 111; vsFreqType = 112; kind = 5; break;
    default: break;
    }
    TRUX_NamedIntVector gain = detail_CalChannelListNV::Values({});
    for (size_t i = 0; i < 16; ++i)
        gain.values.push_back(Get<int16_t>(rxResults, 56652 + 2 * i));
    TRUX_NamedIntVector vsFreq = detail_CalChannelListNV::Values({});
    for (size_t i = 0; i < 128; ++i)
        vsFreq.values.push_back(Get<int16_t>(rxResults, 60669 + 2 * i));
    SetElementIntVector(gain, nvModeId, gainType, 0, true, pending, rxResults + 56684);
    if (secondType != 0 && HasElementSpec(nvModeId, secondType, 0))
        SetElementIntVector(gain, nvModeId, secondType, 0, true, pending, rxResults + 56684);
    SetElementIntVector(vsFreq, nvModeId, vsFreqType, 0, true, pending, rxResults + 61181);
    if (channels != nullptr) {
        std::vector<uint8_t> scratch(3985, 0);
        StoreCalChannelListNV(nvModeId, kind, channels, 16, scratch.data(), pending);
    }
}
