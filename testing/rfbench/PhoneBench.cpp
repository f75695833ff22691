#include "rfbench/PhoneBench.h"

#include "phone_emulator/PhoneModel.h"

namespace rfbench {
namespace {

uint32_t Little(const emu::Bytes& r, size_t at, size_t bytes)
{
    uint32_t v = 0;
    for (size_t i = 0; i < bytes; ++i)
        v |= static_cast<uint32_t>(r[at + i]) << (8 * i);
    return v;
}

} // namespace

void AttachPhone(emu::PhoneModel& model, RfBench& bench)
{
    model.AddFtmHook([&bench](const emu::Bytes& r, std::vector<emu::Reply>&) {
        // {75, 11, mode id (2), command (2), parameters}
        if (r.size() < 6 || r[0] != 75 || r[1] != 11)
            return false;
        const uint32_t command = Little(r, 4, 2);
        const bool word = r.size() >= 8;
        switch (command) {
            case 2: bench.ReportTx(true); break;
            case 3: bench.ReportTx(false); break;
            case 7:
                if (word)
                    bench.ReportRfMode(static_cast<int32_t>(Little(r, 6, 2)));
                break;
            case 8:
                if (r.size() >= 10)
                    bench.ReportChannel(Little(r, 6, 4));
                break;
            case 17:
                if (word)
                    bench.ReportBias(static_cast<int32_t>(Little(r, 6, 2)));
                break;
            case 54:
                if (word)
                    bench.ReportPaState(static_cast<int32_t>(Little(r, 6, 2)));
                break;
            case 402:
                if (word)
                    bench.ReportGainIndex(static_cast<int32_t>(Little(r, 6, 2)));
                break;
            default: break;
        }
        return false;
    });
}

} // namespace rfbench
