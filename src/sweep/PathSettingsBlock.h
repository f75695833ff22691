#pragma once
// The per-path Rx gain settings of a band entry (rxGainResolved with the
// per-path map rxGainByPath) expanded from the RF configuration: each RF
// path named by index gets an entry keyed by its RFM path key (and one for
// its associated path), made from the best matching existing entry or from
// the band's settings.
#include <cstdint>
#include <vector>

#include "sweep/SweepParams.h"

// The entry for `key`, overwritten with a copy of the first entry (in key
// order) whose stored key matches it (a stored 0xFFFF field, or signal path
// 0xFFFF, matches anything), else of the band's settings.
RZCRxGainParams& PathSettingsBlock_EnsureEntry(RZCSweepParamBlock& block, const RZCPathKey& key);

// Fills the band's empty Rx gain channel list from `defaultList`, then makes
// the entries of the listed path indices of (technology, band, sub band) in
// the RF configuration. A path record without "Signal Path", "RFM Device" or
// "Antenna Path" raises CApplicationException "GENERAL_PARAMETER_NOT_FOUND";
// entries made before stay.
void PathSettingsBlock_AddRFConfigPaths(RZCSweepParamBlock& block, int32_t technology, int32_t band, uint8_t subBand,
                                        const std::vector<int32_t>& indices, const std::vector<int32_t>& defaultList);

// The same with the band entry's Common channel list as the default list.
void RZCSweepParamBlock_AddRFConfigPaths(RZCSweepParamBlock& block, int32_t technology, int32_t band,
                                         uint8_t subBand, const std::vector<int32_t>& indices);
