#include "phone/CSUITE_TRUX_LibLogListener.h"

#include <cstring>
#include <filesystem>
#include <system_error>

#include "base/CApplicationException.h"
#include "logging/CTimeProfiler.h"
#include "phonelib/async/CTRUX_Async_Dispatcher.h"
#include "phonelib/handles/CTRUX_HandleManager.h"
#include "platform/PathMap.h"
#include "repository/IGlobalRepository.h"

namespace detail_CSUITE_TRUX_LibLogListener {

constexpr uint32_t kTextOffset = 8;

long DebugBitMask(IGlobalRepository& repository)
{
    try {
        return repository.GetInt("TRUXDebugBitMask");
    } catch (const CApplicationException&) {
        return 0xFFFF;
    }
}

}  // namespace detail_CSUITE_TRUX_LibLogListener

std::string CSUITE_TRUX_LibLogListener::LogFolder(long dutIndex)
{
    std::string folder = kLogRoot;
    if (dutIndex != 0)
        folder += "DUT_" + std::to_string(dutIndex) + "\\";
    return folder;
}

CSUITE_TRUX_LibLogListener::CSUITE_TRUX_LibLogListener()
{
    IGlobalRepository& repository = *GetGlobalRepository();
    const long mask = detail_CSUITE_TRUX_LibLogListener::DebugBitMask(repository);
    const long dutIndex = repository.HasKey("Multi_DUT_Index") ? repository.GetInt("Multi_DUT_Index") : 0;
    const std::string folder = LogFolder(dutIndex);
    const std::string file = folder + kLogFileName;
    // The library opens the file as given: it gets the mapped path, and the
    // folder exists so the first line can be written.
    const std::filesystem::path mapped = platform::MapPath(file);
    std::error_code ignored;
    std::filesystem::create_directories(mapped.parent_path(), ignored);
    TRUX_SetLibraryLogging(static_cast<uint16_t>(mask & 0xFFFF), mapped.string());
    repository.SetString("TRUX_DebugFileName", file, 3);
    repository.SetString("TRUX_DebugFileFolderRoot", folder, 3);
}

void CSUITE_TRUX_LibLogListener::Collect(uint32_t size, const uint8_t* record)
{
    try {
        if (record == nullptr || size < 2)
            return;
        const uint16_t kind = static_cast<uint16_t>(record[0] | (record[1] << 8));
        std::string text;
        if (size > detail_CSUITE_TRUX_LibLogListener::kTextOffset) {
            const char* begin = reinterpret_cast<const char*>(record + detail_CSUITE_TRUX_LibLogListener::kTextOffset);
            const size_t room = size - detail_CSUITE_TRUX_LibLogListener::kTextOffset;
            text.assign(begin, strnlen(begin, room));
        }
        CTimeProfiler::CTimestamp point(text, static_cast<uint32_t>(kind) << 16);
        GetTimeProfiler().LogPoint(point);
    } catch (...) {
        // The dispatcher never sees a failure of a listener.
    }
}

CSUITE_TRUX_LibLogListener& GetPhoneLibraryLogListener()
{
    static CSUITE_TRUX_LibLogListener listener;
    static const bool registered = [] {
        CTRUX_Async_Dispatcher::Instance()->AddTextLogListener(TRUX_AllPhones(), &listener);
        return true;
    }();
    (void)registered;
    return listener;
}
