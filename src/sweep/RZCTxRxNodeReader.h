#pragma once
// The node reader of the connected, XO and Tx linearizer sweeps (types 1000,
// 1004, 2000, 2004, 2005): calibration-type flags, the node-wide defaults,
// one band entry per Band with its per-path entries.
#include <cstdint>

#include "sweep/SweepParams.h"
#include "sweep/XmlParamReaders.h"

// `isBoardFile` with the node's key already stored: the node overrides the
// stored record (its defaults scope is not read and only the band entries it
// names change).
void ReadRZCTxRxNode(const XmlElement& node, ESCSweepParams& params, int32_t rfMode, bool isBoardFile);
void ReadRZCCalTypeFlags(const XmlElement& calType, RZCCalTypeFlags& flags);
void ReadRZCSectionSet(const XmlElement& scope, RZCSweepParamBlock& block);
void ReadRZCBandInfo(const XmlElement& bandInfo, const RZCSweepParamBlock& defaults, ESCSweepParams& params,
                     bool isBoardFile);
void ReadRZCBandPaths(const XmlElement& band, RZCSweepParamBlock& block);

// The key of a Path element: signal path (both 16-bit halves), RFM device,
// antenna path, PLL id; a missing attribute is the wildcard 0xFFFF.
ESCLookupKey RZCPathLookupKey(const XmlElement& path);
