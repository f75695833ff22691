#pragma once
// Entry points of the NV tool: each logs its name, resolves the handle's NV
// tool and forwards one call. A handle without an NV tool gives false and
// leaves every out-parameter untouched.
#include <cstdint>

#include "phonelib/diag/DlixTypes.h"

unsigned char DLIX_NV_ClearNVDefinition(DLIX_HANDLE handle);
unsigned char DLIX_NV_ClearNVValues(DLIX_HANDLE handle);
unsigned char DLIX_NV_LoadNVDefinitionFile(DLIX_HANDLE handle, const char* path, int32_t* count, int32_t* result);
unsigned char DLIX_NV_LoadNVDataTypeDictionary(DLIX_HANDLE handle, const char* path, int32_t* count, int32_t* result);
unsigned char DLIX_NV_LoadNVsFromSource(DLIX_HANDLE handle, const char* path, int32_t* count, int32_t* result);
unsigned char DLIX_NV_LoadNVsFromZBK(DLIX_HANDLE handle, const char* path, int32_t* count, int32_t* result);
unsigned char DLIX_NV_WriteNVsToSourceSchema(DLIX_HANDLE handle, uint16_t schema);
unsigned char DLIX_NV_WriteNVsToSource(DLIX_HANDLE handle, const char* path, int32_t* result, unsigned char flag);
unsigned char DLIX_NV_WriteNVsToMobile(DLIX_HANDLE handle, int32_t* result);
unsigned char DLIX_NV_ReadNVItemFromMobileByNVID(DLIX_HANDLE handle, int32_t id, int32_t* result);
unsigned char DLIX_NV_GetNVValueByteStreamByNVID(DLIX_HANDLE handle, int32_t id, uint8_t* buffer, uint32_t* size,
                                                 int32_t* result);
void DLIX_NV_SetLoadNVNames(DLIX_HANDLE handle, unsigned char on);

// The uplink frequency of a valid channel of the band; 0.0 otherwise.
double DLIX_GetULFrequencyOfValidChannel(uint16_t band, int32_t channel);
// gzip file access for the calibration-input readers.
void* Dlix_GzOpen(const char* path, const char* mode);
int Dlix_GzRead(void* file, void* buffer, int length);
int Dlix_GzClose(void* file);
