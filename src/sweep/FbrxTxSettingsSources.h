#pragma once
// Narrow access to the stores the FBRx gain builders take transmit settings
// from: the Tx linearizer characterization data and the FBRx RGI sweep
// results. Both come later; until a source is installed they hold nothing,
// so the builders report "no data" and keep the parameter file's settings.
#include <cstdint>

#include "sweep/RZCFBRxGainParams.h"

struct TxLinCharAnswer {
    bool valid = false;
    uint16_t rgi = 0;
    uint16_t bias = 0;
    uint16_t icq = 0;
    uint16_t paState = 0;
};

class ITxLinearizerCharSource {
public:
    virtual ~ITxLinearizerCharSource() = default;
    virtual bool HasData(int32_t technology, int32_t band, uint8_t subBand) = 0;
    virtual TxLinCharAnswer Query(int32_t technology, int32_t band, uint8_t subBand, int32_t signalPath, uint16_t rfmDevice,
                                  uint16_t antennaPath, uint16_t pllId, double txPowerDbm) = 0;
};

struct FbrxRgiSweepAnswer {
    uint16_t rgi = 0;
    uint16_t bias = 0;
    uint16_t icq = 0;
};

class IFbrxRgiSweepResultsSource {
public:
    virtual ~IFbrxRgiSweepResultsSource() = default;
    virtual bool Find(int32_t technology, int32_t band, uint8_t subBand, uint16_t rfmDevice, int32_t signalPath,
                      int32_t zero, uint16_t gainState, uint16_t paState, int16_t txPowerDbm, FbrxRgiSweepAnswer& out) = 0;
};

// The APT characterization route of the FBRx transmit settings. The builder
// resolves the path and its associated Rx path from the RF configuration;
// the source reads the phone's RFFE device information, looks the APT
// characterization data up into CAptTableInfo, sets its "lookup succeeded"
// flag and lets it fill the parameters' transmit settings. It needs the
// phone and the characterization tables, so a higher layer installs it.
struct AptCharTxQuery {
    int32_t technology = -1;
    int32_t rfMode = 255;
    int32_t band = -1;
    uint8_t subBand = 0;
    int32_t channel = -1;
    uint8_t txSignalPath = 0;
    uint8_t txRfmDevice = 0;
    uint8_t rxSignalPath = 0;
    uint8_t rxRfmDevice = 0;
    bool bandwidthTable = false;  // the version-3.1 table (keyed by bandwidth) is loaded
};

class IAptCharTxSettingsSource {
public:
    virtual ~IAptCharTxSettingsSource() = default;
    virtual void FillTxSettings(const AptCharTxQuery& query, RZCFBRxGainParams& params) = 0;
};

// Install a source (null: none); each returns the previous one.
ITxLinearizerCharSource* SetTxLinearizerCharSource(ITxLinearizerCharSource* source);
IFbrxRgiSweepResultsSource* SetFbrxRgiSweepResultsSource(IFbrxRgiSweepResultsSource* source);
IAptCharTxSettingsSource* SetAptCharTxSettingsSource(IAptCharTxSettingsSource* source);
ITxLinearizerCharSource* TxLinearizerCharSource();
IAptCharTxSettingsSource* AptCharTxSettingsSource();
IFbrxRgiSweepResultsSource* FbrxRgiSweepResultsSource();
