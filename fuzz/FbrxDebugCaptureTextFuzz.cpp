// The text form of an FBRx debug capture buffer as the phone fills it: the
// input is the buffer (count byte, capture entries), laid into a full-size
// buffer and written out, then written once more at its own length.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "base/ServiceHooks.h"
#include "sweep/EscFBRxDebugCaptureText.h"

namespace {

void Quiet(const std::string&) {}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    core_services::InstallDebugLineWriter(&Quiet);
    core_services::InstallErrorLineWriter(&Quiet);
    std::vector<uint8_t> own(data, data + size);
    std::vector<uint8_t> full(own);
    full.resize(FBRxDebugCapture::kBufferSize, 0);
    std::ostringstream a, b;
    ESC_WriteFBRxDebugCaptureText(own, a);
    ESC_WriteFBRxDebugCaptureText(full, b);
    return 0;
}
