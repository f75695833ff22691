#pragma once
// The emulated phone's FBRx debug sample captures (command 654 of the RF
// common mode): a scripted capture buffer (count byte, then the capture
// entries) answered in chunks, each answer the 10-byte request head, the
// uint16 chunk length, three zero bytes, the last-chunk flag, a zero uint32,
// the capture count and the chunk. Without a script the command is left to
// the other answers of the phone (a diag error by default).
#include <cstddef>
#include <memory>
#include <mutex>

#include "phone_emulator/PhoneModel.h"

namespace emu {

class FbrxDebugCaptures {
public:
    explicit FbrxDebugCaptures(PhoneModel& model);

    // The buffer: byte 0 the capture count, then the entries (any length).
    void SetCaptures(Bytes buffer, size_t chunkBytes = 4000);
    // Number of capture requests answered.
    int Requests() const;

private:
    struct State {
        std::mutex mx;
        bool scripted = false;
        Bytes buffer;
        size_t chunk = 4000;
        size_t next = 0;
        int requests = 0;
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

} // namespace emu
