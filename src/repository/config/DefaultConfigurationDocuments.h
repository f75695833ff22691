#pragma once
// The two configuration documents built into the server: the default general
// (software) configuration and the default station configuration, in the
// generic configuration format (item groups found by their DTD-declared id).
// The item tables list the same items in document order, for checks.
#include <cstddef>

extern const char DEFAULT_GENERAL_CONFIGURATION[];
extern const char DEFAULT_STATION_CONFIGURATION[];

struct DefaultConfigItem {
    int type;            // 0 text, 1 double, 2 long, 3 bool
    const char* name;
    const char* value;
};

extern const DefaultConfigItem DEFAULT_GENERAL_CONFIGURATION_ITEMS[];
extern const size_t DEFAULT_GENERAL_CONFIGURATION_ITEMS_COUNT;
extern const DefaultConfigItem DEFAULT_STATION_CONFIGURATION_ITEMS[];
extern const size_t DEFAULT_STATION_CONFIGURATION_ITEMS_COUNT;
