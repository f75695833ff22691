// The MT8820 measurement manager's readings of tester replies: the
// measurement-software version of a "MCSV?" reply and the per-channel
// values of a frequency-sweep result list ("TX_RX_FREQ?"), with a channel
// count, values per channel and padding as a sweep configuration sets them.
// A reply shorter than the sweep needs is refused (false), never read past
// its end.
//
// Input: a byte of channels (0 to 100), a u16 of values per channel (0 to
// 1600), a byte of padding (0 to 7), then the reply text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzInput.h"
#include "cleancal/CRFCalCleanMeasurementManager_8820.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInput in(data, size);
    const int64_t channels = in.Byte() % 101;
    const int64_t real = in.U16() % 1601;
    const int64_t padding = in.Byte() % 8;
    const std::string reply = in.RestText();

    int32_t major = 0, minor = 0, patch = 0;
    CRFCalCleanMeasurementManager_8820::ReadSoftwareVersion(reply, major, minor, patch);

    std::vector<std::vector<double>> results;
    size_t available = 0;
    if (CRFCalCleanMeasurementManager_8820::TakeChannelResults(reply, channels, real, padding, results, available)) {
        if (results.size() != size_t(channels))
            std::abort();
        for (const std::vector<double>& values : results)
            if (values.size() != size_t(real))
                std::abort();
    }
    return 0;
}
