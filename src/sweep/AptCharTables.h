#pragma once
// The process-wide APT characterization tables as the ESC look-ups see them:
// the version-3 table (by RF mode and path, or by technology in its 3.1
// form), the RGI-versus-power table and the version-6 data per UUT. The
// document loaders fill them; until one has, every table is empty and every
// query answers "not found".
#include <array>
#include <compare>
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

// Power (dBm) -> (bias, ICQ).
using AptV3PowerTable = std::map<double, std::pair<int32_t, int32_t>>;
using AptV3ResultTable = std::map<std::array<int32_t, 3>, AptV3PowerTable>;
// The 3.1 table keeps the first key value as text (a bandwidth such as "10").
using AptV31ResultTable = std::map<std::tuple<std::string, int32_t, int32_t>, AptV3PowerTable>;

struct AptV3Key {
    int32_t rfMode = 0;
    int32_t txPath = 0;
    int32_t device = 0;
    int32_t instance = -1;
    int32_t manufId = -1;
    int32_t productId = -1;
    int32_t productRev = -1;
    int32_t pllId = 0;
    auto operator<=>(const AptV3Key&) const = default;
};

struct AptV31Key {
    std::string technology;
    int32_t band = 0;
    int32_t subBand = 0;
    int32_t sigPath = 0;
    int32_t instance = -1;
    int32_t manufId = -1;
    int32_t productId = -1;
    int32_t productRev = -1;
    auto operator<=>(const AptV31Key&) const = default;
};

class APTCharTableGeneratorV3 {
public:
    static constexpr int32_t kAny = -16;  // wildcard of the scan

    // Exact look-up; on a hit the result table is replaced.
    void Find(const AptV3Key& key, AptV3ResultTable& result, bool& found) const;
    // First entry in key order with the same RF mode whose path, device,
    // instance and ids each equal the query's or are asked as kAny (the PLL
    // id is not compared).
    void Scan(const AptV3Key& key, AptV3ResultTable& result, bool& found) const;
    void FindByTech(const AptV31Key& key, AptV31ResultTable& result, bool& found) const;

    // The process-wide tables.
    static std::map<AptV3Key, AptV3ResultTable>& Table();
    static std::map<AptV31Key, AptV31ResultTable>& TechTable();
};

// PA state -> RGI -> power (dBm).
using AptRgiPowerTable = std::map<int32_t, std::map<int32_t, double>>;

class APTCharTableGeneratorV5_RgiVsPwr {
public:
    // Replaces the output with the entry of (RF mode, device); unchanged
    // when there is none.
    void Query(int32_t rfMode, int32_t device, AptRgiPowerTable& out) const;
    static std::map<std::pair<int32_t, int32_t>, AptRgiPowerTable>& Table();
};

struct AptV6Record {
    int32_t rgi = 0;
    int32_t vcc = 0;
    int32_t icq = 0;
    double pwr = 0.0;
};
struct AptV6ChannelKey {
    int32_t channel = 0;
    int32_t paState = 0;
    int32_t isRefChan = 0;
    auto operator<=>(const AptV6ChannelKey&) const = default;
};
using AptV6ChannelTables = std::map<AptV6ChannelKey, std::vector<AptV6Record>>;

// Measured characterization rows as the linearizer and XPT sweep-1 logs hand
// them to the version-6 generator: by UUT id, RF-mode key, temperature key
// and channel key.
struct AptCharRfModeKey {
    int32_t rfMode = 0;
    int32_t device = 0;
    int32_t instance = 0;
    int32_t pathA = 0;
    int32_t pathB = 0;
    uint16_t pathWord = 65535;
    auto operator<=>(const AptCharRfModeKey&) const = default;
};
struct AptCharTemperatureKey {
    double temperature = 0.0;
    uint8_t roomTemperature = 0;
    uint16_t thermistor = 65535;
    uint16_t thermistorMin = 65535;
    uint16_t thermistorMax = 65535;
    auto operator<=>(const AptCharTemperatureKey&) const = default;
};
struct AptCharChannelKey {
    int32_t channel = 0;
    int32_t paState = 0;
    int32_t isRefChan = 0;
    int32_t xptMode = -1;
    int32_t fieldA = 0;
    int32_t fieldB = 0;
    auto operator<=>(const AptCharChannelKey&) const = default;
};
struct AptCharDataRow {
    int32_t rgi = 0;
    int32_t bias = 0;
    double icq = 0.0;
    double power = 0.0;         // dBm
    double compression = 0.0;   // dB
};
using AptCharData =
    std::map<std::string,
             std::map<AptCharRfModeKey,
                      std::map<AptCharTemperatureKey, std::map<AptCharChannelKey, std::vector<AptCharDataRow>>>>>;

class APTCharTableGeneratorV6 {
public:
    // Device, RF mode, instance, temperature.
    using RfModeKey = std::tuple<int32_t, int32_t, int32_t, double>;
    struct UutData {
        std::map<RfModeKey, AptV6ChannelTables> tables;
    };

    static APTCharTableGeneratorV6& GetInstance();
    // The channel tables of one UUT at one temperature; a missing UUT, key or
    // temperature throws CApplicationException "Data Error: Could not find
    // data for Device  = ...".
    void Query(const std::string& uutId, int32_t device, int32_t rfMode, int32_t instance, double temperature,
               AptV6ChannelTables& out) const;
    void Clear();

    // The characterization file that measured rows are added to.
    void setFileName(const std::string& path) { fileName = path; }
    // Adds measured rows to the characterization file: not in this build
    // yet (raises CApplicationException saying so).
    void AddCharData(const AptCharData& data, int32_t optionA, int32_t optionB);

    std::map<std::string, UutData> uuts;  // by "uutid"
    std::string fileName;
};

// Empties every table above.
void AptCharTables_Clear();
