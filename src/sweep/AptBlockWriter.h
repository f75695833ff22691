#pragma once
// Writes the fields of the 12270-byte APT build block (segment block or the
// block area of a sweep record) for the Tx linearizer and APT builders:
// build kind and measurement-assist byte, the APT linearizer points, the
// full-bias PA-state records and the initial state of the AAPT kinds.
// Lists that do not fit their region give an error entry and write nothing.
#include <cstdint>
#include <string>
#include <vector>

#include "phonelib/ftm/AptSequencePayload.h"
#include "sweep/CAptTableInfo.h"

// The x10 form of a dBm or dB value: truncated toward zero, held to the
// 16-bit range (12.37 -> 123, -3.45 -> -34).
int16_t AptX10(double value);
// The same for another scale (x100, x1 values; NaN gives 0).
int16_t AptScaled(double value, double factor);

// One full-bias PA-state record's values.
struct AptFullBiasState {
    uint8_t paState = 0;
    uint16_t bias = 0;
    uint16_t icq = 0;
    std::vector<uint16_t> rgis;           // at most 64
    uint8_t powerOption = 1;              // 1 start and step, 2 PA gain, 3 start only
    double startPowerDbm = 0.0;           // options 1 and 3
    double stepDb = 0.0;                  // option 1
    double paGainDb = 0.0;                // option 2
    bool limits = false;                  // the three limits below are given
    double maxPowerDbm = 0.0, minPowerDbm = 0.0, minDeltaDb = 0.0;
};

class AptBlockWriter {
public:
    // block: the first of 12270 bytes.
    explicit AptBlockWriter(uint8_t* block) : m_block(block) {}

    // Byte 0; kind 2 (frequency compensation) is written as the 16-bit value 2.
    void SetKind(uint8_t kind);
    void SetMeasurementAssist(bool on);

    // APT linearizer: appends one PA state with its points after those of
    // the states already filled (at most 8 states, 256 points in all);
    // gainDeltaDb (may be null) is the state's APT PA gain delta.
    bool AddLinearizerState(uint8_t paState, const std::vector<AptCharPoint>& points, const double* gainDeltaDb,
                            const char* where, std::vector<std::string>& errors);
    // Tx override duration of the linearizer region (kind 1).
    void SetLinearizerDuration(int16_t us);

    // Full-bias linearizer: the next PA-state record (at most 8, RGIs at most 64).
    bool AddFullBiasState(const AptFullBiasState& s, const char* where, std::vector<std::string>& errors);
    // Full-bias record `index` (0..7) without touching the record count.
    bool SetFullBiasState(size_t index, const AptFullBiasState& s, const char* where,
                          std::vector<std::string>& errors);

    // AAPT kinds 7, 8 and 9: the kind's own sub-range put into its initial state.
    void InitAaptRegion(uint8_t kind, AptV8GroupList& groups);

    uint8_t* Bytes() const { return m_block; }

private:
    uint8_t* m_block;
};
