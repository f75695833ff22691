#pragma once
// Narrowing a multi-band sweep to one of its bands.
#include <cstdint>
#include <vector>

#include "sweep/CESCParams.h"

// Narrows sweep `index` of the parameters to one band entry: its records
// become the records of `records` that belong to the entry (their radio
// configuration carries the entry's technology, as the phone codes it, and
// its band number), its sweep type, RF mode, NV mode, band, technology,
// instance and reference-cal segment lengths become the entry's, and so do
// the run's RF mode, band and NV mode. An index beyond the sweeps raises
// CApplicationException.
void ESC_SelectBandEntry(CESCParams& params, ESCBandEntry entry, std::vector<ESCSweepRecord> records, uint16_t index);
