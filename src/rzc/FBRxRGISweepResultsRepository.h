#pragma once
// The process-wide store of FBRx RGI sweep results: every measured RGI step
// of an FBRx RGI sweep, grouped by technology, band, RF path and Tx override
// (FBRx gain state and PA state), kept for the rest of the process. The FBRx
// gain builders look up the RGI nearest a target power through their narrow
// source interface, which the repository answers once it exists; the FBRx
// result handlers add steps; the logs report a band and select one RGI per
// override; the characterization file collects the band's measurements.
#include <cstdint>
#include <memory>

#include "sweep/FbrxTxSettingsSources.h"

class CDataSetCollectionList;
struct ftm_seq_cal_bld_fbrxgain_parameters;

struct FBRxRGISweepBandKey {
    int32_t band = 0;
    uint8_t subBand = 0;
    bool operator<(const FBRxRGISweepBandKey& o) const
    {
        return band != o.band ? band < o.band : subBand < o.subBand;
    }
};

// Ordered by signal path, RFM device, antenna path, beam id.
struct FBRxRGISweepPathKey {
    uint16_t rfmDevice = 0;
    uint32_t signalPath = 0;
    uint16_t antennaPath = 0;
    uint16_t beamId = 0;
    bool operator<(const FBRxRGISweepPathKey& o) const;
    bool operator==(const FBRxRGISweepPathKey& o) const = default;
};

// One Tx override. Only gain state and PA state order and identify an
// entry; the other fields are those of the first result stored under it.
struct FBRxRGISweepTxKey {
    uint16_t gainState = 0;
    uint16_t paState = 0;
    uint16_t paCurrent = 0;
    uint16_t paBias = 0;
    uint32_t channel = 0;
    double expectedPower = 0.0;
    bool operator<(const FBRxRGISweepTxKey& o) const
    {
        return gainState != o.gainState ? gainState < o.gainState : paState < o.paState;
    }
};

struct FBRxRGIMeasurement {
    uint16_t rgi = 0;
    double txPower = 0.0;
};

struct FBRxRGISelection {
    uint32_t channel = 0;
    uint16_t rgi = 0;
    uint16_t paBias = 0;
    uint16_t paCurrent = 0;
    double txPower = 0.0;
    double targetPower = 0.0;
};

class FBRxRGISweepResultsRepositoryImpl;

class FBRxRGISweepResultsRepository : public IFbrxRgiSweepResultsSource {
public:
    // A private store (the process-wide one comes from GetInstance).
    FBRxRGISweepResultsRepository();
    ~FBRxRGISweepResultsRepository() override;
    FBRxRGISweepResultsRepository(const FBRxRGISweepResultsRepository&) = delete;
    FBRxRGISweepResultsRepository& operator=(const FBRxRGISweepResultsRepository&) = delete;

    // The process-wide store, made on first use; it then answers the FBRx
    // gain builders' RGI sweep queries.
    static FBRxRGISweepResultsRepository& GetInstance();

    // Stores one measured step under the Tx override of the kept FBRx gain
    // build payload; raises CApplicationException when the payload does not
    // hold exactly one override (nothing stored).
    void AddResult(int32_t technology, int32_t band, uint8_t subBand, const FBRxRGISweepPathKey& path,
                   const ftm_seq_cal_bld_fbrxgain_parameters& build, uint32_t channel, double measuredPower);
    // Creates the (empty) entry of a path when it is missing, so that the
    // band's logs find the path before any step is measured.
    void AddResult(int32_t technology, const FBRxRGISweepBandKey& band, const FBRxRGISweepPathKey& path);
    // Erases one path's results and recorded selections.
    void ClearResults(int32_t technology, const FBRxRGISweepBandKey& band, const FBRxRGISweepPathKey& path);
    // The first stored RGI of the override whose power is nearest the target;
    // false with a cleared record when the path or override is not stored.
    bool FindRGIForTargetPower(int32_t technology, const FBRxRGISweepBandKey& band, const FBRxRGISweepPathKey& path,
                               uint16_t gainState, uint16_t paState, double targetPower, FBRxRGISelection& out) const;
    // The selection LogResultsAndSelectRGI recorded for the override.
    bool GetRGISelectionResult(int32_t technology, const FBRxRGISweepBandKey& band, const FBRxRGISweepPathKey& path,
                               uint16_t gainState, uint16_t paState, FBRxRGISelection& out) const;

    // Logs every path of the band (data sets and the debug-stream table) and
    // merges the band into the Tx linearizer characterization file. A band
    // that is not stored raises std::out_of_range.
    void LogResults(CDataSetCollectionList& list, int32_t technology, int32_t band, uint8_t subBand);
    // Logs the one stored path equal to `path` and records, per override, the
    // RGI nearest the override's expected power. A band that is not stored
    // raises std::out_of_range; a path that is not stored logs nothing.
    void LogResultsAndSelectRGI(CDataSetCollectionList& list, int32_t technology, int32_t band, uint8_t subBand,
                                const FBRxRGISweepPathKey& path);
    // Merges the band into "C:\zentrova\kivra\temp\TxLinearizerChar.xml".
    void WriteTxLinearizerChar(int32_t technology, int32_t band, uint8_t subBand);

    // The FBRx gain builders' query: path {RFM device, signal path, antenna
    // path `antennaPath`, beam 0}, target power in dBm.
    bool Find(int32_t technology, int32_t band, uint8_t subBand, uint16_t rfmDevice, int32_t signalPath,
              int32_t antennaPath, uint16_t gainState, uint16_t paState, int16_t txPowerDbm,
              FbrxRgiSweepAnswer& out) override;

private:
    std::unique_ptr<FBRxRGISweepResultsRepositoryImpl> m_impl;
};
