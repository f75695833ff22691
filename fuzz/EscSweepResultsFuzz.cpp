// The result stream of an ESC calibration sweep as the phone answers it,
// walked segment by segment into the sweep records (received Rx and Tx
// measurements, IDC, data results and segment results). A stream that ends
// inside a block raises SweepStreamShortError, by design.
//
// Input: the record count (low two bits, plus one), a byte whose bits say
// which records expect results, a u16 length and that many 3-byte record
// patches (u16 offset, value byte; the expected actions and masks of the
// requests), then the result stream.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzInput.h"
#include "phonelib/diag/DataLogFileHandler.h"
#include "phonelib/ftm/ESCSweepRecord.h"
#include "phonelib/ftm/EscSweepStream.h"
#include "phonelib/ftm/SweepStreamReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInput in(data, size);
    const uint32_t count = (in.Byte() & 3) + 1;
    const uint8_t expect = in.Byte();
    std::vector<ESCSweepRecord> records(count);
    const std::vector<uint8_t> patches = in.Block();
    for (size_t i = 0; i + 3 <= patches.size(); i += 3) {
        const size_t offset = static_cast<size_t>(patches[i] | (patches[i + 1] << 8)) % EscRec::kSize;
        records[(i / 3) % count].bytes[offset] = patches[i + 2];
    }
    for (uint32_t i = 0; i < count; ++i)
        records[i].bytes[EscRec::kExpectResults] = (expect >> i) & 1;
    const std::vector<uint8_t> stream = in.Rest();
    DataLogFileHandler log;
    log.SetMask(0xFFFF);
    uint16_t errorSegment = 0;
    try {
        WalkEscSweepStream(stream, records.data(), count, &errorSegment, log);
    } catch (const SweepStreamShortError&) {
    }
    return 0;
}
