// RFM path queries of the measurement manager: the PRx, DRx and Tx paths a
// calibration tunes together, found in the RF configuration with their
// fall-backs (reported on the client's streams) and refusals.
#include <optional>
#include <sstream>

#include "base/CApplicationException.h"
#include "cleancal/IRFCalCleanMeasurementManager.h"
#include "cleancal/MeasurementManagerMessages.h"
#include "cleancal/RZCRfmPathGroupSource.h"
#include "cleancal/RfmPathGroups.h"
#include "cleancal/CleanCalServices.h"
#include "keys/rfpath/HierarchicalRFConfigRepository.h"
#include "phonelib/band/CBandHelper.h"
#include "sweep/RFConfigQuickAccess.h"

namespace {
namespace detail_MeasurementManagerRfmPaths {
IRfmPathGroupSource* g_source = &RZCRfmPathGroupSource::Instance();

[[noreturn]] void Throw(const std::string& text) {
    throw CApplicationException("GENERAL_EXCEPTION", text, "", -1, "");
}

const std::vector<RfmPathRecord>* List(const RfmPathGroup& g, int32_t kind) {
    auto it = g.paths.find(kind);
    return it == g.paths.end() || it->second.empty() ? nullptr : &it->second;
}

void Fill(RfmPathTriple& out, int k, const RfmPathRecord& r) {
    out.Device[k] = r.Device;
    out.Signal_Path[k] = r.Signal_Path;
    out.Antenna_Path[k] = r.Antenna_Path;
    out.PLL_Id[k] = r.PLL_Id;
    out.Antenna_Number[k] = r.Antenna_Number;
}

// One GSM path of the hierarchical configuration with the items the query
// reads.
struct GsmPath {
    const BandPathRecord* record = nullptr;
    int64_t Item(const char* key) const {
        int64_t v = 0;
        RFConfigQuickAccess_GetIndexedItem(*record, key, &v);
        return v;
    }
    uint32_t SignalPath() const { return static_cast<uint32_t>(Item("Signal Path")); }
    uint16_t Device() const { return static_cast<uint16_t>(Item("RFM Device")); }
    uint16_t AntennaPath() const { return static_cast<uint16_t>(Item("Antenna Path")); }
    int32_t AntennaNumber() const { return static_cast<int32_t>(Item("Antenna Number")); }
    uint8_t NvContainer() const { return static_cast<uint8_t>(Item("NV Container")); }
    uint32_t AssocSignalPath() const { return static_cast<uint32_t>(Item("Associated Rx Signal Path")); }
    uint16_t AssocDevice() const { return static_cast<uint16_t>(Item("Associated Rx RFM Device")); }
    uint16_t AssocAntennaPath() const { return static_cast<uint16_t>(Item("Associated Rx Antenna Path")); }
    bool Is(uint32_t sig, uint16_t dev, uint16_t ant) const {
        return SignalPath() == sig && Device() == dev && AntennaPath() == ant;
    }
    bool AssociatedIs(uint32_t sig, uint16_t dev, uint16_t ant) const {
        return AssocSignalPath() == sig && AssocDevice() == dev && AssocAntennaPath() == ant;
    }
};

std::vector<GsmPath> Select(BandPathInfo& band, uint8_t pathType, const std::vector<uint8_t>& actions) {
    std::vector<int32_t> indexes;
    band.SelectByCalAction({pathType}, actions, indexes);
    std::vector<GsmPath> out;
    for (int32_t i : indexes)
        if (const BandPathRecord* r = band.GetPath(i)) out.push_back(GsmPath{r});
    return out;
}

void FillGsm(RfmPathTriple& out, int k, const GsmPath& p) {
    out.Signal_Path[k] = p.SignalPath();
    out.Device[k] = p.Device();
    out.Antenna_Path[k] = p.AntennaPath();
    out.Antenna_Number[k] = p.AntennaNumber();
}

std::string PathTable(const RfmPathTriple& p, bool withPll) {
    std::ostringstream os;
    os << (withPll ? "rfm path(Dev\tSig\tAnt\tPLL) \tAntNo\n" : "rfm path(Dev\tSig\tAnt) \tAntNo\n");
    const struct {
        const char* label;
        int k;
        const char* end;
    } rows[] = {{"tx \t(", 2, ";\n"}, {"prx\t(", 0, ";\n"}, {"drx\t(", 1, ".\n"}};
    for (const auto& row : rows) {
        os << row.label << p.Device[row.k] << "\t" << p.Signal_Path[row.k] << "\t" << p.Antenna_Path[row.k];
        if (withPll) os << "\t" << p.PLL_Id[row.k];
        os << ")\t" << p.Antenna_Number[row.k] << row.end;
    }
    return os.str();
}
}  // namespace detail_MeasurementManagerRfmPaths
}  // namespace

namespace cleancal_services {
IRfmPathGroupSource* GetRfmPathGroupSource() { return detail_MeasurementManagerRfmPaths::g_source; }
void SetRfmPathGroupSource(IRfmPathGroupSource* source) { detail_MeasurementManagerRfmPaths::g_source = source; }
}  // namespace cleancal_services

void IRFCalCleanMeasurementManager::Query_RFM_Paths_From_RFC(int32_t rfMode, RfmPathTriple& paths,
                                                             uint16_t antennaPath, uint16_t chainId,
                                                             int32_t queryType, bool includeAction0) {
    namespace d = detail_MeasurementManagerRfmPaths;
    const int32_t band = CBandHelper::RFModeToBandNumber(rfMode);
    IRfmPathGroupSource* source = cleancal_services::GetRfmPathGroupSource();
    if (source == nullptr) cleancal_services::ThrowNotAvailable("The RZC view of the RF configuration");
    std::vector<uint8_t> actions{1, 2};
    if (includeAction0) actions.push_back(0);
    const std::string a = std::to_string(antennaPath);
    const std::string c = std::to_string(chainId);
    std::optional<RfmPathRecord> prx, drx, tx;
    if (queryType == 1) {
        const std::vector<RfmPathGroup> groups = source->QueryPaths(band, false, actions);
        const RfmPathGroup* matched = nullptr;
        for (const RfmPathGroup& g : groups) {
            const std::vector<RfmPathRecord>* rx = d::List(g, 1);
            if (rx == nullptr) d::Throw("WARNING: No Rx paths found in RF Config Repository! Check input parameters");
            const auto is = [&](const RfmPathRecord& r) {
                return r.Antenna_Path == antennaPath && r.Signal_Path == chainId;
            };
            if (is((*rx)[0]) || (rx->size() > 1 && is((*rx)[1]))) {
                matched = &g;
                prx = (*rx)[0];
                if (rx->size() > 1) drx = (*rx)[1];
                break;
            }
        }
        if (matched == nullptr)
            d::Throw("WARNING: PRx/DRx path for input Chain ID (Sig Path) " + c + " and Antenna Path " + a +
                     " not found in RF Config Repository! Check input parameters");
        if (const std::vector<RfmPathRecord>* t = d::List(*matched, 0)) {
            tx = (*t)[0];
        } else {
            RfmPathGroup rebuilt = *matched;
            if (source->GetPathGroupByTuneOrder(band, prx->Tune_Order, rebuilt))
                if (const std::vector<RfmPathRecord>* t2 = d::List(rebuilt, 0)) tx = (*t2)[0];
        }
        if (!tx) {
            MeasurementManager_WriteError("WARNING: No valid Tx RFM Path associated with input Chaid ID (Sig Path) " +
                                          c + " and Antenna Path " + a +
                                          " in RF Config Repository! Assigning first entry in RFC Table for Path "
                                          "Type Tx");
            for (const RfmPathGroup& g : groups)
                if (const std::vector<RfmPathRecord>* t = d::List(g, 0)) {
                    tx = (*t)[0];
                    break;
                }
            if (!tx) d::Throw("WARNING: No valid Tx RFM Path associated with any Rx Path");
        }
    } else if (queryType == 0) {
        const std::vector<RfmPathGroup> groups = source->QueryPaths(band, true, actions);
        const RfmPathGroup* chosen = nullptr;
        for (const RfmPathGroup& g : groups) {
            const std::vector<RfmPathRecord>* t = d::List(g, 0);
            if (t == nullptr) d::Throw("WARNING: No Tx paths found in RF Config Repository! Check input parameters");
            if ((*t)[0].Antenna_Path == antennaPath) {
                chosen = &g;
                tx = (*t)[0];
                break;
            }
        }
        if (chosen == nullptr) {
            MeasurementManager_WriteError("WARNING: Tx path for input Antenna Path " + a +
                                          " not found in RF Config Repository!");
            if (antennaPath != 65535)
                d::Throw("WARNING: Tx path for input Antenna Path not found in RF Config Repository and is not the "
                         "default Antenna Path(65535)!");
            // With no group at all there is no first entry to assign.
            if (groups.empty())
                d::Throw("WARNING: No Tx paths found in RF Config Repository! Check input parameters");
            chosen = &groups[0];
            tx = d::List(groups[0], 0)->front();
            MeasurementManager_WriteError(
                "Assigning first entry in RFC Table for Path Type Tx as input Antenna Path is the default Antenna "
                "Path(65535)!");
        }
        const std::vector<RfmPathRecord>* rx = d::List(*chosen, 1);
        if (rx == nullptr) {
            MeasurementManager_WriteError("WARNING: No valid Rx RFM Path associated with input Antenna Path " + a +
                                          " in RF Config Repository! Assigning first entry in RFC Table for Path "
                                          "Type Rx");
            for (const RfmPathGroup& g : groups)
                if ((rx = d::List(g, 1)) != nullptr) break;
            if (rx == nullptr) d::Throw("WARNING: No valid Rx RFM Path associated with any Tx Path");
        }
        prx = (*rx)[0];
        if (rx->size() > 1) drx = (*rx)[1];
    } else {
        d::Throw("Invalid RFC Query Type. Should be either Tx or Rx Query");
    }
    d::Fill(paths, 0, *prx);
    d::Fill(paths, 2, *tx);
    if (drx) {
        d::Fill(paths, 1, *drx);
    } else {
        paths.Device[1] = 21;
        paths.Signal_Path[1] = 65535;
        paths.Antenna_Path[1] = 65535;
        paths.PLL_Id[1] = 65535;
        paths.Antenna_Number[1] = -1;
    }
    MeasurementManager_WriteDebug(d::PathTable(paths, true));
}

void IRFCalCleanMeasurementManager::Query_GSM_RFM_Paths_From_RFC(int32_t rfMode, RfmPathTriple& paths,
                                                                 uint16_t antennaPath, uint16_t nvContainer,
                                                                 bool prxFirst) {
    namespace d = detail_MeasurementManagerRfmPaths;
    const int32_t band = CBandHelper::RFModeToBandNumber(rfMode);
    BandPathInfo& node = *GetHierarchicalRFConfigRepository()->GetBandPathInfo(2, static_cast<uint16_t>(band), 0);
    std::vector<uint8_t> actions{1, 2};
    std::vector<d::GsmPath> prxList = d::Select(node, 0, actions);
    if (prxList.empty()) d::Throw("PRx path not found in RF Config Repository!");
    std::vector<d::GsmPath> drxList = d::Select(node, 1, actions);
    const std::vector<d::GsmPath> txList = d::Select(node, 2, actions);
    if (txList.empty()) d::Throw("Tx path not found in RF Config Repository!");
    // An 8-bit container never equals a value above 255.
    const auto keyed = [&](const d::GsmPath& p) {
        return p.AntennaPath() == antennaPath && static_cast<uint16_t>(p.NvContainer()) == nvContainer;
    };
    if (prxFirst) {
        std::optional<d::GsmPath> prx;
        bool fromPrxList = true;
        for (const d::GsmPath& p : prxList)
            if (keyed(p)) {
                prx = p;
                break;
            }
        if (!prx) {
            for (const d::GsmPath& p : drxList)
                if (keyed(p)) {
                    prx = p;
                    break;
                }
            if (!prx)
                d::Throw("WARNING: PRx/DRx path for input NV Container and Antenna Path not found in RF Config "
                         "Repository! Check input parameters");
            fromPrxList = false;
            MeasurementManager_WriteDebug("WARNING: PRx path for input NV Container and Antenna Path not found in RF "
                                          "Config Repository! Using DRx path to be tuned as PRx");
        }
        d::FillGsm(paths, 0, *prx);
        const uint32_t sig = prx->AssocSignalPath();
        const uint16_t dev = prx->AssocDevice();
        const uint16_t ant = prx->AssocAntennaPath();
        std::optional<d::GsmPath> drx;
        if (fromPrxList)
            for (const d::GsmPath& p : drxList)
                if (p.Is(sig, dev, ant)) {
                    drx = p;
                    break;
                }
        if (drx) {
            d::FillGsm(paths, 1, *drx);
        } else {
            paths.Signal_Path[1] = sig;
            paths.Device[1] = dev;
            paths.Antenna_Path[1] = ant;
            paths.Antenna_Number[1] = -1;
        }
        std::optional<d::GsmPath> tx;
        for (const d::GsmPath& p : txList)
            if (p.AssociatedIs(paths.Signal_Path[0], paths.Device[0], paths.Antenna_Path[0])) {
                tx = p;
                break;
            }
        if (!tx) {
            MeasurementManager_WriteError("WARNING: No valid Tx RFM Path associated with input NV Container and "
                                          "Antenna Path in RF Config Repository! Assigning first entry in RFC Table "
                                          "for Path Type Tx");
            tx = txList.front();
        }
        d::FillGsm(paths, 2, *tx);
    } else {
        std::optional<d::GsmPath> tx;
        for (const d::GsmPath& p : txList)
            if (keyed(p)) {
                tx = p;
                break;
            }
        if (!tx) {
            MeasurementManager_WriteDebug("WARNING: Tx path for input NV Container and Antenna Path not found in RF "
                                          "Config Repository! Assigning first entry in RFC Table for Path Type Tx");
            tx = txList.front();
        }
        d::FillGsm(paths, 2, *tx);
        actions.push_back(0);
        prxList = d::Select(node, 0, actions);
        drxList = d::Select(node, 1, actions);
        if (prxList.empty()) d::Throw("PRx path not found in RF Config Repository!");
        std::optional<d::GsmPath> prx;
        for (const d::GsmPath& p : prxList)
            if (p.Is(tx->AssocSignalPath(), tx->AssocDevice(), tx->AssocAntennaPath())) {
                prx = p;
                break;
            }
        if (!prx) throw CApplicationException("GENERAL_PARAMETER_NOT_FOUND", "Signal Path", "", -1, "");
        d::FillGsm(paths, 0, *prx);
        std::optional<d::GsmPath> drx;
        for (const d::GsmPath& p : drxList)
            if (p.Is(prx->AssocSignalPath(), prx->AssocDevice(), prx->AssocAntennaPath())) {
                drx = p;
                break;
            }
        if (drx) {
            d::FillGsm(paths, 1, *drx);
        } else {
            paths.Device[1] = 15;
            paths.Signal_Path[1] = 255;
            paths.Antenna_Path[1] = 65535;
            paths.Antenna_Number[1] = -1;
        }
    }
    MeasurementManager_WriteDebug(d::PathTable(paths, false));
}
