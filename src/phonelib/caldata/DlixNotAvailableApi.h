#pragma once
// Calibration entry points whose operations are not part of this build
// yet: each logs its name and that fact on the handle's text log and
// answers false, whatever arguments it is given.
#include "phonelib/diag/DlixTypes.h"

extern "C" {

unsigned char DLIX_DEVUD_GSM_Tx_Polar_Cal_Results(DLIX_HANDLE handle, ...);
unsigned char DLIX_DEVud_GSM_Tx_DA_Cal_IQ_Predist_Cal_Generate_NV(DLIX_HANDLE handle, ...);
unsigned char DLIX_DEVud_GSM_Tx_DA_Cal_IQ_Predist_Cal_Extended_RGI_Generate_NV(DLIX_HANDLE handle, ...);
unsigned char DLIX_DEVud_GSM_Tx_DA_Cal_IQ_Predist_Cal_Generate_Consolidated_NV(DLIX_HANDLE handle, ...);
unsigned char DLIX_DEVud_GSM_Tx_DA_Cal_IQ_Predist_Cal_Generate_Tree_NV(DLIX_HANDLE handle, ...);

} // extern "C"
