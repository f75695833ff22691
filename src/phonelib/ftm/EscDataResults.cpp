#include "phonelib/ftm/EscDataResults.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "phonelib/diag/DataLogFileHandler.h"
#include "phonelib/ftm/CharacterizationResults.h"
#include "phonelib/ftm/DataOpcodeResults.h"
#include "phonelib/ftm/DeviceInfoResults.h"
#include "phonelib/ftm/ESCSweepRecord.h"
#include "phonelib/ftm/RfCalResults.h"
#include "phonelib/ftm/SweepStreamReader.h"

namespace detail_EscDataResults {

constexpr const char* kPrefix = "FTM_GET_ESC_SWEEP_RESULTS()";

// count entries of size bytes: the first capacity into the table at at, the
// rest read and dropped so the walk stays aligned.
void Entries(SweepStreamReader& rd, ESCSweepRecord& r, size_t at, size_t entry, size_t capacity, unsigned count, size_t size)
{
    for (unsigned i = 0; i < count; ++i) {
        const uint8_t* p = rd.Take(size);
        if (i < capacity)
            std::memcpy(r.bytes.data() + at + entry * i, p, size);
    }
}

void Clear(ESCSweepRecord& r, size_t at, size_t n)
{
    std::memset(r.bytes.data() + at, 0, n);
}

void ParseXptSweepBlock(SweepStreamReader& rd, ESCSweepRecord& r, size_t block, uint16_t mask, bool ept)
{
    namespace X = EscRec::XptSweep;
    r.Set<uint16_t>(block + X::kMask, mask);
    if (mask & 1) {
        Clear(r, block + X::kMlineCount, 1 + 64 * X::kMlineEntry);
        const uint8_t n = rd.U8();
        r.bytes[block + X::kMlineCount] = static_cast<uint8_t>(std::min<unsigned>(n, 64));
        Entries(rd, r, block + X::kMline, X::kMlineEntry, 64, n, X::kMlineEntry);
    }
    if (mask & 2) {
        Clear(r, block + X::kSelectionA, 2 * 10 * X::kSelectionEntry);
        const uint8_t first = rd.U8();
        const uint8_t second = ept ? rd.U8() : 0;
        Entries(rd, r, block + X::kSelectionA, X::kSelectionEntry, 10, first, X::kSelectionEntry);
        Entries(rd, r, block + X::kSelectionB, X::kSelectionEntry, 10, second, X::kSelectionEntry);
    }
    if (mask & 4) {
        Clear(r, block + X::kCompressionCount, 11);
        const uint8_t n = rd.U8();
        r.bytes[block + X::kCompressionCount] = static_cast<uint8_t>(std::min<unsigned>(n, 10));
        Entries(rd, r, block + X::kCompression, 1, 10, n, 1);
    }
    if (mask & 8)
        rd.Copy(r.bytes.data() + block + X::kSlope, 24);
    if (mask & 16) {
        Clear(r, block + X::kRmsCount, 41);
        const uint8_t n = rd.U8();
        r.bytes[block + X::kRmsCount] = static_cast<uint8_t>(std::min<unsigned>(n, 10));
        Entries(rd, r, block + X::kRms, 4, 10, n, 4);
    }
}

// Reads the capture entries; null o reads and drops them.
void ParseXptCapture(SweepStreamReader& rd, XptCaptureResults* o)
{
    const uint32_t flags = rd.U32();
    const uint32_t count = rd.U32();
    if (o != nullptr) {
        o->bytes.fill(0);
        std::memcpy(o->bytes.data(), &flags, 4);
        std::memcpy(o->bytes.data() + 4, &count, 4);
    }
    for (uint32_t i = 0; i < count; ++i) {
        uint8_t slot[XptCaptureResults::kSlot] = {};
        rd.Copy(slot, 19);
        if (flags & 1)
            rd.Copy(slot + 19, 2);
        if (flags & 2)
            rd.Copy(slot + 21, 64);
        if (flags & 4)
            rd.Copy(slot + 85, 2);
        if (flags & 8)
            rd.Copy(slot + 87, 4);
        if (o != nullptr && i < XptCaptureResults::kSlots)
            std::memcpy(o->bytes.data() + 8 + XptCaptureResults::kSlot * i, slot, sizeof slot);
    }
}

bool ParsePushRxChar(SweepStreamReader& rd, ESCSweepRecord& r, int segment, DataLogFileHandler& log)
{
    const uint8_t items = rd.U8();
    for (unsigned i = 0; i < items; ++i) {
        const uint8_t kind = rd.U8();
        if (kind == 0) {
            rd.U16();
            const uint32_t status = rd.U32();
            r.Set<uint32_t>(EscRec::kPushRxStatus, status);
            log.TextOut(LOG_RET, "%s -- [Segment %3d] Push Rx Char.Status: %d", kPrefix, segment, static_cast<int>(status));
        } else {
            rd.Skip(rd.U16());
        }
    }
    return true;
}

} // namespace detail_EscDataResults

void ReadRfCalCounters(SweepStreamReader& rd, RfCalResults& results, bool wide)
{
    for (uint32_t& c : results.counters)
        c = wide ? rd.U32() : rd.U8();
}

void ParseFbrxNvGenerationResult(SweepStreamReader& rd, uint8_t* block, int segment, DataLogFileHandler& log, const char* prefix)
{
    block[0] = rd.U8();
    const uint16_t kind = rd.U16();
    if (kind != 1) {
        const uint32_t time = rd.U32();
        std::memcpy(block + 1, &kind, 2);
        std::memcpy(block + 3, &time, 4);
    } else {
        const uint16_t sub = rd.U16();
        const uint16_t length = rd.U16();
        if (sub == 1) {
            const uint16_t id = rd.U16();
            const uint32_t time = rd.U32();
            std::memcpy(block + 1, &id, 2);
            std::memcpy(block + 3, &time, 4);
        } else {
            rd.Skip(length);
        }
    }
    uint16_t id;
    uint32_t time;
    std::memcpy(&id, block + 1, 2);
    std::memcpy(&time, block + 3, 4);
    log.TextOut(LOG_RET, "%s -- [Segment %3d] FBRx NV generation. Nvid: %d, NV Writig Time: %d us.", prefix, segment, id,
                static_cast<int>(time));
}

bool ParseEscDataResult(SweepStreamReader& rd, ESCSweepRecord& r, int segment, DataLogFileHandler& log, bool& failAtEnd,
                        std::vector<uint32_t>& identifiers)
{
    using namespace EscRec;
    using namespace detail_EscDataResults;
    const uint8_t version = rd.U8();
    rd.U8();
    const uint8_t action = rd.U8();
    switch (action) {
    case 0:
    case 1:
    case 2:
    case 14:
        log.TextOut(LOG_RET, "%s -- [Segment %3d], respSegDataAction = %d", kPrefix, segment, action);
        return true;
    case 3: {
        for (int k = 0; k < 3; ++k)
            r.Set<uint32_t>(kDelayBlock + 4 * k, rd.U32());
        log.TextOut(LOG_RET, "%s -- [Segment %3d] Data Result Action Delay Val = %d", kPrefix, segment,
                    static_cast<int>(r.U32(kDelayBlock + 8)));
        return true;
    }
    case 4: {
        const uint8_t first = rd.U8();
        const uint8_t second = rd.U8();
        Entries(rd, r, kDpdTables, kDpdEntry, 10, first, kDpdEntry);
        Entries(rd, r, kDpdTables + 10 * kDpdEntry, kDpdEntry, 10, second, kDpdEntry);
        return true;
    }
    case 5: {
        if (rd.U8() != 0)
            return true;
        const uint8_t first = rd.U8();
        const uint8_t second = rd.U8();
        Entries(rd, r, kAction5Tables, kAction5Entry, 10, first, kAction5Entry);
        for (unsigned i = 0; i < second; ++i) {
            const uint8_t* p = rd.Take(kAction5Entry - 1);
            if (i >= 10)
                continue;
            const size_t at = kAction5Tables + kAction5Entry * (10 + i);
            r.bytes[at] = p[0];
            std::memcpy(r.bytes.data() + at + 2, p + 1, kAction5Entry - 2);
        }
        return true;
    }
    case 6: {
        r.Set<uint32_t>(kXptSweepEpt + XptSweep::kTrailing, rd.U32());
        r.Set<uint32_t>(kXptSweepEt + XptSweep::kTrailing, rd.U32());
        const uint16_t eptMask = rd.U16();
        const uint16_t etMask = rd.U16();
        ParseXptSweepBlock(rd, r, kXptSweepEpt, eptMask, true);
        ParseXptSweepBlock(rd, r, kXptSweepEt, etMask, false);
        return true;
    }
    case 7: {
        ParseXptCapture(rd, r.xptCapRes.get());
        if (!r.xptCapRes)
            log.TextOut(LOG_RET, "%s -- [Segment %3d] dataRes.xptCapRes is not allocated", kPrefix, segment);
        return true;
    }
    case 8: {
        r.Set<uint32_t>(kPinCompBlock, rd.U32());
        r.Set<uint32_t>(kPinCompBlock + 4, rd.U32());
        r.bytes[kPinCompBlock + 8] = rd.U8();
        r.bytes[kPinCompBlock + 9] = rd.U8();
        log.TextOut(LOG_RET, "%s -- [Segment %3d] Data Result Action Pin Compensation Val = %d", kPrefix, segment,
                    static_cast<int>(r.U32(kPinCompBlock + 4)));
        return true;
    }
    case 10: {
        const size_t b = kPinCalBlock;
        Clear(r, b, PinCal::kSize);
        r.Set<uint32_t>(b + PinCal::kValue, rd.U32());
        const uint8_t process = rd.U8();
        const uint8_t status = rd.U8();
        r.bytes[b + PinCal::kProcessMask] = process;
        r.bytes[b + PinCal::kStatusMask] = status;
        if (process & 1) {
            r.Set<uint32_t>(b + PinCal::kPinComp, rd.U32());
            r.bytes[b + PinCal::kPinCompByte] = rd.U8();
        }
        if (process & 2)
            r.Set<uint32_t>(b + PinCal::kAmpmScaling, rd.U32());
        log.TextOut(LOG_RET,
                    "%s -- [Segment %3d] Data Result Action Process Mask = %d,Status Mask = %d, Pin Compensation Val = %d, AMPM "
                    "Scaling Factor = %d",
                    kPrefix, segment, process, status, static_cast<int>(r.U32(b + PinCal::kPinComp)),
                    static_cast<int>(r.U32(b + PinCal::kAmpmScaling)));
        return true;
    }
    case 11: {
        const int32_t type = r.Get<int32_t>(kDataOpcodeReqType);
        if (type == 2 || type == 3)
            ParseFbrxNvGenerationResult(rd, r.bytes.data() + kFbrxNvStatus, segment, log, kPrefix);
        return true;
    }
    case 15: {
        log.TextOut(LOG_RET, "%s -- [Segment %3d], ESC_DATA_RES_ACTION_LOAD_DELTA_GAIN_PIN_POUT = %d", kPrefix, segment, 15);
        const uint8_t tables = rd.U8();
        r.bytes[kDeltaGain] = tables;
        for (unsigned t = 0; t < tables; ++t) {
            const uint8_t points = rd.U8();
            const uint8_t value = rd.U8();
            const size_t at = kDeltaGain + 1 + kDeltaGainTable * t;
            if (t < 4) {
                r.bytes[at] = points;
                r.bytes[at + 1] = value;
            }
            for (unsigned k = 0; k < points; ++k) {
                const uint8_t* p = rd.Take(3);
                if (t < 4 && k < 8)
                    std::memcpy(r.bytes.data() + at + 2 + 3 * k, p, 3);
            }
            if (points == 0) {
                log.TextOut(LOG_RET, "%s -- [Segment %3d] ERROR: ESC_DATA_RES_ACTION_LOAD_DELTA_GAIN_PIN_POUT = %d, EMPTY LUT IS returned",
                            kPrefix, segment, 15);
                failAtEnd = true;
            }
        }
        return true;
    }
    case 16:
        return ParsePushRxChar(rd, r, segment, log);
    case 12: {
        std::unique_ptr<RfCalResults> scratch;
        RfCalResults* results = r.rfCalResults.get();
        if (results == nullptr) {
            log.TextOut(LOG_ERR, "%s -- [Segment %3d] ERROR: Memory not allocated for Data Result Action RETURN_RF_CAL_RESULTS_AND_COMMIT_NV",
                        kPrefix, segment);
            scratch = std::make_unique<RfCalResults>();
            results = scratch.get();
        }
        ReadRfCalCounters(rd, *results, version == 1);
        ParseDataOpcodeResults(log, *results, segment, rd, identifiers);
        return true;
    }
    case 17:
        ParseCharacterizationResults(log, r.charResults.get(), segment, rd, kPrefix);
        return true;
    case 18:
        if (!ParseDeviceInfoResults(log, r, rd) || !r.deviceInfo || r.deviceInfo->type >= 21) {
            log.TextOut(LOG_RET, "%s -- [Segment %3d] ERROR: Cannot Parse Data Result", kPrefix, segment);
            return false;
        }
        return true;
    default:
        log.TextOut(LOG_RET, "%s -- [Segment %3d] ERROR: Data Result Action %d is an unexpected number", kPrefix, segment, action);
        return false;
    }
}
