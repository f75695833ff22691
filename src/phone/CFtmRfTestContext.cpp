#include "phone/CFtmRfTestContext.h"

#include <cstdio>
#include <memory>

#include "base/CApplicationException.h"
#include "base/SuiteEnvironment.h"
#include "logging/streams/CUIManagerV1_0.h"
#include "phone/SUITE_PhoneHandleManager.h"
#include "phonelib/band/CBandHelper.h"
#include "phonelib/diag/DlixApi.h"
#include "phonelib/ftm/DlixFtmPropertyApi.h"
#include "phonelib/ftm/FtmPropertyList.h"
#include "platform/Clock.h"
#include "repository/IGlobalRepository.h"

namespace detail_CFtmRfTestContext {

constexpr uint32_t kWcdma = 1, kLte = 3, kNr5gSub6 = 7, kLteV2x = 8;

// The paths a carrier wants in the allocation request.
struct Wanted {
    bool rx1, rx23, tx, tx1;
};

Wanted RequestedPaths(const RfTestCarrier& c)
{
    const uint32_t t = c.RfTestTechnology;
    Wanted w{};
    w.rx1 = !c.SingleRx;
    w.rx23 = w.rx1 && c.FourRx && c.RxAntennaCount > 2 && (t == kLte || t == kNr5gSub6 || t == kWcdma);
    w.tx = !c.RxOnly;
    w.tx1 = w.tx && c.SecondTx;
    return w;
}

// The paths whose answers a carrier takes from the response.
Wanted ParsedPaths(const RfTestCarrier& c)
{
    const uint32_t t = c.RfTestTechnology;
    Wanted w{};
    w.rx1 = !c.SingleRx;
    w.rx23 = w.rx1 && c.FourRx &&
             (t == kNr5gSub6 || ((t == kLte || t == kWcdma) && c.RxAntennaCount > 2));
    w.tx = !c.RxOnly;
    w.tx1 = w.tx && c.SecondTx;
    return w;
}

uint32_t ExpectedPathCount(const RfTestCarrier& c)
{
    const uint32_t t = c.RfTestTechnology;
    uint32_t n = 1;
    if (!c.SingleRx)
        n += 1 + ((c.FourRx && (t == kLte || t == kWcdma || t == kNr5gSub6) && c.RxAntennaCount == 4) ? 2 : 0);
    if (!c.RxOnly)
        n += 1;
    return n;
}

}  // namespace detail_CFtmRfTestContext

std::string RfTestErrorCodeText(uint32_t code)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%04x", code);
    return text;
}

bool RfTestAddProperty(FtmPropertyList& list, uint32_t id, uint64_t value)
{
    if (list.count >= kRfTestMaxProperties)
        return false;
    list.entries[list.count].type = id;
    list.entries[list.count].value = value;
    ++list.count;
    return true;
}

CFtmRfTestContext::CFtmRfTestContext() : uiManager(GetUIManager()) {}

void CFtmRfTestContext::Debug(const std::string& text)
{
    uiManager->WriteDebug(text, true);
}

uint32_t CFtmRfTestContext::FTM_RF_TEST_OperatingModeToDiagMode(uint32_t operatingMode)
{
    switch (operatingMode) {
    case 0: return 6;
    case 1: return 3;
    case 2: return 1;
    case 5: return 4;
    case 6: return 5;
    case 7: return 2;
    default: throw CApplicationException("GENERAL_EXCEPTION", "Invalid System Operating Mode", "", -1, "");
    }
}

void CFtmRfTestContext::FTM_RF_TEST_EnterFtmForQuery(uint32_t& savedMode)
{
    DLIX_HANDLE handle = SUITE_PhoneHandleManager::GetPhoneHandle(0xFFFF, 30000, -1);
    uint32_t mode = 0;
    if (!DLIX_GetPhoneOperatingMode(handle, &mode)) {
        Debug("Could not check phone mode prior to RRA query. Result may be unreliable");
        return;
    }
    savedMode = mode;
    if (mode == 1)
        return;
    bool ok = DLIX_DIAG_CONTROL_F(handle, 5) != 0;
    platform::SleepMs(50);
    if (ok) {
        ok = DLIX_DIAG_CONTROL_F(handle, 3) != 0;
        platform::SleepMs(50);
    }
    if (!ok)
        Debug("Could not change phone mode to FTM before RRA query. Result may be unreliable");
}

void CFtmRfTestContext::FTM_RF_TEST_RestorePhoneMode(uint32_t savedMode)
{
    if (savedMode == 1)
        return;
    DLIX_HANDLE handle = SUITE_PhoneHandleManager::GetPhoneHandle(0xFFFF, 30000, -1);
    bool ok = DLIX_DIAG_CONTROL_F(handle, 5) != 0;
    platform::SleepMs(50);
    if (ok) {
        ok = DLIX_DIAG_CONTROL_F(handle, static_cast<int>(FTM_RF_TEST_OperatingModeToDiagMode(savedMode))) != 0;
        platform::SleepMs(50);
    }
    if (!ok)
        Debug("Could not restore phone mode after RRA query!");
}

bool CFtmRfTestContext::BuildAllocationRequest(FtmPropertyList& request)
{
    using namespace detail_CFtmRfTestContext;
    request.count = 0;
    const bool scs = GetGlobalRepository()->HasKey("SCS_KHz_Info");
    int nrIndex = -1, lteIndex = -1;
    bool fits = true;
    auto add = [&](uint32_t id, uint64_t value) { fits = RfTestAddProperty(request, id, value) && fits; };
    for (RfTestCarrier& c : carriers) {
        const uint32_t t = c.RfTestTechnology;
        const bool nr = t == kNr5gSub6;
        c.Tx.Device = c.Tx.SigPath = kRfTestNoAllocation;
        for (int chain = 0; chain < 2; ++chain)
            c.Rx.Device[chain] = c.Rx.SigPath[chain] = kRfTestNoAllocation;
        c.CarrierIndex = c.PathID;
        if (nr)
            c.CarrierIndex = static_cast<uint32_t>(++nrIndex);
        else if (t == kLte)
            c.CarrierIndex = static_cast<uint32_t>(++lteIndex);
        const Wanted w = RequestedPaths(c);
        // One block per path; rx/tx 1 or 2, chain, the two path kinds.
        auto block = [&](bool rx, uint32_t chain, uint32_t kind9, uint32_t kind10, bool tx1, bool wcdmaExtra) {
            add(1, c.CommandSelector);
            add(2, t);
            if (t == kLte && c.LteOption != 0 && !tx1 && !wcdmaExtra)
                add(18, 1);
            add(8, c.CarrierIndex);
            add(3, c.Band);
            add(4, rx ? c.DlChannel : c.UlChannel);
            if (tx1 || (!wcdmaExtra && (t == kLte || nr || t == kLteV2x)))
                add(5, c.Bandwidth);
            if (nr && c.NrOption != -1 && !wcdmaExtra)
                add(21, static_cast<uint64_t>(static_cast<int64_t>(c.NrOption)));
            add(6, rx ? 1 : 2);
            add(7, chain);
            add(9, kind9);
            add(10, kind10);
            if (nr && scs && !wcdmaExtra)
                add(22, static_cast<uint64_t>(static_cast<int64_t>(c.SubcarrierSpacing)));
        };
        block(true, 0, nr ? 1 : 0, 1, false, false);
        if (w.rx1)
            block(true, 1, nr ? 2 : 0, nr ? 1 : 2, false, false);
        if (w.rx23) {
            const bool extra = t == kWcdma;
            block(true, 2, 2, nr ? 1 : 2, false, extra);
            block(true, 3, 2, nr ? 1 : 2, false, extra);
        }
        if (w.tx)
            block(false, 0, 1, 1, false, false);
        if (w.tx1)
            block(false, 1, 1, 1, true, false);
    }
    if (!carriers.empty() && carriers.front().ExtraFlag)
        add(17, 0);
    return fits;
}

bool CFtmRfTestContext::ParseAllocationResponse(const FtmPropertyList& response)
{
    using namespace detail_CFtmRfTestContext;
    std::vector<uint16_t> device, sigPath, antPath, antNum, pll, nb, lane;
    const uint32_t n = std::min(response.count, kRfTestMaxProperties);
    for (uint32_t i = 0; i < n; ++i) {
        const uint16_t v = static_cast<uint16_t>(static_cast<uint32_t>(response.entries[i].value));
        switch (response.entries[i].type) {
        case 12: device.push_back(v); break;
        case 13: sigPath.push_back(v); break;
        case 14: antPath.push_back(v); break;
        case 15: antNum.push_back(v); break;
        case 16:
            pll.push_back(v);
            GetGlobalRepository()->SetInt("PLL_ID_info", 1, 3);
            break;
        case 24: nb.push_back(v); break;
        case 25: lane.push_back(v); break;
        case 17:
            if (!carriers.empty())
                carriers.front().ExtraQueryResult = static_cast<int32_t>(response.entries[i].value);
            break;
        default: break;
        }
    }
    size_t expected = 0;
    for (const RfTestCarrier& c : carriers)
        expected += ExpectedPathCount(c);
    if (device.size() < expected || sigPath.size() < expected || device.size() != sigPath.size())
        return false;
    size_t index = 0;
    auto take = [&](const std::vector<uint16_t>& list, uint16_t& field) {
        if (index < list.size())
            field = list[index];
    };
    auto path = [&](uint16_t& dev, uint16_t& sig, uint16_t& ant, uint16_t& num, uint16_t& p, uint16_t& nbId,
                    uint16_t& laneId) {
        take(device, dev);
        take(sigPath, sig);
        take(antPath, ant);
        take(antNum, num);
        take(pll, p);
        take(nb, nbId);
        take(lane, laneId);
        ++index;
    };
    for (RfTestCarrier& c : carriers) {
        const Wanted w = ParsedPaths(c);
        for (int chain = 0; chain < 4; ++chain) {
            if ((chain == 1 && !w.rx1) || (chain >= 2 && !w.rx23))
                continue;
            path(c.Rx.Device[chain], c.Rx.SigPath[chain], c.Rx.AntPath[chain], c.Rx.AntNum[chain], c.Rx.PLLID[chain],
                 c.Rx.NBID[chain], c.Rx.LaneID[chain]);
        }
        if (w.tx)
            path(c.Tx.Device, c.Tx.SigPath, c.Tx.AntPath, c.Tx.AntNum, c.Tx.PLLID, c.Tx.NBID, c.Tx.LaneID);
        if (w.tx1)
            path(c.Tx1.Device, c.Tx1.SigPath, c.Tx1.AntPath, c.Tx1.AntNum, c.Tx1.PLLID, c.Tx1.NBID, c.Tx1.LaneID);
    }
    return true;
}

bool CFtmRfTestContext::FTM_RF_TEST_QueryRadioAllocation(CFtmRfTestContext& owner, uint32_t& errorCode, bool logPaths)
{
    std::vector<RfTestCarrier>& list = owner.carriers;
    const int technology = !list.empty() && (list.front().RfTestTechnology == 6 || list.front().RfTestTechnology == 7)
                               ? 17
                               : 10;
    DLIX_HANDLE handle = SUITE_PhoneHandleManager::GetPhoneHandle(0xFFFF, 30000, technology);
    owner.lastAllocation.clear();
    auto request = std::make_unique<FtmPropertyList>();
    auto response = std::make_unique<FtmPropertyList>();
    errorCode = 0;
    uint32_t second = 0;
    bool ok = false;
    if (!owner.BuildAllocationRequest(*request)) {
        Debug("The FTM-RRA request does not fit the property list of " + std::to_string(kRfTestMaxProperties) +
              " entries");
    } else {
        const bool called = DLIX_FTM_RF_TEST_CMD_QUERY_RECOMMENDED_RADIO_ALLOCATION(handle, request.get(), response.get(),
                                                                                    &errorCode, &second) != 0;
        if (!called)
            response->count = 0;
        ok = errorCode == 0 && owner.ParseAllocationResponse(*response);
    }
    if (!ok) {
        Debug("The FTM-RRA command failed with error code " + RfTestErrorCodeText(errorCode));
        return false;
    }
    owner.lastAllocation = list;
    if (logPaths) {
        for (size_t k = 0; k < list.size(); ++k) {
            const RfTestCarrier& c = list[k];
            auto line = [&](const char* name, uint16_t dev, uint16_t sig, uint16_t pll, uint16_t nb, uint16_t lane,
                            uint16_t ant, uint16_t num) {
                Debug("Carrier " + std::to_string(k) + name + std::to_string(dev) + " Sig Path = " +
                      std::to_string(sig) + " PLL ID = " + std::to_string(pll) + " NB ID = " + std::to_string(nb) +
                      " Lane ID = " + std::to_string(lane) + " Ant Path = " + std::to_string(ant) +
                      " Ant Num = " + std::to_string(num));
            };
            static const char* const kRxNames[4] = {": RX0 Device = ", ": RX1 Device = ", ": RX2 Device = ",
                                                    ": RX3 Device = "};
            for (int chain = 0; chain < 4; ++chain) {
                if ((chain == 1 && c.SingleRx) || (chain >= 2 && !c.FourRx))
                    continue;
                line(kRxNames[chain], c.Rx.Device[chain], c.Rx.SigPath[chain], c.Rx.PLLID[chain], c.Rx.NBID[chain],
                     c.Rx.LaneID[chain], c.Rx.AntPath[chain], c.Rx.AntNum[chain]);
            }
            if (!c.RxOnly) {
                line(": TX Device = ", c.Tx.Device, c.Tx.SigPath, c.Tx.PLLID, c.Tx.NBID, c.Tx.LaneID, c.Tx.AntPath,
                     c.Tx.AntNum);
                if (c.SecondTx)
                    line(": TX1 Device = ", c.Tx1.Device, c.Tx1.SigPath, c.Tx1.PLLID, c.Tx1.NBID, c.Tx1.LaneID,
                         c.Tx1.AntPath, c.Tx1.AntNum);
            }
        }
    }
    return true;
}

bool CFtmRfTestContext::FTM_RF_TEST_CapabilityQuery(uint32_t technology, uint32_t firstWord, int32_t value1,
                                                    uint32_t value2, RfTestCapabilityResult& result)
{
    DLIX_HANDLE handle = SUITE_PhoneHandleManager::GetPhoneHandle(0xFFFF, 30000, -1);
    auto request = std::make_unique<FtmPropertyList>();
    auto response = std::make_unique<FtmPropertyList>();
    if (value1 != 0) {
        RfTestAddProperty(*request, 1, static_cast<uint64_t>(static_cast<int64_t>(value1)));
        if (value2 != 0)
            RfTestAddProperty(*request, 2, value2);
    }
    const bool ok = DLIX_FTM_RF_TEST_CMD_COMMAND_CAPABILITY_QUERY(handle, firstWord, technology, request.get(),
                                                                 response.get(), &result.ftmErrorCode,
                                                                 &result.secondStatus) != 0;
    const uint32_t n = std::min(response->count, kRfTestMaxProperties);
    for (uint32_t i = 0; i < n; ++i) {
        const FtmProperty& p = response->entries[i];
        switch (p.type) {
        case 3: result.wordA = p.value; break;
        case 4: result.wordB = p.value; break;
        case 5: result.wordC = p.value; break;
        case 6: result.wordD = p.value; break;
        default: break;
        }
    }
    if (!ok) {
        Debug("DLIX_FTM_RF_TEST_CMD_COMMAND_CAPABILITY_QUERY command failed.");
        return false;
    }
    return true;
}

bool CFtmRfTestContext::FTM_RF_TEST_CheckSupport()
{
    IGlobalRepository& repository = *GetGlobalRepository();
    carriers.clear();
    RfTestCarrier carrier{};
    RfTestResults_SetDefaults(carrier);
    carrier.RfTestTechnology = 1;
    carrier.CommandSelector = 0;
    carrier.Technology = 1;
    carrier.Band = 1;
    carrier.SubBand = 0;
    carrier.UlChannel = 9750;
    carrier.DlChannel = static_cast<uint32_t>(CBandHelper::CalculateDLChan(100, 9750));
    carrier.SubcarrierSpacing = 0;
    carrier.Bandwidth = 0;
    carrier.SingleRx = true;
    carrier.RxOnly = true;
    carrier.FreqAdjust = 0;
    carrier.FreqAdjustWide = 0;
    if (useConfiguredBand) {
        carrier.RfTestTechnology = configuredTechnology;
        const int bandType = CBandHelper::BandNumberToBandType(
            configuredBand, CBandHelper::FTMRFTechToTechFamily(static_cast<int>(configuredTechnology)));
        int mid = 0;
        CBandHelper::GetMidChannel(bandType, 0, mid);
        carrier.DlChannel = static_cast<uint32_t>(mid);
        carrier.UlChannel = static_cast<uint32_t>(CBandHelper::CalculateULChan(bandType, mid));
        carrier.Band = static_cast<uint16_t>(CBandHelper::RFModeToBandNumber(CBandHelper::NVModeToRFMode(bandType)));
    }
    carriers.push_back(carrier);
    Debug("Testing phone's FTM command compatibility...");
    uint32_t savedMode = 999;
    FTM_RF_TEST_EnterFtmForQuery(savedMode);
    uint32_t errorCode = 0;
    bool result = FTM_RF_TEST_QueryRadioAllocation(*this, errorCode, true);
    if (result) {
        Debug("Phone is capable of using FTM-RF-TEST");
        repository.SetString("FTMRFTestSupported", "YES", 2);
        suite_environment::Set("FTMRFTestSupported", "1");
        if (repository.HasKey("PLL_ID_info")) {
            suite_environment::Set("PLL_ID_info", "1");
            RfTestCapabilityResult capability;
            result = FTM_RF_TEST_CapabilityQuery(carriers.front().RfTestTechnology, 0, 1, 0xFFFF, capability);
            if (result && capability.ftmErrorCode == 0 && capability.secondStatus == 0) {
                if ((capability.wordB >> 26) & 1) {
                    repository.SetInt("SCS_KHz_Info", 1, 3);
                    suite_environment::Set("SCS_Khz_Info", "1");
                }
                if ((capability.wordB >> 35) & 1)
                    repository.SetInt("NB_ID_Info", 1, 3);
            }
            Debug("Command Capability Query Response - Query Cmd - " + std::to_string(capability.wordA) +
                  " query_prop - " + std::to_string(capability.wordB) + " Error Code - " +
                  std::to_string(capability.ftmErrorCode));
        }
    } else {
        Debug("Standard FTM-RF command set will be used");
    }
    FTM_RF_TEST_RestorePhoneMode(savedMode);
    return result;
}

std::vector<RfTestCarrier>& CFtmRfTestContext::FTM_RF_TEST_CheckSupportAndGetCarriers(
    std::vector<RfTestCarrier>& out)
{
    FTM_RF_TEST_CheckSupport();
    out = carriers;
    return out;
}
