// NV methods of the FTM phone object: the NV tool of the phone's handle
// (definitions, values, writes to and reads from the phone; no profiler
// context), NV backup files and hex image uploads.
#include "phone/CDLIXFTMPhone.h"

#include <cctype>

#include "phone/FtmPhoneTimestamp.h"
#include "phone/PhoneBackupFileTransfer.h"
#include "phonelib/diag/DlixApi.h"
#include "phonelib/ftm/DlixFtmApi.h"
#include "phonelib/nvtool/DlixNvApi.h"

namespace detail_CDLIXFTMPhoneNv {

// NV tool status codes the FTM phone object tests.
bool DefinitionFailed(int32_t status)
{
    return status == 4 || status == 1;
}

bool SourceFailed(int32_t status)
{
    return status == 2 || status == 1;
}

constexpr int32_t kPhoneNotReachable = 16;

// Each status starts at a failing code of its call: the NV tool always sets
// it, so a handle without an NV tool (no phone) is never taken for a pass.
constexpr int32_t kDefinitionNotLoaded = 4;
constexpr int32_t kSourceNotLoaded = 2;
constexpr int32_t kReadFailed = 22;
constexpr int32_t kNoValue = 10;

// Dictionary and definitions, both from the definition file; false when
// either reports a failed definition load.
bool LoadDefinitions(DLIX_HANDLE handle, const std::string& definitionFile)
{
    bool ok = true;
    int32_t count = 0, status = kDefinitionNotLoaded;
    DLIX_NV_LoadNVDataTypeDictionary(handle, definitionFile.c_str(), &count, &status);
    if (DefinitionFailed(status))
        ok = false;
    status = kDefinitionNotLoaded;
    DLIX_NV_LoadNVDefinitionFile(handle, definitionFile.c_str(), &count, &status);
    if (DefinitionFailed(status))
        ok = false;
    return ok;
}

bool EndsWithXzbk(const std::string& path)
{
    static const char kEnding[] = "xzbk";
    const size_t at = path.size() - 4;
    for (size_t i = 0; i < 4; ++i)
        if (std::tolower(static_cast<unsigned char>(path[at + i])) != kEnding[i])
            return false;
    return true;
}

} // namespace detail_CDLIXFTMPhoneNv

bool CDLIXFTMPhone::LoadAndWriteNVsToMobile(const std::string& sourceFile, const std::string& definitionFile)
{
    // Every step runs whatever the earlier ones reported.
    using namespace detail_CDLIXFTMPhoneNv;
    bool ok = true;
    DLIX_NV_ClearNVDefinition(handle_);
    int32_t count = 0, status = 0;
    DLIX_NV_LoadNVDataTypeDictionary(handle_, definitionFile.c_str(), &count, &status);
    status = kDefinitionNotLoaded;
    DLIX_NV_LoadNVDefinitionFile(handle_, definitionFile.c_str(), &count, &status);
    if (DefinitionFailed(status))
        ok = false;
    status = kSourceNotLoaded;
    DLIX_NV_LoadNVsFromSource(handle_, sourceFile.c_str(), &count, &status);
    if (SourceFailed(status))
        ok = false;
    status = kPhoneNotReachable;
    DLIX_NV_WriteNVsToMobile(handle_, &status);
    if (status == kPhoneNotReachable)
        return false;
    return ok;
}

bool CDLIXFTMPhone::LoadNVDefinition(const std::string& definitionFile, bool clearFirst)
{
    if (clearFirst)
        ClearNVDefinition();
    int32_t count = 0, status = 0;
    DLIX_NV_LoadNVDataTypeDictionary(handle_, definitionFile.c_str(), &count, &status);
    status = detail_CDLIXFTMPhoneNv::kDefinitionNotLoaded;
    DLIX_NV_LoadNVDefinitionFile(handle_, definitionFile.c_str(), &count, &status);
    return !detail_CDLIXFTMPhoneNv::DefinitionFailed(status);
}

bool CDLIXFTMPhone::ClearNVDefinition()
{
    return DLIX_NV_ClearNVDefinition(handle_) == 1;
}

bool CDLIXFTMPhone::LoadNVsFromSource(const std::string& sourceFile)
{
    int32_t count = 0, status = detail_CDLIXFTMPhoneNv::kSourceNotLoaded;
    DLIX_NV_LoadNVsFromSource(handle_, sourceFile.c_str(), &count, &status);
    return !detail_CDLIXFTMPhoneNv::SourceFailed(status);
}

bool CDLIXFTMPhone::WriteNVsToMobile()
{
    int32_t status = detail_CDLIXFTMPhoneNv::kPhoneNotReachable;
    DLIX_NV_WriteNVsToMobile(handle_, &status);
    return status != detail_CDLIXFTMPhoneNv::kPhoneNotReachable;
}

bool CDLIXFTMPhone::ReadNVFromMobileByID(uint16_t id, uint8_t* value, uint32_t& size, const std::string& definitionFile)
{
    bool ok = true;
    DLIX_NV_ClearNVDefinition(handle_);
    if (!detail_CDLIXFTMPhoneNv::LoadDefinitions(handle_, definitionFile))
        ok = false;
    int32_t status = detail_CDLIXFTMPhoneNv::kReadFailed;
    DLIX_NV_ReadNVItemFromMobileByNVID(handle_, id, &status);
    if (status == 22 || status == 10)
        ok = false;
    status = detail_CDLIXFTMPhoneNv::kNoValue;
    DLIX_NV_GetNVValueByteStreamByNVID(handle_, id, value, &size, &status);
    if (status == 12 || status == 10 || status == 9)
        return false;
    return ok;
}

bool CDLIXFTMPhone::LoadNVsFromZBK(const std::string& path, int32_t* value)
{
    FtmPhoneTimestamp timed("LoadNVsFromZBK");
    if (value != nullptr) {
        int32_t status = 0;
        DLIX_NV_LoadNVsFromZBK(handle_, path.c_str(), value, &status);
    }
    return true;
}

bool CDLIXFTMPhone::downloadZbkFile(const std::string& path, int32_t* value)
{
    FtmPhoneTimestamp timed("downloadZbkFile");
    const bool ok = GetPhoneBackupFileTransfer().DownloadZbkFile(handle_, path, ServiceProgrammingCode());
    if (value != nullptr) {
        int32_t status = 0;
        DLIX_NV_LoadNVsFromZBK(handle_, path.c_str(), value, &status);
    }
    return ok;
}

bool CDLIXFTMPhone::uploadZbkFile(const std::string& path, const std::string&, bool option1, bool option2,
                                  bool option3, bool option4, bool forceNvManagerV2)
{
    FtmPhoneTimestamp timed("uploadZbkFile");
    // The configured code is sent, never the caller's text.
    const std::string spc = ServiceProgrammingCode();
    IPhoneBackupFileTransfer& transfer = GetPhoneBackupFileTransfer();
    if (path.size() < 6 || !detail_CDLIXFTMPhoneNv::EndsWithXzbk(path))
        return transfer.UploadZbkFile(handle_, path, spc, option1, option2, option3, option4);
    uint8_t mode = 0xFF;
    DLIX_GetLibraryMode(handle_, &mode);
    if (!forceNvManagerV2 && mode != 0)
        return transfer.UploadZbkFile_V2(handle_, path, spc, option3);
    bool ok = false;
    if (DLIX_DEVUD_NV_Manager_V2_Load_XZBK(handle_, path.c_str()) != 0) {
        int32_t status = 0;
        ok = DLIX_DEVUD_NV_Manager_V2_Write_To_Phone(handle_, status) != 0;
    }
    DLIX_DEVUD_NV_Manager_V2_Clear_Data(handle_);
    uint8_t syncStatus = 0;
    DLIX_EFS2_SyncWithWait(handle_, "\\", 2000, &syncStatus);
    return ok;
}

bool CDLIXFTMPhone::uploadHexFile(const std::string& imagePath, const std::string& secondPath, bool option1,
                                  bool option2, bool option3, bool option4, bool option5, bool option6,
                                  const std::string& finalText)
{
    FtmPhoneTimestamp timed("uploadHexFile");
    return GetPhoneBackupFileTransfer().UploadHexFile(handle_, imagePath, secondPath, option1, option2, option3,
                                                      option4, option5, option6, finalText);
}
