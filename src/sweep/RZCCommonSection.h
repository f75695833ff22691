#pragma once
// The single-carrier Common section of an RZC parameter node and the
// alignment of its segment durations to the measurement segment duration.
#include "sweep/RZCCommonCCParams.h"
#include "sweep/SweepParams.h"
#include "sweep/XmlParamReaders.h"

// Source named by the parameter reader's exceptions.
inline constexpr const char* kRZCParamsSource = "DEVudInput\\ReadRZCParams";

// Reads the section into `common`. An interval greater than the timeout of
// the radio-setup polling writes its message to the error stream and throws
// CApplicationException "GENERAL_EXCEPTION".
void ReadRZCCommonParams(const XmlElement& section, RZCCommonParams& common);

// Rounds the configuration, tuning and data segment durations up to
// multiples of Meas_Seg_Duration_us. A measurement duration of 0 leaves them
// unrounded; a data duration that does not fit 16 bits is clamped to the
// largest multiple that does (65535 without rounding); both write a message
// to the error stream.
void AlignRZCSegmentDurations(RZCCommonParams& common);

// The per-component-carrier form of the section.
void ReadRZCCommonCCParams(const XmlElement& section, RZCCommonCCParams& common);
// Checks the channel count (at most 16) and that the per-carrier lists are as
// long as RB_Count_Per_CC_List; the first failure writes its message to the
// error stream and throws CApplicationException "GENERAL_EXCEPTION".
void ValidateRZCCommonCCParams(const RZCCommonCCParams& common);
