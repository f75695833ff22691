#include "phone/PhoneBackupFileTransfer.h"

#include "logging/streams/CUIManagerV1_0.h"

namespace detail_PhoneBackupFileTransfer {

class NotAvailable : public IPhoneBackupFileTransfer {
public:
    bool DownloadZbkFile(DLIX_HANDLE, const std::string&, const std::string&) override
    {
        return Refuse("DLIX_DownloadZbkFile");
    }
    bool UploadZbkFile(DLIX_HANDLE, const std::string&, const std::string&, bool, bool, bool, bool) override
    {
        return Refuse("DLIX_UploadZbkFile");
    }
    bool UploadZbkFile_V2(DLIX_HANDLE, const std::string&, const std::string&, bool) override
    {
        return Refuse("DLIX_UploadZbkFile_V2");
    }
    bool UploadHexFile(DLIX_HANDLE, const std::string&, const std::string&, bool, bool, bool, bool, bool, bool,
                       const std::string&) override
    {
        return Refuse("DLIX_UploadHexFile");
    }

private:
    static bool Refuse(const char* name)
    {
        GetUIManager()->WriteError(std::string(name) + " is not available in this build yet", true);
        return false;
    }
};

IPhoneBackupFileTransfer*& Installed()
{
    static IPhoneBackupFileTransfer* installed = nullptr;
    return installed;
}

} // namespace detail_PhoneBackupFileTransfer

void SetPhoneBackupFileTransfer(IPhoneBackupFileTransfer* transfer)
{
    detail_PhoneBackupFileTransfer::Installed() = transfer;
}

IPhoneBackupFileTransfer& GetPhoneBackupFileTransfer()
{
    static detail_PhoneBackupFileTransfer::NotAvailable fallback;
    IPhoneBackupFileTransfer* installed = detail_PhoneBackupFileTransfer::Installed();
    return installed != nullptr ? *installed : fallback;
}
