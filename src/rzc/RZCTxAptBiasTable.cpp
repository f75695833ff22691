// Bias, Icq and expected power of an XPT sweep's APT build entries from the
// APT characterization table.
#include <cstring>
#include <map>
#include <string>

#include "base/CApplicationException.h"
#include "repository/IGlobalRepository.h"
#include "rzc/RZCTxDataHandlerImpl.h"
#include "rzc/ResultNumerics.h"

namespace detail_RZCTxAptBiasTable {

constexpr size_t kPaState = 5, kBias = 262, kIcq = 775, kCount = 1287, kRgi = 1288, kPowerMode = 1800,
                 kExpectedPower = 1802, kOffsetSwitch = 4366, kOffsets = 4368;

[[noreturn]] void Fail(const std::string& text)
{
    throw CApplicationException("GENERAL_EXCEPTION", text, std::string(), -1, std::string());
}

void Put16(uint8_t* p, uint16_t v)
{
    std::memcpy(p, &v, sizeof(v));
}

} // namespace detail_RZCTxAptBiasTable

bool RZCTxDataHandler::RZCTxDataHandlerImpl::QueryRffeDeviceInfo(const CAptTableInfo*& table) const
{
    if (!GetGlobalRepository()->HasKey("AptCharTblV3Present"))
        return false;
    table = &CAptTableInfo::GetInstance();
    return true;
}

void RZCTxDataHandler::PopulateAptBiasAndIcq(int32_t technology, ESCLookupMap<RZCTxSweepParams>& lookupMap,
                                             uint8_t* payload)
{
    using namespace detail_RZCTxAptBiasTable;
    const CAptTableInfo* table = nullptr;
    if (!impl_->QueryRffeDeviceInfo(table))
        Fail("APT Bias Table not present in Global Repository");
    // The RF front-end device's identifiers are all wildcards: the map's
    // first entry is the device's settings.
    const RZCTxSweepParams* settings = nullptr;
    if (!lookupMap.Empty() && lookupMap.FindMatching(lookupMap.Entries().begin()->first))
        settings = lookupMap.Current();
    const int32_t channel = settings != nullptr ? settings->common.Ref_Channel : 0;
    int32_t subBand = 0;
    if (technology == 10)
        subBand = settings != nullptr && settings->common.Tx_Rx_BW_Type.size() == 2 ? 5 : 1;

    const size_t count = payload[kCount];  // at most 255: inside every per-entry array
    for (size_t i = 0; i < count; ++i) {
        const uint8_t pa = payload[kPaState + i];
        const uint16_t rgi = RZCReadField<uint16_t>(payload + kRgi + 2 * i);
        const double x = impl_->LookupAptBiasValue(uint32_t(channel), pa, rgi);
        const auto found = table->FindEntry(subBand, channel, pa);
        if (found == table->entries.end() || found->second.empty())
            Fail("APT Bias Char Table for Channel : " + std::to_string(channel) + ", PA: " + std::to_string(pa) +
                 " not found or does not have correct format. Please check the input XML file");
        std::map<double, int> biasMap, icqMap;
        for (const AptCharPoint& point : found->second) {
            biasMap[double(point.targetPowerDbm)] = int(point.bias);
            icqMap[double(point.targetPowerDbm)] = int(point.icq);
        }
        int bias = 0, icq = 0;
        InterpolateTableValue(biasMap, x, bias);
        StepTableValue(icqMap, x, icq);
        Put16(payload + kBias + 2 * i, uint16_t(bias));
        Put16(payload + kIcq + 2 * i, uint16_t(icq));
        const uint8_t mode = payload[kPowerMode];
        if (mode == 1) {
            const double offset = payload[kOffsetSwitch] == 1
                                      ? RZCReadField<int16_t>(payload + kOffsets + 2 * i)
                                      : 100.0;
            Put16(payload + kExpectedPower + 2 * i, uint16_t(int16_t(x * 10.0 - offset)));
        } else if (mode == 3) {
            Put16(payload + kExpectedPower + 2 * i, i == 0 ? uint16_t(int16_t(x * 10.0)) : uint16_t(0x0FFF));
        }
    }
}
