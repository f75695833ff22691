#pragma once
// What the FTM phone object needs of the phone support server's file
// transfers: NV backup (ZBK and xZBK) files to and from the phone and hex
// image uploads. The transfers live with the phone support server layer,
// which installs itself here; until then every transfer answers that it is
// not available in this build yet (on the error stream) and fails.
#include <string>

#include "phonelib/diag/DlixTypes.h"

class IPhoneBackupFileTransfer {
public:
    virtual ~IPhoneBackupFileTransfer() = default;
    // The phone's NV items into a new ZBK file.
    virtual bool DownloadZbkFile(DLIX_HANDLE handle, const std::string& path, const std::string& spc) = 0;
    virtual bool UploadZbkFile(DLIX_HANDLE handle, const std::string& path, const std::string& spc, bool option1,
                               bool option2, bool option3, bool option4) = 0;
    // An xZBK file through the phone support server or the tools service.
    virtual bool UploadZbkFile_V2(DLIX_HANDLE handle, const std::string& path, const std::string& spc,
                                  bool option3) = 0;
    virtual bool UploadHexFile(DLIX_HANDLE handle, const std::string& imagePath, const std::string& secondPath,
                               bool option1, bool option2, bool option3, bool option4, bool option5, bool option6,
                               const std::string& finalText) = 0;
};

// Installs the transfers (not owned); nullptr puts the default back.
void SetPhoneBackupFileTransfer(IPhoneBackupFileTransfer* transfer);
IPhoneBackupFileTransfer& GetPhoneBackupFileTransfer();
