// Catalogue rows: NV id, name, value count, data type, flag, measurement
// type, NV mode id, state, in registration order. Only rows whose every
// column is known are listed; names keep their leading and trailing blanks.
#include "phonelib/caldata/CalNvCatalogue.h"

const CalNvCatalogueRow kCalNvCatalogue[] = {
    {138, "NV_CDMA_TX_LIM_VS_FREQ_I", 16, 2, 1, 18, 5, 0},
    {139, "NV_CDMA_EXP_HDET_VS_AGC_I", 16, 0, 1, 7, 5, 0},
    {141, "NV_THERM_I", 2, 0, 1, 149, 255, 0},
    {159, "NV_LNA_RANGE_OFFSET_I", 1, 1, 1, 25, 5, 0},
    {367, "NV_CDMA_TX_LIN_MASTER0_I", 36, 0, 1, 1, 5, 0},
    {368, "NV_CDMA_TX_LIN_MASTER1_I", 36, 0, 1, 1, 5, 1},
    {369, "NV_CDMA_TX_LIN_MASTER2_I", 36, 0, 1, 1, 5, 2},
    {370, "NV_CDMA_TX_LIN_MASTER3_I", 36, 0, 1, 1, 5, 3},
    {571, "NV_RF_CAL_DATE_I", 1, 4, 1, 0, 255, 0},
    {725, "NV_DCS_CAL_ARFCN_I", 16, 1, 1, 121, 11, 0},
    {4174, "NV_GSM_IM2_850_I", 7, 1, 1, 141, 18, 0},
    {5285, "NV_GSM_850_PADAC_DC_OFFSET_I ", 16, 1, 1, 167, 18, 0},
    {5286, "NV_GSM_900_PADAC_DC_OFFSET_I   ", 16, 1, 1, 167, 10, 0},
    {5287, " NV_GSM_1800_PADAC_DC_OFFSET_I ", 16, 1, 1, 167, 11, 0},
    {5288, "NV_GSM_1900_PADAC_DC_OFFSET_I  ", 16, 1, 1, 167, 12, 0},
    {6890, "NV_WCDMA_2100_VGA_GAIN_OFFSET_CAR1_I ", 1, 3, 1, 35, 43, 0},
    {22571, "RFNV_WCDMA_B11_VGA_GAIN_OFFSET_CAR1_I ", 1, 3, 1, 35, 160, 0},
    {23907, "RFNV_LTE_B20_TX_MULTI_LIN_V2_DATA_I", 32, 1, 1, 223, 59, 0},
    {24226, "RFNV_LTE_B1_TX_MULTI_LIN_V3_DATA_I", 32, 1, 1, 230, 34, 0},
    {24598, "RFNV_GSM_850_GMSK_ENH_TEMP_COMP_I", 256, 3, 1, 232, 18, 0},
    {24972, "RFNV_GSM_C0_GSM850_TX_CAL_DATA", 3526, 0, 1, 193, 18, 0},
    {27159, "RFNV_CDMA_FBRX_DROOP_FIR_FILTER_COEFF_I", 131, 5, 1, 240, 255, 6},
    {27779, "RFNV_LTE_B1_RX_CAL_DATA_V2_I", 32, 1, 1, 241, 34, 0},
    {725, "NV_DCS_CAL_ARFCN_I", 16, 1, 1, 121, 13, 0},
    {23907, "NV_LTE_B6_TX_LIN_MASTER_2_I", 64, 1, 1, 1, 49, 2},
    {24226, "RFNV_LTE_B1_TX_MULTI_LIN_V3_DATA_I", 32, 1, 1, 230, 34, 0},
    {29768, "RFNV_LTE_B86_NB_TX_MULTI_LIN_V3_DATA_I", 32, 1, 1, 230, 179, 3},
};

const size_t kCalNvCatalogueSize = sizeof(kCalNvCatalogue) / sizeof(kCalNvCatalogue[0]);
