// RF path and device selection of the self-calibration agents.
#include <algorithm>
#include <string>

#include "base/CApplicationException.h"
#include "cleancal/IRFCalCleanMeasurementManager.h"
#include "keys/rfpath/HierarchicalRFConfigRepository.h"
#include "repository/IGlobalRepository.h"
#include "sweep/CAptTableInfo.h"
#include "sweep/ESCAptLookups.h"
#include "sweep/RFConfigQuickAccess.h"
#include "sweep/agents/CESCSweepAgentSeqCal.h"

namespace detail_CESCSweepAgentSeqCalPaths {

constexpr uint8_t kPRx = 0, kDRx = 1, kTx = 2;

std::vector<int32_t> Query(BandPathInfo& table, uint8_t direction, const std::vector<uint8_t>& filter)
{
    std::vector<int32_t> out;
    table.SelectByCalAction({direction}, filter, out);
    return out;
}

bool Contains(const std::vector<int32_t>& list, int32_t value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

// True when some path of the list names `path` as its associated path.
bool IsAssociatedOfAny(BandPathInfo& table, const std::vector<int32_t>& list, int32_t path)
{
    for (int32_t p : list)
        if (const BandPathRecord* r = table.GetPath(p))
            if (r->associatedRxIndex == path)
                return true;
    return false;
}

int32_t Associated(BandPathInfo& table, int32_t path)
{
    const BandPathRecord* r = table.GetPath(path);
    return r == nullptr ? -1 : r->associatedRxIndex;
}

int32_t AssociatedTx(BandPathInfo& table, int32_t path)
{
    const BandPathRecord* r = table.GetPath(path);
    return r == nullptr ? -1 : r->associatedTxIndex;
}

// Receive paths: PRx not yet listed, then DRx unless (with `dropAssociated`)
// a listed path has it as its associated path.
void AddRxPaths(BandPathInfo& table, bool prx, bool drx, const std::vector<uint8_t>& filter, bool dropAssociated,
                std::vector<int32_t>& rx)
{
    if (prx)
        for (int32_t p : Query(table, kPRx, filter))
            if (!Contains(rx, p))
                rx.push_back(p);
    if (drx)
        for (int32_t p : Query(table, kDRx, filter))
            if (!(dropAssociated && IsAssociatedOfAny(table, rx, p)))
                rx.push_back(p);
}

// Steps shared by both APT look-ups: the RFFE identity from the phone, then
// the characterization data (by technology only when allowed and the 3.1
// table is loaded). Missing tables and failed look-ups leave the flag 0.
void FillAptCharData(IRFCalCleanMeasurementManager& mm, int32_t device, int32_t technology, int32_t band,
                     uint8_t subBand, uint32_t signalPath, uint32_t rfmDevice, uint32_t assocRxSignalPath,
                     uint32_t assocRxRfmDevice, bool byTechAllowed, CAptTableInfo& target, DLIX_HANDLE phone)
{
    const uint32_t rxSignal =
        (signalPath > 255 || (rfmDevice != 8 && rfmDevice != 9)) ? ((signalPath >> 8) & 0xFF) : assocRxSignalPath;
    uint16_t manuf = 0, product = 0, rev = 0;
    mm.UUT_Get_RFFE_Device_Info_V2(uint8_t(device), uint8_t(signalPath), uint8_t(rfmDevice), uint8_t(rxSignal),
                                   uint8_t(assocRxRfmDevice), 1, manuf, product, rev, phone);
    IGlobalRepository* repo = GetGlobalRepository();
    if (repo == nullptr || !repo->HasKey("AptCharTblV3Present")) {
        target.lookupSucceeded = 0;
        return;
    }
    try {
        if (byTechAllowed && repo->HasKey("AptCharTblV3_1Present"))
            ESC_LookupAptCharDataByTech(target.entries, technology, band, subBand, int32_t(signalPath), manuf, product,
                                        rev);
        else
            ESC_LookupAptCharData(target.entries, device, int32_t(signalPath), int32_t(rfmDevice), manuf, product,
                                  rev);
        target.manufactureId = manuf;
        target.productId = product;
        target.revisionId = rev;
        target.lookupSucceeded = 1;
    } catch (const CApplicationException&) {
        target.lookupSucceeded = 0;
    }
}

} // namespace detail_CESCSweepAgentSeqCalPaths

void CESCSweepAgentSeqCal::QueryCalibratedRfPathFromRfc(int32_t technology, int32_t band, uint8_t subBand,
                                                        bool txWanted, bool prxWanted, bool drxWanted, int32_t,
                                                        std::vector<int32_t>& rxPaths, std::vector<int32_t>& txPaths,
                                                        const std::vector<int32_t>& rfmPathIndices,
                                                        std::vector<uint8_t> filter, bool strict)
{
    using namespace detail_CESCSweepAgentSeqCalPaths;
    BandPathInfo& table = *GetHierarchicalRFConfigRepository()->GetBandPathInfo(technology, uint16_t(band), subBand);
    const bool explicitMode = !rfmPathIndices.empty();
    if (explicitMode)
        filter.push_back(0);
    if (txWanted)
        for (int32_t p : Query(table, kTx, filter)) {
            txPaths.push_back(p);
            rxPaths.push_back(Associated(table, p));
        }
    AddRxPaths(table, prxWanted, drxWanted, filter, strict && !explicitMode, rxPaths);
    if (!explicitMode)
        return;

    const std::vector<int32_t> rxCandidates = rxPaths, txCandidates = txPaths;
    rxPaths.clear();
    txPaths.clear();
    const int32_t base = table.GetValue(band);
    for (int32_t n : rfmPathIndices) {
        const int32_t index = n - base;
        if (index < 0)
            Fail("Band: " + std::to_string(band) + " The input RFM path index is not available. Index:  " +
                 std::to_string(n) + "CESCSweepAgentSeqCal::QueryCalibratedRfPathFromRfc");
        if (Contains(rxCandidates, index)) {
            rxPaths.push_back(index);
            WriteDebug("The input RFM path index is Rx :  " + std::to_string(n));
        } else if (Contains(txCandidates, index)) {
            txPaths.push_back(index);
            WriteDebug("The input RFM path index is Tx :  " + std::to_string(n));
        } else {
            WriteDebug("The input RFM path index is not available. Index:  " + std::to_string(n));
        }
    }
    if (!rxPaths.empty() && strict) {
        std::vector<int32_t> kept;
        for (int32_t p : rxPaths)
            if (!IsAssociatedOfAny(table, rxPaths, p))
                kept.push_back(p);
        rxPaths.swap(kept);
    }
    for (int32_t rx : rxPaths) {
        const int32_t tx = AssociatedTx(table, rx);
        if (tx != -1 && !Contains(txPaths, tx)) {
            txPaths.push_back(tx);
            WriteDebug("The associated Tx path index:  " + std::to_string(tx) +
                       " , based on the input Rx index:  " + std::to_string(rx + base));
        }
    }
}

void CESCSweepAgentSeqCal::QueryCalibratedRsbRfPathFromRfc(int32_t technology, int32_t band, uint8_t subBand,
                                                           bool prxWanted, bool drxWanted,
                                                           std::vector<int32_t>& rxPaths, std::vector<uint8_t> filter,
                                                           bool strict)
{
    using namespace detail_CESCSweepAgentSeqCalPaths;
    BandPathInfo& table = *GetHierarchicalRFConfigRepository()->GetBandPathInfo(technology, uint16_t(band), subBand);
    AddRxPaths(table, prxWanted, drxWanted, filter, strict || !prxWanted, rxPaths);
}

void CESCSweepAgentSeqCal::QueryIP2RfPathFromRfc(int32_t technology, int32_t band, uint8_t subBand, bool prxWanted,
                                                 bool drxWanted, std::vector<uint8_t> filter,
                                                 std::vector<int32_t>& rxPaths,
                                                 std::vector<std::vector<int32_t>>& details,
                                                 std::vector<uint8_t>& modes)
{
    using namespace detail_CESCSweepAgentSeqCalPaths;
    BandPathInfo& table = *GetHierarchicalRFConfigRepository()->GetBandPathInfo(technology, uint16_t(band), subBand);
    auto add = [&](uint8_t direction, bool dropAssociated) {
        std::vector<int32_t> found;
        std::vector<std::vector<int32_t>> bits;
        table.SelectByIp2Group({direction}, filter, found, bits);
        for (size_t k = 0; k < found.size(); ++k) {
            const int32_t p = found[k];
            if (dropAssociated ? IsAssociatedOfAny(table, rxPaths, p) : Contains(rxPaths, p))
                continue;
            rxPaths.push_back(p);
            details.push_back(k < bits.size() ? bits[k] : std::vector<int32_t>());
            modes.push_back(table.HasAssociatedRxIp2Group(&p) ? 3 : 1);
        }
    };
    if (prxWanted)
        add(kPRx, false);
    if (drxWanted)
        add(kDRx, true);
}

void CESCSweepAgentSeqCal::Populate_APT_Char_Data(int32_t device, int32_t technology, int32_t band, uint8_t subBand,
                                                  uint32_t signalPath, uint32_t rfmDevice, uint32_t assocRxSignalPath,
                                                  uint32_t assocRxRfmDevice, CAptTableInfo& target,
                                                  DLIX_HANDLE phone)
{
    detail_CESCSweepAgentSeqCalPaths::FillAptCharData(
        RequireMeasurementManager("CESCSweepAgentSeqCal::Populate_APT_Char_Data"), device, technology, band, subBand,
        signalPath, rfmDevice, assocRxSignalPath, assocRxRfmDevice, true, target, phone);
}

void CESCSweepAgentSeqCal::Populate_APT_Char_Data_From_RFC(int32_t technology, int32_t band, uint8_t subBand,
                                                           int32_t device, const std::vector<int32_t>& paths,
                                                           CAptTableInfo& target, DLIX_HANDLE phone)
{
    if (paths.empty())
        return;
    const BandPathRecord* node = RFConfigPathRecord(technology, band, subBand, paths.front());
    if (node == nullptr)
        Fail("RF path " + std::to_string(paths.front()) +
             " not found. CESCSweepAgentSeqCal::Populate_APT_Char_Data_From_RFC");
    uint32_t signalPath = 0, rfmDevice = 0, assocSignal = 0, assocDevice = 0;
    RFConfigQuickAccess_GetIndexedItem(*node, "Signal Path", &signalPath);
    RFConfigQuickAccess_GetIndexedItem(*node, "RFM Device", &rfmDevice);
    RFConfigQuickAccess_GetIndexedItem(*node, "Associated Rx Signal Path", &assocSignal);
    RFConfigQuickAccess_GetIndexedItem(*node, "Associated Rx RFM Device", &assocDevice);
    detail_CESCSweepAgentSeqCalPaths::FillAptCharData(
        RequireMeasurementManager("CESCSweepAgentSeqCal::Populate_APT_Char_Data_From_RFC"), device, technology, band,
        subBand, signalPath, rfmDevice, assocSignal, assocDevice, false, target, phone);
}
