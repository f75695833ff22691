#pragma once
// Basic types shared by the phone-control library's entry points and objects.
#include <cstdint>

// Opaque phone handle: names one context slot of the resource manager.
using DLIX_HANDLE = void*;

// Caller-supplied byte transport (user-defined transport), called with the
// user value and the port id. Send and receive return 0 on success.
using DlixUserSendFn = int (*)(void* userValue, int portId, uint32_t count, const uint8_t* bytes, uint32_t* written);
using DlixUserReceiveFn = int (*)(void* userValue, int portId, uint32_t* count, uint8_t* buffer);
using DlixUserFlushFn = int (*)(void* userValue, int portId);

// Asynchronous packet callback: (received size, packet, user value).
using DlixAsyncPacketCallback = void (*)(uint32_t size, const uint8_t* packet, void* userValue);
// Text-log callback: (record size, record, user value).
using DlixTextLogCallback = void (*)(uint32_t size, const uint8_t* record, void* userValue);

// EFS2 progress: (source, destination, operation 4 read / 5 write / 39 get
// item, 0, bytes so far, total bytes, user value).
using DlixEfsProgressFn = void (*)(const char* source, const char* destination, int operation, int zero, int soFar, int total,
                                   void* user);
// EFS2 directory entry: (full path, kind, three unused fields, creation
// time, size, user value).
using DlixEfsDirectoryFn = void (*)(const char* path, uint8_t kind, int unused1, int unused2, int unused3, int32_t creationTime,
                                    int32_t size, void* user);
