#include "phonelib/nvtool/DlixNvApi.h"

#include <string>
#include <zlib.h>

#include "phonelib/band/CBandHelper.h"
#include "phonelib/diag/DataLogFileHandler.h"
#include "phonelib/diag/DlixApi.h"
#include "phonelib/nvtool/NVToolResource.h"
#include "phonelib/nvtool/NVTool_Manager.h"

namespace detail_DlixNvApi {

// Logs the entry's name, then resolves the handle's NV tool.
NVTool_Manager* Enter(DLIX_HANDLE handle, const char* name)
{
    Dlix_LogHighLevelCall(handle, LOG_C_HIGH_LEVEL_START, name, 0);
    return Dlix_ResourceManager::GetNVToolManager(handle);
}

// Runs a loader or writer with local results and copies them out; a null
// out-parameter only loses its value.
template <typename Op>
unsigned char WithResult(int32_t* result, Op op)
{
    int32_t local = 0;
    op(local);
    if (result != nullptr)
        *result = local;
    return local == 0 ? 1 : 0;
}

template <typename Op>
unsigned char WithCountAndResult(int32_t* count, int32_t* result, Op op)
{
    int32_t n = 0;
    int32_t code = 0;
    op(n, code);
    if (count != nullptr)
        *count = n;
    if (result != nullptr)
        *result = code;
    return code == 0 ? 1 : 0;
}

std::string Text(const char* text)
{
    return text != nullptr ? std::string(text) : std::string();
}

} // namespace detail_DlixNvApi

unsigned char DLIX_NV_ClearNVDefinition(DLIX_HANDLE handle)
{
    NVTool_Manager* nv = detail_DlixNvApi::Enter(handle, "DLIX_NV_ClearNVDefinition");
    if (nv == nullptr)
        return 0;
    nv->ClearNVDefinition();
    return 1;
}

unsigned char DLIX_NV_ClearNVValues(DLIX_HANDLE handle)
{
    NVTool_Manager* nv = detail_DlixNvApi::Enter(handle, "DLIX_NV_ClearNVValues");
    if (nv == nullptr)
        return 0;
    nv->ClearNVValues();
    return 1;
}

unsigned char DLIX_NV_LoadNVDefinitionFile(DLIX_HANDLE handle, const char* path, int32_t* count, int32_t* result)
{
    NVTool_Manager* nv = detail_DlixNvApi::Enter(handle, "DLIX_NV_LoadNVDefinitionFile");
    if (nv == nullptr)
        return 0;
    return detail_DlixNvApi::WithCountAndResult(count, result, [&](int32_t& n, int32_t& code) {
        nv->LoadNVDefinitionFile(detail_DlixNvApi::Text(path), n, code);
    });
}

unsigned char DLIX_NV_LoadNVDataTypeDictionary(DLIX_HANDLE handle, const char* path, int32_t* count, int32_t* result)
{
    NVTool_Manager* nv = detail_DlixNvApi::Enter(handle, "DLIX_NV_LoadNVDataTypeDictionary");
    if (nv == nullptr)
        return 0;
    return detail_DlixNvApi::WithCountAndResult(count, result, [&](int32_t& n, int32_t& code) {
        nv->LoadNVDataTypeDictionary(detail_DlixNvApi::Text(path), n, code);
    });
}

unsigned char DLIX_NV_LoadNVsFromSource(DLIX_HANDLE handle, const char* path, int32_t* count, int32_t* result)
{
    NVTool_Manager* nv = detail_DlixNvApi::Enter(handle, "DLIX_NV_LoadNVsFromSource");
    if (nv == nullptr)
        return 0;
    return detail_DlixNvApi::WithCountAndResult(count, result, [&](int32_t& n, int32_t& code) {
        nv->LoadNVsFromSource(detail_DlixNvApi::Text(path), n, code);
    });
}

unsigned char DLIX_NV_LoadNVsFromZBK(DLIX_HANDLE handle, const char* path, int32_t* count, int32_t* result)
{
    NVTool_Manager* nv = detail_DlixNvApi::Enter(handle, "DLIX_NV_LoadNVsFromZBK");
    if (nv == nullptr)
        return 0;
    return detail_DlixNvApi::WithCountAndResult(count, result, [&](int32_t& n, int32_t& code) {
        nv->LoadNVsFromZBK(detail_DlixNvApi::Text(path), n, code);
    });
}

unsigned char DLIX_NV_WriteNVsToSourceSchema(DLIX_HANDLE handle, uint16_t schema)
{
    NVTool_Manager* nv = detail_DlixNvApi::Enter(handle, "DLIX_NV_WriteNVsToSourceSchema");
    if (nv == nullptr)
        return 0;
    nv->SetSourceSchema(schema);
    return 1;
}

unsigned char DLIX_NV_WriteNVsToSource(DLIX_HANDLE handle, const char* path, int32_t* result, unsigned char flag)
{
    NVTool_Manager* nv = detail_DlixNvApi::Enter(handle, "DLIX_NV_WriteNVsToSource");
    if (nv == nullptr)
        return 0;
    // The writer leaves the result alone for an unknown schema.
    int32_t local = result != nullptr ? *result : 0;
    nv->WriteNVsToSource(detail_DlixNvApi::Text(path), local, flag == 1);
    if (result != nullptr)
        *result = local;
    return local == 0 ? 1 : 0;
}

unsigned char DLIX_NV_WriteNVsToMobile(DLIX_HANDLE handle, int32_t* result)
{
    NVTool_Manager* nv = detail_DlixNvApi::Enter(handle, "DLIX_NV_WriteNVsToMobile");
    if (nv == nullptr)
        return 0;
    return detail_DlixNvApi::WithResult(result, [&](int32_t& code) { nv->WriteNVsToMobile(code); });
}

unsigned char DLIX_NV_ReadNVItemFromMobileByNVID(DLIX_HANDLE handle, int32_t id, int32_t* result)
{
    NVTool_Manager* nv = detail_DlixNvApi::Enter(handle, "DLIX_NV_ReadNVItemFromMobileByNVID");
    if (nv == nullptr)
        return 0;
    return detail_DlixNvApi::WithResult(result, [&](int32_t& code) { nv->ReadNVItemFromMobileByNVID(id, code); });
}

unsigned char DLIX_NV_GetNVValueByteStreamByNVID(DLIX_HANDLE handle, int32_t id, uint8_t* buffer, uint32_t* size,
                                                 int32_t* result)
{
    NVTool_Manager* nv = detail_DlixNvApi::Enter(handle, "DLIX_NV_GetNVValueByteStreamByNVID");
    if (nv == nullptr)
        return 0;
    uint32_t capacity = 0;
    if (size != nullptr && buffer != nullptr)
        capacity = *size;
    uint32_t n = capacity;
    const unsigned char ok = detail_DlixNvApi::WithResult(result, [&](int32_t& code) {
        nv->GetNVValueByteStreamByNVID(static_cast<uint16_t>(id), buffer, n, code);
    });
    if (size != nullptr)
        *size = n;
    return ok;
}

void DLIX_NV_SetLoadNVNames(DLIX_HANDLE handle, unsigned char on)
{
    NVTool_Manager* nv = Dlix_ResourceManager::GetNVToolManager(handle);
    if (nv != nullptr)
        nv->SetLoadNames(on != 0);
}

double DLIX_GetULFrequencyOfValidChannel(uint16_t band, int32_t channel)
{
    if (!CBandHelper::IsValidChannel(band, channel))
        return 0.0;
    return CBandHelper::CalculateULFrequency(band, channel, true);
}

void* Dlix_GzOpen(const char* path, const char* mode)
{
    if (path == nullptr || mode == nullptr)
        return nullptr;
    return gzopen(path, mode);
}

int Dlix_GzRead(void* file, void* buffer, int length)
{
    if (file == nullptr || buffer == nullptr || length < 0)
        return -1;
    return gzread(static_cast<gzFile>(file), buffer, static_cast<unsigned>(length));
}

int Dlix_GzClose(void* file)
{
    if (file == nullptr)
        return Z_STREAM_ERROR;
    return gzclose(static_cast<gzFile>(file));
}
