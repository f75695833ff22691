#pragma once
// A mutex shared by every process of the station under one name (POSIX
// shared memory holding a robust, process-shared mutex). A wait that finds
// the previous owner dead takes the mutex over and repairs it.
#include <cstdint>
#include <string>

class NamedMutex {
public:
    explicit NamedMutex(const std::string& name);
    ~NamedMutex();
    NamedMutex(const NamedMutex&) = delete;
    NamedMutex& operator=(const NamedMutex&) = delete;

    // Waits at most timeoutMs (negative: without limit); false when the
    // mutex could not be taken in time or does not exist.
    bool Lock(int64_t timeoutMs);
    void Unlock();
    bool IsValid() const { return shared_ != nullptr; }

private:
    struct Shared;
    Shared* shared_ = nullptr;
};

// Holds a NamedMutex for a scope when the wait succeeded.
class NamedMutexLock {
public:
    NamedMutexLock(NamedMutex& mutex, int64_t timeoutMs) : mutex_(mutex), locked_(mutex.Lock(timeoutMs)) {}
    ~NamedMutexLock()
    {
        if (locked_)
            mutex_.Unlock();
    }
    bool Locked() const { return locked_; }

private:
    NamedMutex& mutex_;
    bool locked_;
};
