#pragma once
// The IDC parameter record of one lookup key of a band of an IDC sweep and
// the band entry that holds them.
#include <cstdint>
#include <vector>

#include "sweep/ESCLookupMap.h"

// The five IDC enables of the CalType section.
struct IDCCalTypeEnables {
    uint8_t Enable_JRF_IDC = 0;
    uint8_t Enable_IP2_IDC = 0;
    uint8_t Enable_Rx_RSB_IDC = 0;
    uint8_t Enable_Tx_RSB_IDC = 0;
    uint8_t Enable_CA_Rx_RSB_IDC = 0;
};

struct IDCJrfParams {
    uint8_t LNA_Gain_State = 255;  // 255: none
    std::vector<int32_t> BW_Type_List;
    uint8_t Action_Mask = 0;
};

// IP2_IDC, Tx_RSB_IDC, Rx_RSB_IDC and CA_Rx_RSB_IDC (the LNA list only in
// the Rx RSB kinds).
struct IDCSectionParams {
    std::vector<uint32_t> Freq_List_KHz;
    std::vector<uint32_t> BW_List_KHz;
    uint8_t RGI = 255;  // 255: none
    uint8_t Action_Mask = 0;
    uint32_t Reserved = 0;
    std::vector<int32_t> LNA_Gain_State_List;
};

struct IDCParamRecord {
    // Common
    uint8_t Use_Cal_Params = 0;
    std::vector<double> Freq_MHz{1950.0};
    uint16_t Poll_Interval_us = 0;
    uint32_t Poll_Timeout_us = 0;
    uint8_t IDC_Version = 0;
    uint8_t Enable_Delayed_Response = 0;
    uint8_t Enable_CommonCal_Check = 0;
    IDCCalTypeEnables calType;
    IDCJrfParams jrf;
    IDCSectionParams ip2;
    IDCSectionParams rxRsb;
    IDCSectionParams txRsb;
    IDCSectionParams caRxRsb;
};

// The key of a band's default IDC record: every field 0xFFFF but field 1, 0.
inline ESCLookupKey IDCDefaultKey()
{
    ESCLookupKey k;
    k.field[1] = 0;
    return k;
}

// One band of an IDC sweep: its IDC records by lookup key.
struct IDCSweepBand {
    int32_t band = 0;
    uint8_t subBand = 0;
    ESCLookupMap<IDCParamRecord> params;
};

// The band's default record: the one under the default key, else the first
// whose stored key accepts the default key (wildcards in the stored key, as
// the lookup maps match); null when there is none.
inline const IDCParamRecord* FindIDCDefault(const IDCSweepBand& b)
{
    const ESCLookupKey wild = IDCDefaultKey();
    for (const auto& e : b.params.Entries())
        if (e.first == wild)
            return &e.second;
    for (const auto& e : b.params.Entries())
        if (wild.Matches(e.first))
            return &e.second;
    return nullptr;
}

// Whether the band's default IDC settings enable any IDC kind.
inline bool IDCAnyKindEnabled(const IDCSweepBand& b)
{
    const IDCParamRecord* r = FindIDCDefault(b);
    if (r == nullptr)
        return false;
    const IDCCalTypeEnables& e = r->calType;
    return e.Enable_JRF_IDC == 1 || e.Enable_IP2_IDC == 1 || e.Enable_Rx_RSB_IDC == 1 || e.Enable_Tx_RSB_IDC == 1 ||
           e.Enable_CA_Rx_RSB_IDC == 1;
}
