#pragma once
// Steady millisecond clock and sleep, behind an interface that tests replace so
// that waits do not slow them. Never CPU time.
#include <cstdint>

namespace platform {

class IClock {
public:
    virtual ~IClock() = default;
    // Milliseconds on a steady (monotonic) clock; the origin is arbitrary.
    virtual int64_t NowMs() = 0;
    virtual void SleepMs(int64_t ms) = 0;
};

// The process-wide clock: the steady clock unless a test installed another.
IClock& GetClock();
// Installs a clock (not owned); nullptr restores the steady clock.
void SetClock(IClock* clock);

// Shorthands through the process-wide clock.
inline int64_t NowMs() { return GetClock().NowMs(); }
inline void SleepMs(int64_t ms) { GetClock().SleepMs(ms); }
// Wrapping 32-bit millisecond tick count, as the tick-count API gives it.
uint32_t GetTickCount();

// A clock for tests: time moves only by Advance() or SleepMs(), at once.
class ManualClock : public IClock {
public:
    explicit ManualClock(int64_t startMs = 0);
    int64_t NowMs() override;
    void SleepMs(int64_t ms) override;
    void Advance(int64_t ms);
    int64_t TotalSlept() const;

private:
    struct State;
    State* m_state;

public:
    ~ManualClock() override;
    ManualClock(const ManualClock&) = delete;
    ManualClock& operator=(const ManualClock&) = delete;
};

// Installs a clock for the lifetime of the guard, then restores the previous one.
class ScopedClock {
public:
    explicit ScopedClock(IClock& clock);
    ~ScopedClock();
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;

private:
    IClock* m_previous;
};

} // namespace platform
