#pragma once
// The station's APT characterization route of the FBRx transmit settings:
// reads the phone's RFFE device information through the measurement
// manager, has the characterization tables fill CAptTableInfo and lets the
// table fill the FBRx parameters' bias and quiescent-current lists.
#include <cstdint>

#include "sweep/CAptTableInfo.h"
#include "sweep/FbrxTxSettingsSources.h"

class IRFCalCleanMeasurementManager;

// What the PA's identity selects in the APT characterization tables. The
// lookups fill the table and raise CApplicationException when nothing is
// found.
class IAptCharTableLookup {
public:
    virtual ~IAptCharTableLookup() = default;
    // The version-3 table: by device (RF mode, signal path, RFM device, PA ids).
    virtual void LookupAptCharData(CAptTableInfo& table, int32_t rfMode, uint8_t signalPath, uint8_t rfmDevice,
                                   uint16_t productId, uint16_t mfgId, uint16_t revisionId) = 0;
    // The version-3.1 table: by technology, band, sub-band and signal path.
    virtual void LookupAptCharDataByTech(CAptTableInfo& table, int32_t technology, int32_t band, uint8_t subBand,
                                         uint8_t signalPath) = 0;
};

class CAptCharTxSettingsSource : public IAptCharTxSettingsSource {
public:
    // Null manager: the station's (CRFCalCleanMeasurementManagerFactory).
    // Null lookup: the installed one (see SetAptCharTableLookup).
    explicit CAptCharTxSettingsSource(IRFCalCleanMeasurementManager* manager = nullptr,
                                      IAptCharTableLookup* lookup = nullptr, CAptTableInfo* table = nullptr);
    void FillTxSettings(const AptCharTxQuery& query, RZCFBRxGainParams& params) override;

    // Fills entry i of the bias and ICQ lists for every gain state i that has
    // a PA state and a power: from the table entry of that PA state whose
    // channel is nearest to `channel` (the lower on equal distance), the point
    // whose target power is nearest to the gain state's power. The points
    // carry no RGI and the PA state is the key, so those lists stay as given.
    // Returns whether any entry was filled.
    static bool FillFromTable(const CAptTableInfo& table, int32_t channel, RZCFBRxGainParams& params);

private:
    IRFCalCleanMeasurementManager* m_manager;
    IAptCharTableLookup* m_lookup;
    CAptTableInfo* m_table;
};

// The characterization tables' lookup; until they are built here the
// default raises "not available in this build yet". Returns the previous.
IAptCharTableLookup* SetAptCharTableLookup(IAptCharTableLookup* lookup);
IAptCharTableLookup* AptCharTableLookup();

// Installs the station's source in the sweep builders unless one is set.
void InstallStationAptCharTxSettingsSource();
