// APT bias before a sweep: the PA bias voltage and quiescent current of each
// Tx record, interpolated in the APT bias characterization at the power the
// first sweep measured for the record's channel, PA state and RGI.
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "base/CApplicationException.h"
#include "logging/CTimeProfiler.h"
#include "repository/IGlobalRepository.h"
#include "sweep/CAptTableInfo.h"
#include "sweep/ESCAptLookups.h"
#include "sweep/ESCRecordSetters.h"
#include "sweep/EscComputeLookups.h"
#include "sweep/agents/EscRecordRoles.h"
#include "sweep/handler/CESCMeasHandler.h"
#include "sweep/handler/HandlerShared.h"

namespace detail_ComputeAptBias {

constexpr size_t kFirstSweepValue = 4286;  // uint16

struct FirstSweepPoint {
    double power = 0.0;  // dBm
    uint16_t value = 0;
};
using FirstSweepTable = std::map<std::tuple<int32_t, int32_t, int32_t>, FirstSweepPoint>;  // channel, PA, RGI

bool KeyMatches(int32_t a, int32_t b) { return a == b || a == -1 || b == -1; }

const FirstSweepPoint* FindPoint(const FirstSweepTable& table, int32_t channel, int32_t pa, int32_t rgi)
{
    const auto exact = table.find({channel, pa, rgi});
    if (exact != table.end())
        return &exact->second;
    for (const auto& [key, point] : table)
        if (KeyMatches(std::get<0>(key), channel) && KeyMatches(std::get<1>(key), pa) &&
            KeyMatches(std::get<2>(key), rgi))
            return &point;
    return nullptr;
}

// The standard decimal conversion of one listed channel.
int32_t ToChannel(const std::string& text)
{
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(begin, &end, 10);
    if (end == begin)
        throw CApplicationException("GENERAL_EXCEPTION", "invalid stoi argument", "", -1, "");
    if (errno == ERANGE || v < INT32_MIN || v > INT32_MAX)
        throw CApplicationException("GENERAL_EXCEPTION", "stoi argument out of range", "", -1, "");
    return int32_t(v);
}

std::vector<std::string> SplitAtComma(const std::string& text)
{
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    while (true) {
        const auto comma = text.find(',', start);
        parts.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos)
            return parts;
        start = comma + 1;
    }
}

} // namespace detail_ComputeAptBias

void CESCMeasHandler::APT_Bias_Compute(CESCParams& params, uint16_t index, uint16_t computeFrom)
{
    using namespace detail_ComputeAptBias;
    using namespace EscRole;
    CTimeProfiler::CTimestamp profile("CESCMeasHandler::APT_Bias_Compute", esc_handler::kProfileCategory);
    esc_handler::CheckIndex(params, index);
    const ESCSweepInfo& info = params.sweepInfos[index];
    const int32_t rfMode = info.groups.Common.RfMode;
    const uint8_t txDevice = info.groups.Devices.MasterDevice;
    const unsigned d = txDevice & 7u;

    CAptTableInfo::Map biasChar;
    IGlobalRepository* repository = GetGlobalRepository();
    if (repository != nullptr && repository->HasKey("AptCharTblV3Present")) {
        uint16_t manufacturer = 0, product = 0, revision = 0;
        RequireMeasurementManager("CESCMeasHandler::APT_Bias_Compute")
            .UUT_Get_RFFE_Device_Info(uint8_t(rfMode), txDevice, 1, manufacturer, product, revision,
                                      params.rffeSelector);
        ESC_LookupAptCharDataForDevice(biasChar, rfMode, txDevice, manufacturer, product, revision);
    }

    const std::string& listText = info.groups.AptChannelList;
    std::vector<int32_t> channels;
    if (!listText.empty())
        for (const std::string& part : SplitAtComma(listText))
            channels.push_back(ToChannel(part));
    else
        channels.push_back(-1);  // each first-sweep record's own channel

    const int32_t lowPowerPa = info.groups.RefCal.LowPowerThresholdPa;
    const int32_t lowPowerRgi = int32_t(info.groups.RefCal.LowPowerThresholdRgi);
    FirstSweepTable first;
    for (int32_t listed : channels) {
        int32_t passChannel = listed;
        for (size_t j = 0; j < params.sweeps.size() && j < params.sweepInfos.size(); ++j) {
            if (params.sweepInfos[j].groups.Compute.ParamIndex != computeFrom)
                continue;
            for (const ESCSweepRecord& r : params.sweeps[j].records) {
                const uint8_t pa = r.U8(PaState(d));
                if (r.U8(kTesterMeasured) != 1 || pa == 255)
                    continue;
                const int32_t channel = listed != -1 ? listed : r.Get<int32_t>(EscRec::kChannels);
                first.insert({{channel, pa, r.U8(Rgi(d))},
                              {ESC_GetMeasuredTxPowerDb10(r) / 10.0, r.U16(kFirstSweepValue)}});
                if (listed == -1)
                    passChannel = channel;
            }
        }

        uint32_t heldBias = 0, heldIcq = 0;
        auto& records = params.sweeps[index].records;
        for (size_t k = 0; k < records.size(); ++k) {
            ESCSweepRecord& r = records[k];
            const uint16_t kind = r.U16(EscRec::kSegmentKind);
            const int32_t pa = r.U8(PaState(d));
            if (r.U8(kTesterMeasured) != 1 || kind == 4 || kind == 5 || (kind >= 11 && kind <= 14) || pa == 255)
                continue;
            const int32_t rgi = r.U8(Rgi(d));
            const auto entry = biasChar.find({int32_t(r.U16(EscRec::kTxLevelKey)), passChannel, pa});
            if (entry == biasChar.end() || entry->second.empty()) {
                std::ostringstream text;
                text << "Bias Char Table for Channel : " << passChannel << ", PA: " << pa << " and RGI: " << rgi
                     << " not found or does not have correct format. Please check the input XML file";
                Fail(text.str());
            }
            const FirstSweepPoint* point = FindPoint(first, passChannel, pa, rgi);
            const double power = point != nullptr ? point->power : -999.9;
            if (power < -999.0) {
                std::ostringstream text;
                text << "Power for combination of Channel : " << passChannel << ", PA " << pa << ", RGI " << rgi
                     << " not found in First Sweep Measurements. Check if parameters are different from first "
                        "sweep.";
                Fail(text.str());
            }
            std::map<double, int32_t> biasPoints, icqPoints;
            for (const AptCharPoint& p : entry->second) {
                biasPoints.insert({double(p.targetPowerDbm), int32_t(p.bias)});
                icqPoints.insert({double(p.targetPowerDbm), int32_t(p.icq)});
            }
            uint32_t bias = uint32_t(InterpolateValueAtPower(biasPoints, power));
            uint32_t icq = uint32_t(ValueAtOrAbovePower(icqPoints, power));
            // Below the threshold RGI of the low-power PA state an internal
            // calibration keeps the settings of the threshold RGI.
            if (ESC_IsInternalCalSweepType(r.U16(EscRec::kSweepNumber)) && pa == lowPowerPa) {
                if (rgi == lowPowerRgi) {
                    heldBias = bias;
                    heldIcq = icq;
                } else if (rgi < lowPowerRgi && heldBias != 0) {
                    bias = heldBias;
                    icq = heldIcq;
                }
            }
            r.Set<uint32_t>(PaBias(d), bias);
            r.Set<uint32_t>(PaCurrent(d), icq & 0xFFFFu);
            r.Set<uint16_t>(kFirstSweepValue, point != nullptr ? point->value : uint16_t(0));
            if (r.U16(EscRec::TxMeasEntry(d)) == 1 && k > 0) {
                records[k - 1].Set<uint32_t>(PaBias(d), bias);
                records[k - 1].Set<uint32_t>(PaCurrent(d), icq & 0xFFFFu);
            }
        }
    }
}
