#include "rzc/FBRxRGISweepResultsRepository.h"

#include <cmath>
#include <cstring>

#include "base/CApplicationException.h"
#include "phonelib/ftm/SequenceBuildBodies.h"
#include "rzc/FBRxRGISweepResultsRepositoryImpl.h"

namespace detail_FBRxRGISweepResultsRepository {

// Byte offsets of the first Tx override in the FBRx gain build payload.
constexpr size_t kFormat = 0, kOverrides = 2, kGainState = 4, kExpectedPower = 5, kPaState = 306, kRgi = 307,
                 kPaBias = 309, kPaCurrent = 321;

template <typename T>
T Read(const uint8_t* bytes, size_t offset)
{
    T v;
    std::memcpy(&v, bytes + offset, sizeof v);
    return v;
}

// The Tx map of one path in a results or selection map; null when absent.
template <typename Map>
const auto* FindPath(const Map& map, int32_t technology, const FBRxRGISweepBandKey& band,
                     const FBRxRGISweepPathKey& path)
{
    using TxMap = typename Map::mapped_type::mapped_type::mapped_type;
    auto t = map.find(technology);
    if (t == map.end())
        return static_cast<const TxMap*>(nullptr);
    auto b = t->second.find(band);
    if (b == t->second.end())
        return static_cast<const TxMap*>(nullptr);
    auto p = b->second.find(path);
    return p == b->second.end() ? nullptr : &p->second;
}

} // namespace detail_FBRxRGISweepResultsRepository

bool FBRxRGISweepPathKey::operator<(const FBRxRGISweepPathKey& o) const
{
    if (signalPath != o.signalPath)
        return signalPath < o.signalPath;
    if (rfmDevice != o.rfmDevice)
        return rfmDevice < o.rfmDevice;
    if (antennaPath != o.antennaPath)
        return antennaPath < o.antennaPath;
    return beamId < o.beamId;
}

std::ostringstream& FBRxRGISweepResultsRepositoryImpl::Stream()
{
    m_stream.str(std::string());
    m_stream.clear();
    return m_stream;
}

const FBRxRGIMeasurement& FBRxRGISweepResultsRepositoryImpl::Nearest(const std::list<FBRxRGIMeasurement>& list,
                                                                      double target)
{
    auto best = list.begin();
    double bestDistance = std::fabs(best->txPower - target);
    for (auto it = std::next(list.begin()); it != list.end(); ++it) {
        const double d = std::fabs(it->txPower - target);
        if (d < bestDistance) {
            bestDistance = d;
            best = it;
        }
    }
    return *best;
}

void FBRxRGISweepResultsRepositoryImpl::AddResult(int32_t technology, int32_t band, uint8_t subBand,
                                                  const FBRxRGISweepPathKey& path,
                                                  const ftm_seq_cal_bld_fbrxgain_parameters& build, uint32_t channel,
                                                  double measuredPower)
{
    namespace D = detail_FBRxRGISweepResultsRepository;
    const uint8_t* b = build.bytes;
    if (D::Read<uint16_t>(b, D::kOverrides) != 1) {
        Stream() << "FBRx RGI Sweep should have only one tx override in the build segment";
        throw CApplicationException("GENERAL_EXCEPTION", m_stream.str(),
                                    "FBRxRGISweepResultsRepository::FBRxRGISweepResultsRepositoryImpl::AddResult", 169,
                                    std::string());
    }
    FBRxRGISweepTxKey tx;
    FBRxRGIMeasurement m;
    if (b[D::kFormat] == 0 || b[D::kFormat] == 1) {
        tx.gainState = b[D::kGainState];
        tx.paState = b[D::kPaState];
        tx.paCurrent = D::Read<uint16_t>(b, D::kPaCurrent);
        tx.paBias = D::Read<uint16_t>(b, D::kPaBias);
        tx.channel = channel;
        tx.expectedPower = D::Read<int16_t>(b, D::kExpectedPower) / 10.0;
        m.rgi = D::Read<uint16_t>(b, D::kRgi);
    }
    m.txPower = measuredPower;
    // try_emplace keeps the key of an existing entry (the first result's).
    TxMap& txMap = m_results[technology][FBRxRGISweepBandKey{band, subBand}][path];
    txMap.try_emplace(tx).first->second.push_back(m);
}

void FBRxRGISweepResultsRepositoryImpl::ClearResults(int32_t technology, const FBRxRGISweepBandKey& band,
                                                     const FBRxRGISweepPathKey& path)
{
    auto erase = [&](auto& map) {
        auto t = map.find(technology);
        if (t == map.end())
            return;
        auto b = t->second.find(band);
        if (b == t->second.end())
            return;
        b->second.erase(path);
    };
    erase(m_results);
    erase(m_selections);
}

bool FBRxRGISweepResultsRepositoryImpl::FindRGIForTargetPower(int32_t technology, const FBRxRGISweepBandKey& band,
                                                              const FBRxRGISweepPathKey& path, uint16_t gainState,
                                                              uint16_t paState, double targetPower,
                                                              FBRxRGISelection& out) const
{
    out = FBRxRGISelection{};
    const TxMap* txMap = detail_FBRxRGISweepResultsRepository::FindPath(m_results, technology, band, path);
    if (txMap == nullptr)
        return false;
    bool found = false;
    for (const auto& [key, list] : *txMap) {
        if (key.gainState != gainState || key.paState != paState || list.empty())
            continue;
        const FBRxRGIMeasurement& m = Nearest(list, targetPower);
        out = FBRxRGISelection{key.channel, m.rgi, key.paBias, key.paCurrent, m.txPower, targetPower};
        found = true;
    }
    return found;
}

bool FBRxRGISweepResultsRepositoryImpl::GetRGISelectionResult(int32_t technology, const FBRxRGISweepBandKey& band,
                                                              const FBRxRGISweepPathKey& path, uint16_t gainState,
                                                              uint16_t paState, FBRxRGISelection& out) const
{
    out = FBRxRGISelection{};
    const SelectionTxMap* selections =
        detail_FBRxRGISweepResultsRepository::FindPath(m_selections, technology, band, path);
    if (selections == nullptr)
        return false;
    FBRxRGISweepTxKey key;
    key.gainState = gainState;
    key.paState = paState;
    auto s = selections->find(key);
    if (s == selections->end())
        return false;
    out = s->second;
    return true;
}

// ---- public face ----

FBRxRGISweepResultsRepository::FBRxRGISweepResultsRepository()
    : m_impl(std::make_unique<FBRxRGISweepResultsRepositoryImpl>())
{
}

FBRxRGISweepResultsRepository::~FBRxRGISweepResultsRepository()
{
    if (FbrxRgiSweepResultsSource() == this)
        SetFbrxRgiSweepResultsSource(nullptr);
}

FBRxRGISweepResultsRepository& FBRxRGISweepResultsRepository::GetInstance()
{
    static FBRxRGISweepResultsRepository* const instance = [] {
        static FBRxRGISweepResultsRepository repository;
        SetFbrxRgiSweepResultsSource(&repository);
        return &repository;
    }();
    return *instance;
}

void FBRxRGISweepResultsRepository::AddResult(int32_t technology, int32_t band, uint8_t subBand,
                                              const FBRxRGISweepPathKey& path,
                                              const ftm_seq_cal_bld_fbrxgain_parameters& build, uint32_t channel,
                                              double measuredPower)
{
    m_impl->AddResult(technology, band, subBand, path, build, channel, measuredPower);
}

void FBRxRGISweepResultsRepository::AddResult(int32_t technology, const FBRxRGISweepBandKey& band,
                                              const FBRxRGISweepPathKey& path)
{
    m_impl->AddResult(technology, band, path);
}

void FBRxRGISweepResultsRepository::ClearResults(int32_t technology, const FBRxRGISweepBandKey& band,
                                                 const FBRxRGISweepPathKey& path)
{
    m_impl->ClearResults(technology, band, path);
}

bool FBRxRGISweepResultsRepository::FindRGIForTargetPower(int32_t technology, const FBRxRGISweepBandKey& band,
                                                          const FBRxRGISweepPathKey& path, uint16_t gainState,
                                                          uint16_t paState, double targetPower,
                                                          FBRxRGISelection& out) const
{
    return m_impl->FindRGIForTargetPower(technology, band, path, gainState, paState, targetPower, out);
}

bool FBRxRGISweepResultsRepository::GetRGISelectionResult(int32_t technology, const FBRxRGISweepBandKey& band,
                                                          const FBRxRGISweepPathKey& path, uint16_t gainState,
                                                          uint16_t paState, FBRxRGISelection& out) const
{
    return m_impl->GetRGISelectionResult(technology, band, path, gainState, paState, out);
}

void FBRxRGISweepResultsRepository::LogResults(CDataSetCollectionList& list, int32_t technology, int32_t band,
                                               uint8_t subBand)
{
    m_impl->LogResults(list, technology, band, subBand);
}

void FBRxRGISweepResultsRepository::LogResultsAndSelectRGI(CDataSetCollectionList& list, int32_t technology,
                                                           int32_t band, uint8_t subBand,
                                                           const FBRxRGISweepPathKey& path)
{
    m_impl->LogResultsAndSelectRGI(list, technology, band, subBand, path);
}

void FBRxRGISweepResultsRepository::WriteTxLinearizerChar(int32_t technology, int32_t band, uint8_t subBand)
{
    m_impl->WriteTxLinearizerChar(technology, band, subBand);
}

bool FBRxRGISweepResultsRepository::Find(int32_t technology, int32_t band, uint8_t subBand, uint16_t rfmDevice,
                                         int32_t signalPath, int32_t antennaPath, uint16_t gainState, uint16_t paState,
                                         int16_t txPowerDbm, FbrxRgiSweepAnswer& out)
{
    FBRxRGISweepPathKey path;
    path.rfmDevice = rfmDevice;
    path.signalPath = static_cast<uint32_t>(signalPath);
    path.antennaPath = static_cast<uint16_t>(antennaPath);
    FBRxRGISelection s;
    if (!m_impl->FindRGIForTargetPower(technology, FBRxRGISweepBandKey{band, subBand}, path, gainState, paState,
                                       static_cast<double>(txPowerDbm), s))
        return false;
    out.rgi = s.rgi;
    out.bias = s.paBias;
    out.icq = s.paCurrent;
    return true;
}
