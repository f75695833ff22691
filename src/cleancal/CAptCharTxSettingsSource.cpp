#include "cleancal/CAptCharTxSettingsSource.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "base/CApplicationException.h"
#include "cleancal/CRFCalCleanMeasurementManagerFactory.h"
#include "cleancal/CleanCalServices.h"
#include "cleancal/IRFCalCleanMeasurementManager.h"

namespace {
namespace detail_CAptCharTxSettingsSource {

class NoTables : public IAptCharTableLookup {
public:
    void LookupAptCharData(CAptTableInfo&, int32_t, uint8_t, uint8_t, uint16_t, uint16_t, uint16_t) override
    {
        cleancal_services::ThrowNotAvailable("The APT characterization table lookup");
    }
    void LookupAptCharDataByTech(CAptTableInfo&, int32_t, int32_t, uint8_t, uint8_t) override
    {
        cleancal_services::ThrowNotAvailable("The APT characterization table lookup by technology");
    }
};

IAptCharTableLookup* g_lookup = nullptr;

// The RFFE device type of the power amplifier.
constexpr uint8_t kPaDeviceType = 1;

}  // namespace detail_CAptCharTxSettingsSource
}  // namespace

IAptCharTableLookup* SetAptCharTableLookup(IAptCharTableLookup* lookup)
{
    IAptCharTableLookup* previous = detail_CAptCharTxSettingsSource::g_lookup;
    detail_CAptCharTxSettingsSource::g_lookup = lookup;
    return previous;
}

IAptCharTableLookup* AptCharTableLookup()
{
    static detail_CAptCharTxSettingsSource::NoTables none;
    return detail_CAptCharTxSettingsSource::g_lookup ? detail_CAptCharTxSettingsSource::g_lookup : &none;
}

CAptCharTxSettingsSource::CAptCharTxSettingsSource(IRFCalCleanMeasurementManager* manager, IAptCharTableLookup* lookup,
                                                   CAptTableInfo* table)
    : m_manager(manager), m_lookup(lookup), m_table(table)
{
}

void CAptCharTxSettingsSource::FillTxSettings(const AptCharTxQuery& q, RZCFBRxGainParams& params)
{
    IRFCalCleanMeasurementManager* manager = m_manager ? m_manager : CRFCalCleanMeasurementManagerFactory::getObject();
    uint16_t mfgId = 0;
    uint16_t productId = 0;
    uint16_t revisionId = 0;
    manager->UUT_Get_RFFE_Device_Info_V2(static_cast<uint8_t>(q.rfMode), q.txSignalPath, q.txRfmDevice, q.rxSignalPath,
                                         q.rxRfmDevice, detail_CAptCharTxSettingsSource::kPaDeviceType, mfgId,
                                         productId, revisionId);
    CAptTableInfo& table = m_table ? *m_table : CAptTableInfo::GetInstance();
    IAptCharTableLookup* lookup = m_lookup ? m_lookup : AptCharTableLookup();
    bool found = true;
    try {
        if (q.bandwidthTable)
            lookup->LookupAptCharDataByTech(table, q.technology, q.band, q.subBand, q.txSignalPath);
        else
            lookup->LookupAptCharData(table, q.rfMode, q.txSignalPath, q.txRfmDevice, productId, mfgId, revisionId);
    } catch (const CApplicationException&) {
        found = false;
    }
    table.lookupSucceeded = found ? 1 : 0;
    // A failed lookup leaves whatever an earlier one loaded: that belongs to
    // another PA, so the parameter file's settings stay.
    if (found)
        FillFromTable(table, q.channel, params);
}

bool CAptCharTxSettingsSource::FillFromTable(const CAptTableInfo& table, int32_t channel, RZCFBRxGainParams& p)
{
    const size_t n = std::min({p.Gain_State_List.size(), p.PA_State_List.size(), p.Tx_Power_dBm_List.size()});
    bool filled = false;
    for (size_t i = 0; i < n; ++i) {
        const int32_t paState = p.PA_State_List[i];
        auto best = table.entries.end();
        int64_t bestDistance = 0;
        for (auto it = table.entries.begin(); it != table.entries.end(); ++it) {
            if (std::get<2>(it->first) != paState || it->second.empty())
                continue;
            const int32_t ch = std::get<1>(it->first);
            const int64_t distance = std::llabs(int64_t(ch) - int64_t(channel));
            if (best == table.entries.end() || distance < bestDistance ||
                (distance == bestDistance && ch < std::get<1>(best->first))) {
                best = it;
                bestDistance = distance;
            }
        }
        if (best == table.entries.end())
            continue;
        const AptCharPoint* point = nullptr;
        for (const AptCharPoint& candidate : best->second)
            if (point == nullptr || std::fabs(candidate.targetPowerDbm - float(p.Tx_Power_dBm_List[i])) <
                                        std::fabs(point->targetPowerDbm - float(p.Tx_Power_dBm_List[i])))
                point = &candidate;
        if (p.Bias_List.size() <= i)
            p.Bias_List.resize(i + 1);
        if (p.Icq_List.size() <= i)
            p.Icq_List.resize(i + 1);
        p.Bias_List[i] = static_cast<uint16_t>(point->bias & 0xFFFF);
        p.Icq_List[i] = static_cast<uint16_t>(point->icq & 0xFFFF);
        filled = true;
    }
    return filled;
}

void InstallStationAptCharTxSettingsSource()
{
    static CAptCharTxSettingsSource station;
    if (AptCharTxSettingsSource() == nullptr)
        SetAptCharTxSettingsSource(&station);
}
