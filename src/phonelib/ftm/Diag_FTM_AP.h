#pragma once
// Per-handle objects of the phone's application side: the factory boot mode
// (Diag_FTM_FFBM) and files moved to and from the application file system
// in 1024-byte blocks (Diag_FTM_AP).
#include <cstdint>

#include "phonelib/diag/DiagPacketBuffer.h"
#include "phonelib/diag/DlixTypes.h"

class Diag_FTM;
class DataLogFileHandler;

class Diag_FTM_FFBM {
public:
    explicit Diag_FTM_FFBM(Diag_FTM* diag);
    bool SetMode(uint8_t bootMode, uint8_t subBootMode, uint16_t* status);
    bool GetMode(uint16_t* status, uint8_t* bootMode, uint8_t* subBootMode, uint8_t* third, uint8_t* fourth);

private:
    Diag_FTM* m_diag;
    DiagPacketBuffer m_packet;
};

class Diag_FTM_AP {
public:
    static constexpr uint16_t kBlockSize = 1024;

    explicit Diag_FTM_AP(Diag_FTM* diag);
    bool Utility(uint16_t* status, uint8_t first, uint8_t second);
    bool ReadFileBlock(uint16_t* status, const char* phoneFile, uint16_t blockSize, uint32_t offset, uint32_t* fileSize,
                       uint16_t* dataLength, uint8_t* data);
    bool ReadFile(uint16_t* status, const char* phoneFile, const char* localPath);
    bool WriteFileBlock(uint16_t* status, const char* phoneFile, uint8_t appendFlag, uint16_t length, const uint8_t* data);
    bool WriteFile(uint16_t* status, const char* phoneFile, const char* localPath);

private:
    DataLogFileHandler& Log();
    Diag_FTM* m_diag;
    DiagPacketBuffer m_packet;
};

namespace Dlix_ResourceManager {
Diag_FTM_FFBM* GetDiagFtmFfbm(DLIX_HANDLE handle);
Diag_FTM_AP* GetDiagFtmAp(DLIX_HANDLE handle);
} // namespace Dlix_ResourceManager
