#pragma once
// A process clock for fuzz targets: time moves only when the code sleeps, at
// once and without giving up the processor (the test clock yields, which
// costs a time slice per sleep on a busy machine), so waits and time-outs
// pass the same way every run.
#include <atomic>
#include <cstdint>

#include "platform/Clock.h"

namespace fuzz_support {

class StepClock : public platform::IClock {
public:
    int64_t NowMs() override { return m_now.load(); }
    void SleepMs(int64_t ms) override { m_now += ms > 0 ? ms : 0; }

private:
    std::atomic<int64_t> m_now{1000000};
};

} // namespace fuzz_support
