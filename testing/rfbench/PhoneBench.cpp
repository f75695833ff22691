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
    model.AddFtmHook([&bench](const emu::Bytes& r, std::vector<emu::Reply>& replies) {
        // {75, 11, mode id (2), command (2), parameters}
        if (r.size() < 6 || r[0] != 75 || r[1] != 11)
            return false;
        const uint32_t command = Little(r, 4, 2);
        const bool word = r.size() >= 8;
        switch (command) {
            case 0:
                // Set PDM {type, value}: type 2 is the Tx AGC, the gain
                // index of the technologies driven by PDM value.
                if (r.size() >= 10 && Little(r, 6, 2) == 2)
                    bench.ReportGainIndex(static_cast<int32_t>(Little(r, 8, 2)));
                break;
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
            case 53: {
                // The Rx AGC reading for the generator level at the phone.
                const uint16_t agc = static_cast<uint16_t>(static_cast<int16_t>(bench.RxAgc()));
                emu::Bytes out(r.begin(), r.begin() + 6);
                out.push_back(static_cast<uint8_t>(agc));
                out.push_back(static_cast<uint8_t>(agc >> 8));
                replies = {emu::Reply{out}};
                return true;
            }
            case 117: {
                // The DVGA offset for the expected Rx AGC: the reading for
                // the generator level at the phone less the expected value,
                // after the request echoed.
                if (!word)
                    break;
                const auto expected = static_cast<int16_t>(Little(r, 6, 2));
                const uint16_t offset = static_cast<uint16_t>(static_cast<int16_t>(bench.RxAgc() - expected));
                emu::Bytes out(r.begin(), r.begin() + 8);
                out.push_back(static_cast<uint8_t>(offset));
                out.push_back(static_cast<uint8_t>(offset >> 8));
                replies = {emu::Reply{out}};
                return true;
            }
            case 118: {
                // The LNA offset {LNA index, expected Rx AGC}: the reading
                // for the generator level at the phone less the expected
                // value, after the request echoed.
                if (r.size() < 10)
                    break;
                const auto expected = static_cast<int16_t>(Little(r, 8, 2));
                const uint16_t offset = static_cast<uint16_t>(static_cast<int16_t>(bench.RxAgc() - expected));
                emu::Bytes out(r.begin(), r.begin() + 10);
                out.push_back(static_cast<uint8_t>(offset));
                out.push_back(static_cast<uint8_t>(offset >> 8));
                replies = {emu::Reply{out}};
                return true;
            }
            default: break;
        }
        return false;
    });
}

} // namespace rfbench
