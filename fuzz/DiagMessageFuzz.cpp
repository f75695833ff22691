// Extended debug messages (0x79) of the phone: the packet taken apart and its
// format expanded by the restricted formatter, as the packet listener does;
// and the formatter alone with a format and arguments of the input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzInput.h"
#include "phonelib/diag/DataLogFileHandler.h"
#include "phonelib/diag/Diag_FTM.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    {
        // The packet exactly as received (no room after its end).
        DataLogFileHandler log;
        log.SetMask(0xFFFFFFFF);
        ExtendedMessageRecord record;
        if (Diag_FTM::ParseExtendedMessage(data, static_cast<uint32_t>(size), record, &log)) {
            if (std::memchr(record.text, 0, sizeof record.text) == nullptr ||
                std::memchr(record.fileName, 0, sizeof record.fileName) == nullptr)
                std::abort();
            log.TextOut(LOG_ASYNC, "Debug Msg: %d.%d - %s-%d\t%s", record.ssid, static_cast<int>(record.mask), record.fileName,
                        record.line, record.text);
        }
    }
    FuzzInput in(data, size);
    const unsigned count = in.Byte() % 11;
    uint32_t args[10] = {};
    for (unsigned i = 0; i < count; ++i)
        args[i] = in.U32();
    const std::string format = in.RestText();
    FormatDiagMessageText(format.c_str(), args, count);
    return 0;
}
