#include "sweep/agents/EscFBRxDebugCaptures.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "base/CApplicationException.h"
#include "phone/SUITE_PhoneHandleManager.h"
#include "phonelib/ftm/DlixFtmControlApi.h"
#include "platform/PathMap.h"
#include "sweep/BuilderMessage.h"
#include "sweep/EscFBRxDebugCaptureText.h"

namespace detail_EscFBRxDebugCaptures {

constexpr const char* kSourceFile = "ESCHelperFunctions.cpp";
constexpr const char* kTempFolder = "C:\\Zentrova\\KIVRA\\Temp\\";

void CreateFolder(const std::string& path, bool withParents, int32_t line)
{
    std::error_code ec;
    const std::filesystem::path p = platform::MapPath(path);
    if (withParents)
        std::filesystem::create_directories(p, ec);
    else
        std::filesystem::create_directory(p, ec);
    if (ec || !std::filesystem::is_directory(p))
        throw CApplicationException("GENERAL_EXCEPTION", "FBRx: Failed to create directory: " + path, kSourceFile, line);
}

bool StaysInFolder(const std::string& name)
{
    return name.find_first_of("\\/") == std::string::npos && name.find("..") == std::string::npos;
}

} // namespace detail_EscFBRxDebugCaptures

bool ESC_FetchFBRxDebugCaptures(std::vector<uint8_t>& buffer)
{
    buffer.assign(FBRxDebugCapture::kBufferSize, 0);
    const DLIX_HANDLE handle = SUITE_PhoneHandleManager::GetPhoneHandle(0xFFFF, 30000, -1);
    if (!DLIX_FTM_FBRX_DEBUG_GET_SAMPLE_CAPTURES(handle, buffer.data(), static_cast<uint32_t>(buffer.size())))
        throw CApplicationException("GENERAL_EXCEPTION",
                                    "Failed FTM function call: DLIX_FTM_FBRX_DEBUG_GET_SAMPLE_CAPTURES\n"
                                    "   Possible causes: \n"
                                    "      - Could not communicate with the device under test\n"
                                    "      - Device software doesn't support the FTM command",
                                    detail_EscFBRxDebugCaptures::kSourceFile, 3337);
    return true;
}

void ESC_SaveFBRxDebugCaptures(std::string baseName)
{
    using namespace detail_EscFBRxDebugCaptures;
    std::vector<uint8_t> buffer;
    ESC_FetchFBRxDebugCaptures(buffer);
    CreateFolder(kTempFolder, true, 3257);
    const std::string debugFolder = std::string(kTempFolder) + "\\Debug";
    CreateFolder(debugFolder, false, 3265);
    std::ofstream file;
    if (StaysInFolder(baseName))
        file.open(platform::MapPath(debugFolder + "\\" + baseName + ".txt"), std::ios::out | std::ios::trunc);
    if (!file.is_open()) {
        BuilderDebug("Error in opening the FBRX file to write the debug char data");
        return;
    }
    ESC_WriteFBRxDebugCaptureText(buffer, file);
}
