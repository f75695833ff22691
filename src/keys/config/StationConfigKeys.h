#pragma once
// Repository entries that locate the station's configuration files, the XML
// names of the configuration documents and the calibration-configuration
// names. Repository entries are looked up in key normal form.

namespace StationConfigKeys {

// Configuration location entries (texts, except Multi_DUT_Index).
inline constexpr char ConfigDatabasePath[] = "ConfigDatabasePath";
inline constexpr char CalibrationManagerDBFile[] = "CalibrationManagerDBFile";
inline constexpr char CalibrationManagerDBPath[] = "CalibrationManagerDBPath";
inline constexpr char EquipConfigFile[] = "EquipConfigFile";
inline constexpr char EquipConfigPath[] = "EquipConfigPath";
inline constexpr char StationConfigFile[] = "StationConfigFile";
inline constexpr char StationConfigPath[] = "StationConfigPath";
inline constexpr char Multi_DUT_Index[] = "Multi_DUT_Index";

// Configuration file kinds of the repository's configuration-file lookup.
inline constexpr int CONFIG_FILE_KIND_CALIBRATION_DB = 0;
inline constexpr int CONFIG_FILE_KIND_EQUIPMENT = 1;
inline constexpr int CONFIG_FILE_KIND_STATION = 2;

// Element and attribute names of the configuration documents.
inline constexpr char ItemGroup[] = "ItemGroup";
inline constexpr char StringItems[] = "StringItems";
inline constexpr char LongItems[] = "LongItems";
inline constexpr char BoolItems[] = "BoolItems";
inline constexpr char DoubleItems[] = "DoubleItems";
inline constexpr char ConfigItem[] = "ConfigItem";
inline constexpr char name[] = "name";
inline constexpr char value[] = "value";

// Calibration configuration in use (repository text, lifetime 3) and the
// configuration that the automation server's net-loss methods fill.
inline constexpr char CalibrationConfiguration[] = "CalibrationConfiguration";
inline constexpr char VIRTUAL_CONFIG[] = "VIRTUAL_CONFIG";

} // namespace StationConfigKeys

// Group id of an item type code: 0 "StringItems", 1 "DoubleItems",
// 2 "LongItems", 3 "BoolItems", "" for any other code.
const char* ItemGroupNameForType(int typeCode);
