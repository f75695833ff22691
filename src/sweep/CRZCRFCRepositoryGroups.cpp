// Grouping of a band's RF paths for calibration: each transmit path with the
// receive paths of its tune order, then the receive paths left over, with
// the receive selection (all, even or odd positions of a tune order).
#include <algorithm>
#include <set>

#include "keys/RfPathRecordKeys.h"
#include "sweep/CRZCRFCRepository.h"
#include "sweep/RFCTableQuery.h"

namespace detail_CRZCRFCRepositoryGroups {

bool Has(const std::vector<int32_t>& list, int32_t x)
{
    return std::find(list.begin(), list.end(), x) != list.end();
}

// The state of one QueryPaths call.
struct Grouping {
    const CRZCRFCRepository& view;
    bool allRx, evenRx, oddRx;
    std::vector<int32_t> receivePaths;  // R, ascending
    std::vector<int32_t> usedTx, usedRx, seenRx;

    bool Eligible(int32_t x) const
    {
        return std::binary_search(receivePaths.begin(), receivePaths.end(), x) && !Has(usedRx, x);
    }
    bool FullOrder(int32_t x, size_t i) const
    {
        if (!Eligible(x))
            return false;
        if (allRx)
            return true;
        if (evenRx)
            return i == 0;
        return oddRx && (i >= 1 && i <= 3);
    }
    bool Pair(int32_t x, size_t i) const
    {
        if (!Eligible(x))
            return false;
        if (allRx)
            return true;
        if (evenRx)
            return i == 0 || i == 2;
        return oddRx && (i == 1 || i == 3);
    }
    void Add(RZCCalPathGroup& group, int32_t p, int32_t receive, bool selected)
    {
        RZCCalPathEntry e;
        e.selected = selected ? 1 : 0;
        e.rfmPath = view.GetRFMPath(static_cast<uint32_t>(p));
        e.pathIndex = p;
        e.receive = receive;
        e.flag = 0;
        e.antennaNumber = view.GetAntennaNumber(static_cast<uint32_t>(p));
        e.reserved = 0xFFFF;
        group[receive].push_back(e);
        if (selected && receive == 1)
            usedRx.push_back(p);
    }

    // Receive entries of a leftover receive group from its tune order L
    // (at most two).
    void Leftover(RZCCalPathGroup& group, const std::vector<int32_t>& L)
    {
        int n = 0;
        bool a = false, b = false;
        for (size_t i = 0; i < L.size(); ++i) {
            if (n >= 2)
                continue;
            const int32_t x = L[i];
            const bool u0 = Has(usedRx, L[0]);
            const bool u1 = L.size() > 1 && Has(usedRx, L[1]);
            const bool s0 = Has(seenRx, L[0]);
            const bool s1 = L.size() > 1 && Has(seenRx, L[1]);
            const bool ux = Has(usedRx, x);
            if ((!u0 || b || !ux || L.size() == 2) && (allRx || (oddRx && (!s0 || a)) || (evenRx && (!s0 || a)))) {
                b = !u0;
                Add(group, x, 1, Pair(x, i));
                seenRx.push_back(x);
                ++n;
                a = true;
            } else if (u0 && !u1 && (allRx || (oddRx && !s1) || (evenRx && !s1))) {
                Add(group, x, 1, Pair(x, i));
                seenRx.push_back(x);
                ++n;
            } else if (i >= 2) {
                Add(group, x, 1, Pair(x, i));
                seenRx.push_back(x);
                ++n;
            }
        }
    }
};

std::vector<RFCQueryCondition> PathConditions(int32_t transceiverType, const std::vector<int32_t>& antennas,
                                              const std::vector<uint8_t>& actions)
{
    using namespace RfPathRecordKeys;
    std::vector<RFCQueryCondition> c{{kTransceiverType.key, {transceiverType}}};
    if (!antennas.empty())
        c.push_back({kAntennaNumber.key, antennas});
    c.push_back({kTxRxCalibrationAction.key, std::vector<int32_t>(actions.begin(), actions.end())});
    return c;
}

} // namespace detail_CRZCRFCRepositoryGroups

void CRZCRFCRepository::QueryPaths(uint8_t includeTx, uint8_t allRx, uint8_t evenRx, uint8_t oddRx,
                                   const std::vector<uint8_t>& actions, std::vector<RZCCalPathGroup>& groups,
                                   std::vector<int32_t> txAntennas, std::vector<int32_t> rxAntennas,
                                   uint8_t fullTuneOrder) const
{
    groups = BuildCalPathGroups(includeTx, allRx, evenRx, oddRx, actions, actions, fullTuneOrder, txAntennas,
                                rxAntennas);
}

std::vector<RZCCalPathGroup> CRZCRFCRepository::BuildCalPathGroups(uint8_t includeTx, uint8_t allRx, uint8_t evenRx,
                                                                   uint8_t oddRx, const std::vector<uint8_t>& txKinds,
                                                                   const std::vector<uint8_t>& rxKinds,
                                                                   uint8_t fullTuneOrder,
                                                                   const std::vector<int32_t>& txAntennas,
                                                                   const std::vector<int32_t>& rxAntennas) const
{
    namespace d = detail_CRZCRFCRepositoryGroups;
    std::vector<RZCCalPathGroup> groups;
    std::vector<int32_t> transmitPaths;
    if (includeTx == 1)
        transmitPaths = QueryTxRxCalPathsFromRFCRepository(d::PathConditions(1, txAntennas, txKinds));
    if (evenRx == 1 && oddRx == 1)
        allRx = 1;
    d::Grouping g{*this, allRx == 1, evenRx == 1, oddRx == 1, {}, {}, {}, {}};
    if (allRx == 1 || evenRx == 1 || oddRx == 1)
        g.receivePaths = QueryTxRxCalPathsFromRFCRepository(d::PathConditions(0, rxAntennas, rxKinds));

    for (int32_t t : transmitPaths) {
        if (d::Has(g.usedTx, t))
            continue;
        RZCCalPathGroup group;
        g.Add(group, t, 0, true);
        g.usedTx.push_back(t);
        const std::vector<int32_t> L = GetTxRxPathTuneOrder(0, static_cast<uint32_t>(t));
        if (L.size() >= 2) {
            if (fullTuneOrder == 1) {
                for (size_t i = 0; i < L.size(); ++i)
                    g.Add(group, L[i], 1, g.FullOrder(L[i], i));
            } else {
                for (size_t i = 0; i < 2; ++i) {
                    g.Add(group, L[i], 1, g.Pair(L[i], i));
                    g.seenRx.push_back(L[i]);
                }
            }
        }
        groups.push_back(std::move(group));
    }

    const std::vector<int32_t> receivePaths = g.receivePaths;
    for (int32_t r : receivePaths) {
        if (d::Has(g.usedRx, r) || d::Has(g.seenRx, r))
            continue;
        RZCCalPathGroup group;
        const std::vector<int32_t> L = GetTxRxPathTuneOrder(0, static_cast<uint32_t>(r));
        const std::vector<int32_t> M = GetTxRxPathTuneOrder(1, static_cast<uint32_t>(r));
        for (int32_t m : M) {
            if (d::Has(g.usedTx, m))
                continue;
            g.Add(group, m, 0, false);
            g.usedTx.push_back(m);
        }
        if (fullTuneOrder == 1) {
            for (size_t i = 0; i < L.size(); ++i)
                g.Add(group, L[i], 1, g.FullOrder(L[i], i));
        } else {
            g.Leftover(group, L);
        }
        groups.push_back(std::move(group));
    }
    return groups;
}

void CRZCRFCRepository::GetTuneOrderPaths(uint32_t index, RZCCalPathGroup& group) const
{
    namespace d = detail_CRZCRFCRepositoryGroups;
    group.clear();
    // Only for the failures of empty tables; the results are not used.
    QueryTxRxCalPathsFromRFCRepository(d::PathConditions(1, {}, {1, 2, 0}));
    QueryTxRxCalPathsFromRFCRepository(d::PathConditions(0, {}, {1, 2, 0}));
    d::Grouping g{*this, false, false, false, {}, {}, {}, {}};
    for (int32_t p : GetTxRxPathTuneOrder(0, index))
        g.Add(group, p, 1, true);
    for (int32_t p : GetTxRxPathTuneOrder(1, index))
        g.Add(group, p, 0, true);
}

void CRZCRFCRepository::GetAntennaNumbers(const std::vector<uint8_t>& actions, std::vector<int32_t>& txAntennas,
                                          std::vector<int32_t>& rxAntennas) const
{
    namespace d = detail_CRZCRFCRepositoryGroups;
    const std::vector<int32_t> tx = QueryTxRxCalPathsFromRFCRepository(d::PathConditions(1, {}, actions));
    const std::vector<int32_t> rx = QueryTxRxCalPathsFromRFCRepository(d::PathConditions(0, {}, actions));
    for (int32_t p : tx) {
        const int32_t a = GetAntennaNumber(static_cast<uint32_t>(p));
        if (!d::Has(txAntennas, a))
            txAntennas.push_back(a);
    }
    for (int32_t p : rx) {
        const int32_t a = GetAntennaNumber(static_cast<uint32_t>(p));
        if (!d::Has(rxAntennas, a))
            rxAntennas.push_back(a);
    }
}

void CRZCRFCRepository::AddPathEntries(const std::vector<ESCLookupKey>& keys)
{
    using namespace RfPathRecordKeys;
    for (const ESCLookupKey& key : keys) {
        std::vector<RFCQueryCondition> conditions;
        if (key.SignalPath() != 0xFFFFu)
            conditions.push_back({kSignalPath.key, {static_cast<int32_t>(key.SignalPath())}});
        if (key.field[2] != 0xFFFF)
            conditions.push_back({kRFMDevice.key, {key.field[2]}});
        if (key.field[3] != 0xFFFF)
            conditions.push_back({kAntennaPath.key, {key.field[3]}});
        if (key.field[4] != 0xFFFF)
            conditions.push_back({kPLLId.key, {key.field[4]}});
        if (conditions.empty())
            continue;
        std::vector<int32_t> matches;
        RFCTableQuery(rfPaths, conditions, matches);
        std::set<int32_t> pathIds;
        for (int32_t m : matches)
            pathIds.insert(rfPaths.records[static_cast<size_t>(m)].GetColumnValue(kPathID.key));
        bool changed = false;
        for (int32_t pathId : pathIds)
            for (int32_t r : RFCTableLookup(calActions, kPathID.key, pathId)) {
                calActions.records[static_cast<size_t>(r)].SetValue(kTxRxCalibrationAction.key, 0);
                changed = true;
            }
        if (changed)
            calActions.Reindex();
    }
}
