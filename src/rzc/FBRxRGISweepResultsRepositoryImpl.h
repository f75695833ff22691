#pragma once
// The maps behind FBRxRGISweepResultsRepository (shared by its store, log
// and characterization-file sources only).
#include <cstdint>
#include <list>
#include <map>
#include <sstream>
#include <string>

#include "rzc/FBRxRGISweepResultsRepository.h"

class FBRxRGISweepResultsRepositoryImpl {
public:
    using TxMap = std::map<FBRxRGISweepTxKey, std::list<FBRxRGIMeasurement>>;
    using PathMap = std::map<FBRxRGISweepPathKey, TxMap>;
    using BandMap = std::map<FBRxRGISweepBandKey, PathMap>;
    using ResultsMap = std::map<int32_t, BandMap>;

    using SelectionTxMap = std::map<FBRxRGISweepTxKey, FBRxRGISelection>;
    using SelectionPathMap = std::map<FBRxRGISweepPathKey, SelectionTxMap>;
    using SelectionBandMap = std::map<FBRxRGISweepBandKey, SelectionPathMap>;
    using SelectionMap = std::map<int32_t, SelectionBandMap>;

    void AddResult(int32_t technology, int32_t band, uint8_t subBand, const FBRxRGISweepPathKey& path,
                   const ftm_seq_cal_bld_fbrxgain_parameters& build, uint32_t channel, double measuredPower);
    void AddResult(int32_t technology, const FBRxRGISweepBandKey& band, const FBRxRGISweepPathKey& path)
    {
        m_results[technology][band].try_emplace(path);
    }
    void ClearResults(int32_t technology, const FBRxRGISweepBandKey& band, const FBRxRGISweepPathKey& path);
    bool FindRGIForTargetPower(int32_t technology, const FBRxRGISweepBandKey& band, const FBRxRGISweepPathKey& path,
                               uint16_t gainState, uint16_t paState, double targetPower, FBRxRGISelection& out) const;
    bool GetRGISelectionResult(int32_t technology, const FBRxRGISweepBandKey& band, const FBRxRGISweepPathKey& path,
                               uint16_t gainState, uint16_t paState, FBRxRGISelection& out) const;
    void LogResults(CDataSetCollectionList& list, int32_t technology, int32_t band, uint8_t subBand);
    void LogResultsAndSelectRGI(CDataSetCollectionList& list, int32_t technology, int32_t band, uint8_t subBand,
                                const FBRxRGISweepPathKey& path);
    void WriteTxLinearizerChar(int32_t technology, int32_t band, uint8_t subBand);

    // The first measurement of the list nearest the target (an equal later
    // distance does not replace it); the list must not be empty.
    static const FBRxRGIMeasurement& Nearest(const std::list<FBRxRGIMeasurement>& list, double target);

private:
    // Resets the text stream.
    std::ostringstream& Stream();

    ResultsMap m_results;
    SelectionMap m_selections;
    std::ostringstream m_stream;
};
