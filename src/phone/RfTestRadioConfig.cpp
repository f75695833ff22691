#include "phone/RfTestRadioConfig.h"

#include <cmath>
#include <cstdio>
#include <memory>

#include "base/CApplicationException.h"
#include "logging/LogUtilities.h"
#include "logging/streams/CUIManagerV1_0.h"
#include "phone/SUITE_PhoneHandleManager.h"
#include "phonelib/ftm/DlixFtmPropertyApi.h"
#include "phonelib/ftm/FtmPropertyList.h"
#include "repository/IGlobalRepository.h"

namespace detail_RfTestRadioConfig {

constexpr uint32_t kWcdma = 1, kGsm = 2, kLte = 3, kTdscdma = 4, kLteV2x = 8;
constexpr uint16_t kNone = kRfTestNoAllocation;

const char* const kRatePrefixes[7] = {"Pcc", "Scc1", "Scc2", "Scc3", "Scc4", "Scc5", "Scc6"};

[[noreturn]] void Fail(const std::string& text)
{
    throw CApplicationException("GENERAL_EXCEPTION", text, "", -1, "");
}

// One radio configure request with the first carrier's command word and
// technology (0 and 0 for no carrier); true for a good call with error code 0.
bool SendRadioConfigure(const std::vector<RfTestCarrier>& carriers, const FtmPropertyList& request,
                        FtmPropertyList& response, uint32_t& code)
{
    DLIX_HANDLE handle = SUITE_PhoneHandleManager::GetPhoneHandle(0xFFFF, 30000, -1);
    code = static_cast<uint32_t>(-999);
    uint32_t second = 0;
    const uint32_t first = carriers.empty() ? 0 : carriers.front().CommandSelector;
    const uint32_t technology = carriers.empty() ? 0 : carriers.front().RfTestTechnology;
    const bool ok =
        DLIX_FTM_RF_TEST_CMD_RADIO_CONFIGURE(handle, first, technology, &request, &response, &code, &second) != 0;
    return ok && code == 0;
}

}  // namespace detail_RfTestRadioConfig

bool BuildCarrierConfigureProperties(const std::vector<RfTestCarrier>& carriers, FtmPropertyList& list,
                                     uint32_t k)
{
    using namespace detail_RfTestRadioConfig;
    if (k >= carriers.size())
        return false;
    const RfTestCarrier& c = carriers[k];
    const uint32_t t = c.RfTestTechnology;
    bool fits = true;
    auto add = [&](uint32_t id, uint64_t value) { fits = RfTestAddProperty(list, id, value) && fits; };
    auto extras = [&](uint16_t pll, uint16_t nb, uint16_t lane, bool withOption) {
        if (withOption && t == kLte && c.LteOption != 0)
            add(22, 1);
        if (pll != kNone)
            add(18, pll);
        if (nb != kNone)
            add(35, nb);
        if (lane != kNone)
            add(36, lane);
    };
    auto rx = [&](int chain, uint32_t deviceId, bool withOption) {
        add(deviceId, c.Rx.Device[chain]);
        add(9, c.Rx.SigPath[chain]);
        add(10, c.Rx.AntPath[chain]);
        extras(c.Rx.PLLID[chain], c.Rx.NBID[chain], c.Rx.LaneID[chain], withOption);
    };
    const bool bandwidth = t == kLte || t == kLteV2x;
    add(1, k);
    rx(0, 3, true);
    if (!c.SingleRx) {
        rx(1, 4, true);
        if (c.FourRx && c.RxAntennaCount > 2 && (t == kLte || t == kWcdma)) {
            rx(2, 4, t == kLte);
            rx(3, 4, t == kLte);
        }
    }
    add(5, c.Band);
    add(6, c.DlChannel);
    if (bandwidth)
        add(7, c.Bandwidth);
    if (c.Technology == 2) {
        add(8, c.GsmSetting1);
        add(15, c.GsmSetting2);
    }
    if (!c.RxOnly) {
        add(2, k);
        add(3, c.Tx.Device);
        add(9, c.Tx.SigPath);
        extras(c.Tx.PLLID, c.Tx.NBID, c.Tx.LaneID, true);
        add(10, c.Tx.AntPath);
        add(5, c.Band);
        add(6, c.UlChannel);
        if (bandwidth)
            add(7, c.Bandwidth);
        if (c.Technology == 4)
            add(8, c.GsmSetting1);
        if (c.SecondTx) {
            add(2, k);
            add(3, c.Tx1.Device);
            add(9, c.Tx1.SigPath);
            add(18, c.Tx1.PLLID);
            if (c.Tx1.NBID != kNone)
                add(35, c.Tx1.NBID);
            if (c.Tx1.LaneID != kNone)
                add(36, c.Tx1.LaneID);
            add(10, c.Tx1.AntPath);
            add(5, c.Band);
            add(6, c.UlChannel);
            if (bandwidth)
                add(7, c.Bandwidth);
        }
    }
    if (c.FreqAdjustEnabled) {
        add(11, static_cast<uint64_t>(static_cast<int64_t>(c.FreqAdjust)));
        add(12, static_cast<uint64_t>(c.FreqAdjustWide));
        if (c.FreqAdjustFlag)
            add(13, 1);
    }
    if (c.ExtraFlag)
        add(19, 0);
    return fits;
}

bool BuildRadioConfigureRequest(const std::vector<RfTestCarrier>& carriers, FtmPropertyList& list, uint32_t lastIndex)
{
    list.count = 0;
    if (lastIndex >= carriers.size())
        return false;
    for (uint32_t k = 0; k <= lastIndex; ++k)
        if (!BuildCarrierConfigureProperties(carriers, list, k))
            return false;
    return true;
}

bool SplitTxPower(uint32_t power, int32_t allocationB, uint32_t& first, uint32_t& second)
{
    if (allocationB <= 0)
        return false;
    const double n = allocationB;
    const double c = 2.0 * std::pow(10.0, 0.3);
    const double p = power;
    first = static_cast<uint32_t>(static_cast<int64_t>(p + 10.0 * RoundToDecimalPlaces(10.0 * std::log10(n / (n + c)), 1)));
    second = static_cast<uint32_t>(static_cast<int64_t>(p + 10.0 * RoundToDecimalPlaces(10.0 * std::log10(c / (n + c)), 1)));
    return true;
}

bool BuildTxControlRequest(const std::vector<RfTestTxSetting>& settings, FtmPropertyList& list, std::string& error)
{
    using namespace detail_RfTestRadioConfig;
    list.count = 0;
    bool fits = true;
    auto add = [&](uint32_t id, uint64_t value) { fits = RfTestAddProperty(list, id, value) && fits; };
    auto s32 = [](int32_t v) { return static_cast<uint64_t>(static_cast<int64_t>(v)); };
    for (const RfTestTxSetting& s : settings) {
        const uint32_t t = s.technology;
        add(1, s.property1);
        add(2, s.property2);
        if (s.listMode != 0) {
            if (t == kGsm || t == kTdscdma) {
                const uint32_t count = std::min<uint32_t>(s.listCount, 8);
                for (uint32_t i = 0; i < count; ++i) {
                    add(11, s.property11);
                    add(10, s.list[i].property10);
                    add(4, s.list[i].property4);
                    add(3, s.list[i].property3);
                    if (t == kGsm)
                        add(8, s.list[i].property8);
                }
            }
            continue;
        }
        const bool lteGroups = t == kLte && s.secondGroup != 0;
        const bool split = (t == kLte && s.secondGroup == 1) || t == kLteV2x;
        uint32_t firstPower = s.txPower, secondPower = s.txPower;
        if (split && !SplitTxPower(s.txPower, s.allocationB, firstPower, secondPower)) {
            error = "The Tx power cannot be split into two groups: allocation B is " + std::to_string(s.allocationB) +
                    ", it must be above 0";
            return false;
        }
        add(4, firstPower);
        if (t == kLte || t == kLteV2x) {
            add(5, s32(s.allocationA));
            add(7, s32(s.allocationB));
            if (s.secondClusterA != 0 && s.secondClusterB != 0) {
                add(5, s32(s.secondClusterA));
                add(7, s32(s.secondClusterB));
            }
            add(9, s.property9);
            add(8, s.property8);
            add(11, s.property11);
            if (s.property15Enable == 1)
                add(15, s.property15);
            if (s.property12 != 10)
                add(12, s.property12);
            else if (s.property13 != 0x3FF)
                add(13, s.property13);
            if (lteGroups || t == kLteV2x) {
                add(3, s.property3);
                if (lteGroups)
                    add(20, 1);
                add(1, s.property1);
                add(2, s.property2);
                add(4, secondPower);
                add(5, s32(s.secondGroupA));
                add(7, s32(s.secondGroupB));
                add(9, s.property9);
                add(8, 2);
                add(11, s.property11);
                if (lteGroups)
                    add(20, 1);
            }
        } else if (t == kGsm) {
            add(10, s.property10);
            add(8, s.property8);
        } else if (t == kWcdma && s.property3 == 2) {
            add(18, s32(s.property18));
            add(19, s32(s.property19));
        }
        add(3, s.property3);
    }
    if (!settings.empty() && settings.front().extraQuery != 0)
        add(16, 0);
    if (!fits)
        error = "The Tx control request does not fit the property list of " + std::to_string(kRfTestMaxProperties) +
                " entries";
    return fits;
}

bool CFtmRfTestContext::FTM_RF_TEST_RadioConfigure(std::vector<RfTestCarrier> carrierList, uint32_t lastIndex)
{
    using namespace detail_RfTestRadioConfig;
    auto request = std::make_unique<FtmPropertyList>();
    auto response = std::make_unique<FtmPropertyList>();
    if (!BuildRadioConfigureRequest(carrierList, *request, lastIndex))
        Fail("Radio Configure request cannot be built for carriers 0 to " + std::to_string(lastIndex) + " of " +
             std::to_string(carrierList.size()));
    uint32_t code = 0;
    if (!SendRadioConfigure(carrierList, *request, *response, code)) {
        const std::string text = "Radio Configure response was received with - error code -" + RfTestErrorCodeText(code);
        Debug(text);
        Fail(text);
    }
    const uint32_t n = std::min(response->count, kRfTestMaxProperties);
    for (uint32_t k = 0; k <= lastIndex; ++k) {
        if (!carrierList[k].FreqAdjustEnabled)
            continue;
        for (uint32_t i = 0; i < n; ++i) {
            if (response->entries[i].type != 14)
                continue;
            lastFrequencyAdjust = static_cast<int32_t>(static_cast<uint32_t>(response->entries[i].value));
            uiManager->WriteDebug("Carrier " + std::to_string(k) + ": Tx Device = " +
                                      std::to_string(carrierList[k].Tx.Device) + "\nTotal Frequency adjust applied(Hz) =  " +
                                      std::to_string(lastFrequencyAdjust) + "\n",
                                  false);
        }
    }
    IGlobalRepository& repository = *GetGlobalRepository();
    if (repository.HasKey("Adc_Dac_Rate_Info")) {
        uint64_t index = 0;
        bool rx = true;
        for (uint32_t i = 0; i < n; ++i) {
            const uint32_t id = response->entries[i].type;
            const uint64_t value = response->entries[i].value;
            if (id == 1 || id == 2) {
                index = value;
                rx = id == 1;
            } else if (id == 31 && index <= 6) {
                const std::string prefix = kRatePrefixes[index];
                if (rx) {
                    repository.SetContainerItem<int64_t>(prefix + "_Adc_Rate", static_cast<int64_t>(value), 3);
                } else {
                    repository.SetContainerItem<int64_t>(prefix + "_DAC_Rate", static_cast<uint32_t>(value), 3);
                    repository.SetContainerItem<int64_t>(prefix + "_ETDAC_Rate", static_cast<uint32_t>(value >> 32), 3);
                }
            }
        }
    }
    return true;
}

bool CFtmRfTestContext::FTM_RF_TEST_RadioConfigureDrop(std::vector<RfTestCarrier> carrierList)
{
    using namespace detail_RfTestRadioConfig;
    auto request = std::make_unique<FtmPropertyList>();
    auto response = std::make_unique<FtmPropertyList>();
    if (!carrierList.empty() && carrierList.front().LteOption == 1)
        RfTestAddProperty(*request, 22, 1);
    uint32_t code = 0;
    if (!SendRadioConfigure(carrierList, *request, *response, code)) {
        uiManager->WriteDebug("Radio Configure response was received with error code " + RfTestErrorCodeText(code) + "\n", true);
        Fail("DLIX_FTM_RF_TEST_CMD_RADIO_CONFIGURE Drop command failed.");
    }
    return true;
}

bool CFtmRfTestContext::FTM_RF_TEST_TxControl(std::vector<RfTestTxSetting> settings)
{
    using namespace detail_RfTestRadioConfig;
    DLIX_HANDLE handle = SUITE_PhoneHandleManager::GetPhoneHandle(0xFFFF, 30000, -1);
    auto request = std::make_unique<FtmPropertyList>();
    auto response = std::make_unique<FtmPropertyList>();
    std::string error;
    if (!BuildTxControlRequest(settings, *request, error))
        Fail(error);
    uint32_t code = static_cast<uint32_t>(-999), second = 0;
    const uint32_t first = settings.empty() ? 0 : settings.front().commandWord;
    const uint32_t technology = settings.empty() ? 0 : settings.front().technology;
    const bool ok = DLIX_FTM_RF_TEST_CMD_TX_CONTROL(handle, first, technology, request.get(), response.get(), &code,
                                                   &second) != 0;
    if (!ok || code != 0)
        Fail("DLIX_FTM_RF_TEST_CMD_TX_CONTROL command failed.");
    return true;
}
