#pragma once
// The section readers of the connected, XO and Tx linearizer sweep nodes:
// each reads one section element (or, for per-path Tx linearizer values, a
// Path element) into its record. Absent or empty values keep the record's
// values, so a band starts from the node's defaults and a path from its band.
#include "sweep/SweepParams.h"
#include "sweep/XmlParamReaders.h"

void ReadRZCTxLinCharSection(const XmlElement& element, RZCTxLinCharParams& record);
void ReadRZCRxGainSection(const XmlElement& element, RZCRxGainParams& record);
void ReadRZCRxRsbSection(const XmlElement& element, RZCRxRsbParams& record);
void ReadRZCRxTriggerSection(const XmlElement& element, RZCRxTriggerParams& record);
// Timeout_Time above 65535 is clamped to 65535 with a message on the error
// stream.
void ReadRZCXoCalSection(const XmlElement& element, RZCXOCalParams& record);
