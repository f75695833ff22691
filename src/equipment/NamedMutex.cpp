#include "equipment/NamedMutex.h"

#include <atomic>
#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

struct NamedMutex::Shared {
    std::atomic<int32_t> state;  // 0 new, 1 initialising, 2 ready
    pthread_mutex_t mutex;
};

NamedMutex::NamedMutex(const std::string& name)
{
    const std::string shmName = "/rfcal_mutex_" + name;
    const int fd = ::shm_open(shmName.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    if (::ftruncate(fd, sizeof(Shared)) != 0) {
        ::close(fd);
        return;
    }
    void* p = ::mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    ::close(fd);
    if (p == MAP_FAILED)
        return;
    auto* shared = static_cast<Shared*>(p);
    int32_t expected = 0;
    if (shared->state.compare_exchange_strong(expected, 1)) {
        pthread_mutexattr_t attr;
        pthread_mutexattr_init(&attr);
        pthread_mutexattr_setpshared(&attr, PTHREAD_PROCESS_SHARED);
        pthread_mutexattr_setrobust(&attr, PTHREAD_MUTEX_ROBUST);
        pthread_mutex_init(&shared->mutex, &attr);
        pthread_mutexattr_destroy(&attr);
        shared->state.store(2);
    } else {
        // Another process is initialising it: wait briefly for it to finish.
        for (int i = 0; i < 1000 && shared->state.load() != 2; ++i)
            ::usleep(1000);
        if (shared->state.load() != 2) {
            ::munmap(p, sizeof(Shared));
            return;
        }
    }
    shared_ = shared;
}

NamedMutex::~NamedMutex()
{
    if (shared_)
        ::munmap(shared_, sizeof(Shared));
}

bool NamedMutex::Lock(int64_t timeoutMs)
{
    if (!shared_)
        return false;
    int rc;
    if (timeoutMs < 0) {
        rc = pthread_mutex_lock(&shared_->mutex);
    } else {
        timespec ts{};
        clock_gettime(CLOCK_REALTIME, &ts);
        ts.tv_sec += timeoutMs / 1000;
        ts.tv_nsec += (timeoutMs % 1000) * 1000000L;
        if (ts.tv_nsec >= 1000000000L) {
            ts.tv_sec += 1;
            ts.tv_nsec -= 1000000000L;
        }
        rc = pthread_mutex_timedlock(&shared_->mutex, &ts);
    }
    if (rc == EOWNERDEAD) {
        // The previous owner ended while holding it: repair and go on.
        pthread_mutex_consistent(&shared_->mutex);
        return true;
    }
    return rc == 0;
}

void NamedMutex::Unlock()
{
    if (shared_)
        pthread_mutex_unlock(&shared_->mutex);
}
