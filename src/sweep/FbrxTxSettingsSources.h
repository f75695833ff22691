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

// The APT characterization route of the FBRx transmit settings: reads the
// path's associated Rx path and the phone's RFFE device information, looks
// the APT characterization data up into CAptTableInfo and lets it fill the
// parameters' RGI, bias, ICQ and PA state lists. It needs the phone and
// the characterization tables, so the sweep agents' layer installs it.
class IAptCharTxSettingsSource {
public:
    virtual ~IAptCharTxSettingsSource() = default;
    virtual void FillTxSettings(int32_t technology, int32_t band, uint8_t subBand, int32_t channel, int32_t signalPath,
                                uint16_t rfmDevice, uint16_t antennaPath, RZCFBRxGainParams& params) = 0;
};

// Install a source (null: none); each returns the previous one.
ITxLinearizerCharSource* SetTxLinearizerCharSource(ITxLinearizerCharSource* source);
IFbrxRgiSweepResultsSource* SetFbrxRgiSweepResultsSource(IFbrxRgiSweepResultsSource* source);
IAptCharTxSettingsSource* SetAptCharTxSettingsSource(IAptCharTxSettingsSource* source);
ITxLinearizerCharSource* TxLinearizerCharSource();
IAptCharTxSettingsSource* AptCharTxSettingsSource();
IFbrxRgiSweepResultsSource* FbrxRgiSweepResultsSource();
