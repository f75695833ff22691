// The emulated phone's reading of a calibration sweep request packet: the
// segments of its payload (opcode headers and every payload, data action
// runs read to where the packet decodes whole, within a bounded search),
// then the run of the sweep and a first result packet. A test peer, but it
// reads whatever the packer sends, so malformed payloads must give a
// failure status, never a crash or a hang.
//
// Input: flags (bit 0: compressed command, bit 1: not the last packet), the
// segment count, the u16 expected-result size, then the payload.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzInput.h"
#include "phone_emulator/PhoneEmulator.h"
#include "phone_emulator/PhoneModel.h"
#include "phone_emulator/SweepEngine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInput in(data, size);
    const uint8_t flags = in.Byte();
    const uint8_t count = in.Byte();
    const uint16_t expected = in.U16();
    const std::vector<uint8_t> payload = in.Rest();
    if (payload.size() > 60000)
        return 0;
    emu::PhoneEmulator phone;
    emu::PhoneModel model{phone};
    emu::SweepEngine engine{model};
    const uint16_t command = (flags & 1) ? 635 : 608;
    emu::Bytes r{75, 11, 20, 0, static_cast<uint8_t>(command), static_cast<uint8_t>(command >> 8), 0, 0, 0, 0,
                 static_cast<uint8_t>((flags & 2) ? 0 : 1), 0, 3, count, 0,
                 static_cast<uint8_t>(payload.size()), static_cast<uint8_t>(payload.size() >> 8),
                 static_cast<uint8_t>(expected), static_cast<uint8_t>(expected >> 8)};
    r.insert(r.end(), payload.begin(), payload.end());
    r.push_back(0xAD);
    r.push_back(0xDA);
    std::vector<emu::Reply> replies;
    engine.Receive(r, replies);
    emu::Bytes fetch{75, 11, 20, 0, 0x61, 0x02, 0, 0, 0, 0};
    engine.Receive(fetch, replies);
    return 0;
}
