#include "platform/Clock.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

namespace platform {
namespace {

class SteadyClock : public IClock {
public:
    int64_t NowMs() override
    {
        using namespace std::chrono;
        return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    }
    void SleepMs(int64_t ms) override
    {
        if (ms > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
};

SteadyClock g_steady;
std::atomic<IClock*> g_clock{nullptr};

} // namespace

IClock& GetClock()
{
    IClock* c = g_clock.load(std::memory_order_acquire);
    return c ? *c : g_steady;
}

void SetClock(IClock* clock) { g_clock.store(clock, std::memory_order_release); }

uint32_t GetTickCount() { return static_cast<uint32_t>(static_cast<uint64_t>(NowMs())); }

struct ManualClock::State {
    std::mutex mutex;
    int64_t now = 0;
    int64_t slept = 0;
};

ManualClock::ManualClock(int64_t startMs) : m_state(new State) { m_state->now = startMs; }
ManualClock::~ManualClock() { delete m_state; }

int64_t ManualClock::NowMs()
{
    std::lock_guard lock(m_state->mutex);
    return m_state->now;
}

void ManualClock::SleepMs(int64_t ms)
{
    std::lock_guard lock(m_state->mutex);
    if (ms > 0) {
        m_state->now += ms;
        m_state->slept += ms;
    }
    // Let other threads run, as a real sleep would.
    std::this_thread::yield();
}

void ManualClock::Advance(int64_t ms)
{
    std::lock_guard lock(m_state->mutex);
    m_state->now += ms;
}

int64_t ManualClock::TotalSlept() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->slept;
}

ScopedClock::ScopedClock(IClock& clock) : m_previous(g_clock.load())
{
    SetClock(&clock);
}

ScopedClock::~ScopedClock() { SetClock(m_previous); }

} // namespace platform
