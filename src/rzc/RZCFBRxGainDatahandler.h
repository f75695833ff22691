#pragma once
// Result handlers of the FBRx gain sweeps: the FBRx gain calibration
// (handler kind 1) feeds the phone's FBRx gain results and the tester's
// measured powers into the FBRx gain results repository, or, in an RGI
// sweep, the measured powers into the FBRx RGI sweep results repository;
// the FBRx RGI characterization (kind 16) feeds the RGI repository. Both
// read the sweep's radio configuration from the last radio setup.
#include <cstdint>

#include "phonelib/ftm/SequenceBuildBodies.h"
#include "rzc/FBRxRGISweepResultsRepository.h"
#include "rzc/RZCDatahandler.h"
#include "sweep/ESCLookupMap.h"

class CDataSetCollectionList;
struct RZCCommonParams;
struct RZCTxLinCharParams;

// The Tx path of the radio setup that an FBRx gain sweep calibrates.
struct FBRxPathSetupEntry {
    int32_t band = -1;
    uint8_t subBand = 255;
    uint32_t channel = 0;
    uint32_t signalPath = 0xFFFF;
    uint16_t rfmDevice = 0xFFFF;
    uint16_t antennaPath = 0xFFFF;
    uint16_t pllId = 0xFFFF;
};

struct FBRxGainLogBand {
    int32_t technology = 0;
    int32_t band = 0;
    uint8_t subBand = 0;
};

class RZCFBRxGainDatahandler : public RZCDatahandler {
public:
    RZCFBRxGainDatahandler();

    bool HandleSeqExecute(const RZCExecuteView* view) override;
    bool ForwardSlot3(const RZCExecuteView* view) override;
    bool ForwardSlot4(const RZCBuildView* view) override;
    bool ForwardSlot5(const RZCBuildView* view) override;
    bool ForwardSlot6(RfCalResults* const* result) override;
    bool ForwardSlot7(RfCalResults* const* result) override;
    bool ForwardSlot8(const uint8_t* commonCal) override;

    // The log step of one band: the FBRx gain results log, or in an RGI sweep
    // (unless the build parameters ask for the gain log) the RGI path's log.
    void LogSweepResults(CDataSetCollectionList& resultLog, const FBRxGainLogBand& band,
                         ESCLookupMap<RZCTxLinCharParams>& parameters, const RZCCommonParams& timing);

    // The first qualifying path entry of the last radio setup (layout before
    // version 1 / version 1); sets the handler's band and sub-band.
    FBRxPathSetupEntry GetFBRxPathSetupParameters();
    FBRxPathSetupEntry GetFBRxPathSetupParametersV1();

    // Adds the supplemental loss of the path's antenna (cal path antenna
    // number + 1, at the channel's uplink frequency) to *power; false when
    // nothing was added.
    static bool AddSupplementalLoss(int32_t technology, int32_t band, uint8_t subBand, const FBRxPathSetupEntry& path,
                                    double* power);
    static bool AddSupplementalLossRgi(int32_t technology, int32_t band, uint8_t subBand,
                                       const FBRxRGISweepPathKey& path, uint32_t channel, double* power);

    const ftm_seq_cal_bld_fbrxgain_parameters& BuildParameters() const { return build; }
    const FBRxRGISweepPathKey& RgiPathKey() const { return rgiPathKey; }
    int32_t Band() const { return band; }
    uint8_t SubBand() const { return subBand; }

private:
    FBRxRGISweepPathKey rgiPathKey;
    ftm_seq_cal_bld_fbrxgain_parameters build{};
    int32_t band = -1;
    uint8_t subBand = 255;
};

class RZCFBRxRGICharDatahandler : public RZCDatahandler {
public:
    bool HandleSeqExecute(const RZCExecuteView* view) override;
    bool ForwardSlot4(const RZCBuildView* view) override;

    // Logs the band's RGI sweep results and writes the characterization file.
    void LogSweepResults(CDataSetCollectionList& resultLog, const FBRxGainLogBand& band);

    FBRxPathSetupEntry GetFBRxPathSetupParametersV1();

    const ftm_seq_cal_bld_fbrxgain_parameters& BuildParameters() const { return build; }

private:
    ftm_seq_cal_bld_fbrxgain_parameters build{};
    int32_t band = -1;
    uint8_t subBand = 255;
};

// True for 3 and 4.
bool IsValue3Or4(uint8_t value);
