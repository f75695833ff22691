// The NV mode vocabulary of the calibration data manager: names, technology
// classes, RFNV band codes and the CDMA per-mode constants.
#include <utility>

#include "phonelib/caldata/TRUX_CalDataManager.h"

namespace detail_NvModeTables {

struct Name {
    int id;
    const char* name;
};

constexpr Name kNames[] = {
    {5, "NV_MODE_CDMA_800"},     {6, "NV_MODE_CDMA_1900"},     {9, "NV_MODE_WCDMA_IMT"},
    {10, "NV_MODE_GSM_EGSM"},    {11, "NV_MODE_GSM_DCS"},      {12, "NV_MODE_GSM_1900"},
    {15, "NV_MODE_WCDMA_1900A"}, {16, "NV_MODE_WCDMA_1900B"},  {18, "NV_MODE_GSM_850"},
    {22, "NV_MODE_WCDMA_800"},   {23, "NV_MODE_WCDMA_800A"},   {25, "NV_MODE_WCDMA_1800"},
    {28, "NV_MODE_WCDMA_BC4"},   {29, "NV_MODE_WCDMA_BC8"},    {40, "NV_MODE_WCDMA_1500"},
    {90, "NV_MODE_TDSCDMA_B34"}, {91, "NV_MODE_TDSCDMA_B39"},  {92, "NV_MODE_TDSCDMA_B40"},
    {100, "NV_MODE_BC0"},        {101, "NV_MODE_BC1"},         {102, "NV_MODE_BC2"},
    {103, "NV_MODE_BC3"},        {104, "NV_MODE_BC4"},         {105, "NV_MODE_BC5"},
    {106, "NV_MODE_BC6"},        {107, "NV_MODE_BC7"},         {108, "NV_MODE_BC8"},
    {109, "NV_MODE_BC9"},        {110, "NV_MODE_BC10"},        {111, "NV_MODE_BC11"},
    {114, "NV_MODE_BC14"},       {115, "NV_MODE_BC15"},        {150, "NV_MODE_BCX_BLOCK"},
    {151, "NV_MODE_BCX_BLOCK1"}, {168, "NV_MODE_LTE_B45"},     {255, "NV_MODE_MODE_MAX"},
};

// (NV mode id, RFNV band code)
constexpr std::pair<int, int> kRfnvBands[] = {
    {5, 200},      {100, 200},    {6, 201},      {101, 201},    {102, 202},    {108, 202},    {103, 203},
    {104, 204},    {105, 205},    {150, 205},    {151, 205},    {106, 206},    {107, 207},    {109, 209},
    {110, 210},    {111, 211},    {114, 214},    {115, 215},    {9, 100},      {43, 100},     {15, 101},
    {16, 101},     {78, 101},     {25, 102},     {161, 102},    {28, 103},     {162, 103},    {22, 104},
    {23, 104},     {41, 104},     {29, 107},     {79, 107},     {40, 110},     {160, 110},    {90, 1001},
    {91, 1006},    {92, 1007},    {93, 1007},    {34, 20000},   {46, 20001},   {47, 20002},   {44, 20003},
    {48, 20004},   {49, 20005},   {35, 20006},   {50, 20007},   {51, 20008},   {52, 20009},   {45, 20010},
    {53, 20011},   {36, 20012},   {54, 20013},   {55, 20014},   {56, 20015},   {37, 20016},   {67, 20027},
    {166, 20027},  {38, 20037},   {77, 20038},   {167, 20038},  {39, 20039},   {163, 20039},  {80, 20040},
    {164, 20040},  {165, 20040},  {81, 20041},   {82, 20042},   {168, 20044},  {175, 20045},  {172, 20065},
    {174, 20070},  {176, 20071},  {177, 20072},  {178, 20084},  {179, 20085},  {169, 20251},  {173, 20251},
    {171, 20254},
};

} // namespace detail_NvModeTables

const char* TRUX_CalDataManager::NVModeName(int nvModeId)
{
    for (const auto& n : detail_NvModeTables::kNames)
        if (n.id == nvModeId)
            return n.name;
    return "Unknown NV Mode ID";
}

bool TRUX_CalDataManager::IsCDMAMode(int id)
{
    return id == 5 || id == 6 || (id >= 100 && id <= 111) || id == 114 || id == 115 || id == 150 || id == 151;
}

bool TRUX_CalDataManager::IsWCDMAMode(int id)
{
    switch (id) {
    case 9: case 15: case 16: case 22: case 23: case 25: case 28: case 29: case 40:
        return true;
    default:
        return false;
    }
}

bool TRUX_CalDataManager::IsWCDMAAltMode(int id)
{
    switch (id) {
    case 41: case 42: case 43: case 78: case 79: case 160: case 161: case 162:
        return true;
    default:
        return false;
    }
}

bool TRUX_CalDataManager::IsLTEMode(int id)
{
    return (id >= 34 && id <= 39) || (id >= 44 && id <= 77) || (id >= 80 && id <= 82) || (id >= 163 && id <= 169) ||
           (id >= 171 && id <= 174) || (id >= 176 && id <= 179);
}

bool TRUX_CalDataManager::IsGSMMode(int id)
{
    return id == 10 || id == 11 || id == 12 || id == 18;
}

bool TRUX_CalDataManager::IsTDSCDMAMode(int id)
{
    return id >= 90 && id <= 93;
}

int TRUX_CalDataManager::GetRFNVBand(int id)
{
    // LTE runs 57..66 and 68..76 map in order.
    if (id >= 57 && id <= 66)
        return 20017 + (id - 57);
    if (id >= 68 && id <= 76)
        return 20028 + (id - 68);
    for (const auto& [mode, band] : detail_NvModeTables::kRfnvBands)
        if (mode == id)
            return band;
    return -1;
}

double TRUX_CalDataManager::GetCDMATurnaroundConstant(int id)
{
    switch (id) {
    case 6: case 101: case 104: case 106: case 108: case 114: case 115:
        return 76.0;
    default:
        return 73.0;
    }
}

int TRUX_CalDataManager::GetMaxCDMAChannel(int id)
{
    if (id == 100)
        return 799;
    if (id == 101)
        return 1199;
    return 30000;
}
