#include "phonelib/ftm/PayloadBlockPool.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <vector>

namespace detail_PayloadBlockPool {

// One free list per rounded block size; chunks live until process exit.
class SmallBlockPool {
public:
    static constexpr std::size_t kAlign = 8;
    static constexpr std::size_t kClasses = PayloadPool::kLargestPooled / kAlign;

    static SmallBlockPool& Instance()
    {
        static SmallBlockPool* pool = new SmallBlockPool();  // outlives every static block owner
        return *pool;
    }

    void* Allocate(std::size_t n)
    {
        const std::size_t cls = ClassOf(n);
        const std::size_t size = (cls + 1) * kAlign;
        std::lock_guard<std::mutex> lock(mutex_);
        std::vector<void*>& list = free_[cls];
        if (list.empty()) {
            auto* chunk = static_cast<unsigned char*>(std::malloc(PayloadPool::kChunkBytes));
            if (chunk == nullptr)
                throw std::bad_alloc();
            chunks_.push_back(chunk);
            for (std::size_t off = 0; off + size <= PayloadPool::kChunkBytes; off += size)
                list.push_back(chunk + off);
        }
        void* p = list.back();
        list.pop_back();
        std::memset(p, 0, size);
        return p;
    }

    void Deallocate(void* p, std::size_t n) noexcept
    {
        std::lock_guard<std::mutex> lock(mutex_);
        free_[ClassOf(n)].push_back(p);
    }

private:
    static std::size_t ClassOf(std::size_t n) { return n == 0 ? 0 : (n - 1) / kAlign; }

    std::mutex mutex_;
    std::vector<void*> free_[kClasses];
    std::vector<void*> chunks_;
};

} // namespace detail_PayloadBlockPool

namespace PayloadPool {

void* AllocateBytes(std::size_t n)
{
    if (n <= kLargestPooled)
        return detail_PayloadBlockPool::SmallBlockPool::Instance().Allocate(n);
    // calloc: the large blocks (up to the 25 MB result buffer) come back zeroed
    // without touching every page.
    void* p = std::calloc(1, n);
    if (p == nullptr)
        throw std::bad_alloc();
    return p;
}

void DeallocateBytes(void* p, std::size_t n) noexcept
{
    if (p == nullptr)
        return;
    if (n <= kLargestPooled)
        detail_PayloadBlockPool::SmallBlockPool::Instance().Deallocate(p, n);
    else
        std::free(p);
}

} // namespace PayloadPool
