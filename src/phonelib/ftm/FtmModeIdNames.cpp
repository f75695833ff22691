#include "phonelib/ftm/FtmModeIdNames.h"

const FtmModeIdName FtmModeIdNames[45] = {
    {0, "FTM_MODE_ID_CDMA_1X"},         {1, "FTM_MODE_ID_WCDMA"},          {2, "FTM_MODE_ID_GSM"},
    {3, "FTM_MODE_ID_CDMA_1X_RX1"},     {4, "FTM_MODE_ID_BLUETOOTH"},      {7, "FTM_MODE_ID_CDMA_1X_CALL"},
    {8, "FTM_MODE_ID_HDR_C"},           {9, "FTM_MODE_ID_LOGGING"},        {10, "FTM_MODE_ID_AGPS"},
    {11, "FTM_MODE_ID_PMIC"},           {13, "FTM_MODE_GSM_BER"},          {14, "FTM_MODE_ID_AUDIO"},
    {15, "FTM_MODE_ID_CAMERA"},         {16, "FTM_MODE_WCDMA_BER"},        {17, "FTM_MODE_ID_GSM_EXTENDED_C"},
    {18, "FTM_MODE_CDMA_API_V2"},       {19, "FTM_MODE_ID_MF_C"},          {20, "FTM_MODE_RF_COMMON"},
    {21, "FTM_MODE_WCDMA_RX1"},         {22, "FTM_MODE_WLAN"},             {32768, "FTM_MODE_ID_PRODUCTION"},
    {32769, "FTM_MODE_ID_LTM"},         {29, "FTM_MODE_ID_LTE"},           {30, "FTM_MODE_LTE_NS"},
    {32, "FTM_MODE_ID_CDMA_1X_C2"},     {35, "FTM_MODE_LTE_RX1"},          {36, "FTM_MODE_RFNV"},
    {38, "FTM_MODE_SV"},                {39, "FTM_MODE_RFM_C"},            {40, "FTM_MODE_ID_1X_C3_C"},
    {41, "FTM_MODE_ID_RFCA_MAL_C"},     {42, "FTM_MODE_ID_TDSCDMA"},       {43, "FTM_MODE_ID_TDSCDMA_RX1"},
    {44, "FTM_MODE_ID_TDSCDMA_BER"},    {47, "FTM_MODE_ID_LTE_C3"},        {48, "FTM_MODE_ID_LTE_C4"},
    {65, "FTM_MODE_ID_LTE_C5"},         {66, "FTM_MODE_ID_LTE_C6"},        {49, "FTM_MODE_ID_GSM_C2"},
    {50, "FTM_MODE_ID_GSM_EXTENDED_C2"}, {51, "FTM_MODE_ID_GSM_BER_C2"},   {101, "FTM_MODE_ID_GSM_C4"},
    {103, "FTM_MODE_ID_GSM_EXTENDED_C4"}, {32768, "FTM_MODE_ID_PRODUCTION"}, {32769, "FTM_MODE_ID_LTM"},
};

const char* FindFtmModeIdName(uint16_t id)
{
    for (const FtmModeIdName& row : FtmModeIdNames)
        if (static_cast<uint16_t>(row.id) == id)
            return row.name;
    return nullptr;
}
