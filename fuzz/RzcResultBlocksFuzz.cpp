// A data-opcode result list of an RZC sweep's RF calibration data result,
// walked into a results object and laid out as the self-calibration result
// records (Rx trigger, IP2 band, FD Rx RSB, XO, Rx gain, FBRx gain, Tx and
// XPT). A list that ends inside a result raises SweepStreamShortError, by
// design.
//
// Input: a flag byte (bit 0: the object has its own IP2 block), then the list.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "FuzzInput.h"
#include "phonelib/diag/DataLogFileHandler.h"
#include "phonelib/ftm/DataOpcodeResults.h"
#include "phonelib/ftm/RfCalResults.h"
#include "phonelib/ftm/SweepStreamReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInput in(data, size);
    const uint8_t flags = in.Byte();
    const std::vector<uint8_t> list = in.Rest();
    auto results = std::make_unique<RfCalResults>();
    if (flags & 1)
        results->itemised8 = std::make_shared<Itemised8Block>();
    DataLogFileHandler log;
    log.SetMask(0xFFFF);
    SweepStreamReader rd(list.data(), list.size());
    std::vector<uint32_t> identifiers;
    try {
        ParseDataOpcodeResults(log, *results, 0, rd, identifiers);
    } catch (const SweepStreamShortError&) {
    }
    return 0;
}
