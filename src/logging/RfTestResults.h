#pragma once
// One carrier of the phone's FTM RF-test commands (technology, band,
// channels, bandwidth, paths and their radio allocations), and the filter of
// the callback events after whose delivery no stop check is made.
#include <cstdint>

struct RfTestPathAllocation {
    uint16_t Device;
    uint16_t SigPath;
    uint16_t AntPath;
    uint16_t AntNum;
    uint16_t PLLID;
    uint16_t NBID;
    uint16_t LaneID;
};

struct RfTestRxAllocation {
    // Indexed by receive chain RX0 to RX3.
    uint16_t Device[4];
    uint16_t SigPath[4];
    uint16_t AntPath[4];
    uint16_t PLLID[4];
    uint16_t NBID[4];
    uint16_t LaneID[4];
    uint16_t AntNum[4];
};

// 999 in an allocation value: no allocation known.
inline constexpr uint16_t kRfTestNoAllocation = 999;

struct RfTestResults {
    uint32_t RfTestTechnology;
    uint32_t CommandSelector;
    uint8_t Technology;
    uint16_t Band;
    uint8_t SubBand;
    uint32_t UlChannel;
    uint32_t DlChannel;
    int32_t SubcarrierSpacing;
    uint32_t Bandwidth;
    bool SingleRx;
    bool RxOnly;
    bool FourRx;
    bool SecondTx;
    uint32_t RxAntennaCount;
    uint32_t CarrierIndex;
    RfTestPathAllocation Tx;
    RfTestRxAllocation Rx;
    RfTestPathAllocation Tx1;
    uint16_t LteOption;
    bool FreqAdjustEnabled;
    int32_t FreqAdjust;
    int64_t FreqAdjustWide;
    bool FreqAdjustFlag;
    bool ExtraFlag;
    int32_t ExtraQueryResult;  // the phone's answer to the extra query (first carrier)
    uint8_t GsmSetting1;
    uint8_t GsmSetting2;
    uint32_t PathID;
    int32_t NrOption;
};

// Puts the record into its default state: every allocation value 999, no
// flags, two receive antennas, GsmSetting2 1, NrOption -1, the other
// defaulted numbers 0. The carrier's technology, band, channels, selector,
// spacing and adjustment values are left as they are.
RfTestResults& RfTestResults_SetDefaults(RfTestResults& record);

// True for the update events 4 ("InternalEventCsmMmUpdate") and 5
// ("RFSwitchPathUpdate"): after their delivery the callback manager does not
// check for a stop request. Any 32-bit event code or enumeration is accepted.
bool IsUpdateEventCode(uint32_t code);
template <class Event>
bool IsUpdateEvent(const Event& event)
{
    return IsUpdateEventCode(static_cast<uint32_t>(event));
}
