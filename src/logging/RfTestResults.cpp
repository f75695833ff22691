#include "logging/RfTestResults.h"

namespace {
void SetNoAllocation(RfTestPathAllocation& a)
{
    a.Device = a.SigPath = a.AntPath = a.AntNum = a.PLLID = a.NBID = a.LaneID = kRfTestNoAllocation;
}
} // namespace

RfTestResults& RfTestResults_SetDefaults(RfTestResults& r)
{
    SetNoAllocation(r.Tx);
    SetNoAllocation(r.Tx1);
    for (int chain = 0; chain < 4; ++chain) {
        r.Rx.Device[chain] = r.Rx.SigPath[chain] = r.Rx.AntPath[chain] = kRfTestNoAllocation;
        r.Rx.PLLID[chain] = r.Rx.NBID[chain] = r.Rx.LaneID[chain] = r.Rx.AntNum[chain] = kRfTestNoAllocation;
    }
    r.SingleRx = r.RxOnly = r.FourRx = r.SecondTx = false;
    r.FreqAdjustEnabled = r.FreqAdjustFlag = r.ExtraFlag = false;
    r.ExtraQueryResult = 0;
    r.RxAntennaCount = 2;
    r.Bandwidth = 0;
    r.CarrierIndex = 0;
    r.LteOption = 0;
    r.PathID = 0;
    r.GsmSetting1 = 0;
    r.GsmSetting2 = 1;
    r.NrOption = -1;
    return r;
}

bool IsUpdateEventCode(uint32_t code) { return code - 4u <= 1u; }
