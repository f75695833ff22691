#pragma once
// APT characterization look-ups of the ESC sweeps: find the entry that fits a
// sweep's radio and PA by a fixed order of ever wider keys and copy it into
// the caller's APT map (existing keys keep their values), or load the
// reference-channel RGI-to-power tables. Failures are CApplicationException
// with the helper module as source and a fixed line; callers catch them and
// go on without characterization data.
#include <cstdint>

#include "sweep/AptCharTables.h"
#include "sweep/CAptTableInfo.h"

// Technology code -> the name the 3.1 table is keyed by ("" when none).
const char* ESC_AptTechName(int32_t technology);

void ESC_LookupAptCharData(CAptTableInfo::Map& out, int32_t rfMode, int32_t sigPath, int32_t device,
                           uint16_t manufId, uint16_t productId, uint16_t revId);
void ESC_LookupAptCharDataByTech(CAptTableInfo::Map& out, int32_t technology, int32_t band, int32_t subBand,
                                 int32_t sigPath, uint16_t manufId, uint16_t productId, uint16_t revId);
void ESC_LookupAptCharDataForDevice(CAptTableInfo::Map& out, int32_t rfMode, int32_t device, uint16_t manufId,
                                    uint16_t productId, uint16_t revId);
// Reference-channel RGI -> power per PA state from the first UUT's V6 data at
// 22.0 degrees; unchanged when there is no V6 data.
void ESC_LoadAptCharTable(AptRgiPowerTable& out, int32_t rfMode, int32_t device, int32_t instance);
void ESC_LoadRgiVsPwrCharTable(AptRgiPowerTable& out, int32_t rfMode, int32_t device);

// Adds one power point under a key unless that key already holds the power;
// the points stay in ascending power order.
void ESC_InsertAptCharPoint(CAptTableInfo::Map& out, const CAptTableInfo::Key& key, float power, int32_t bias,
                            int32_t icq);
