#pragma once
// Allocation of the payload blocks of calibration segments. Every block type
// has its own pool object; blocks of at most 128 bytes come from fixed-size
// lists carved out of 32768-byte chunks (a sweep takes and returns thousands
// of them), larger blocks from the heap. Every block comes back zero-filled.
// Each pool counts the blocks it has handed out and not yet taken back.
#include <atomic>
#include <cstddef>

namespace PayloadPool {

constexpr std::size_t kChunkBytes = 32768;
constexpr std::size_t kLargestPooled = 128;

// Zero-filled memory of n bytes; throws std::bad_alloc on failure.
void* AllocateBytes(std::size_t n);
void DeallocateBytes(void* p, std::size_t n) noexcept;

} // namespace PayloadPool

template <typename T>
struct PayloadBlockPool {
    static void* Allocate(std::size_t n)
    {
        void* p = PayloadPool::AllocateBytes(n);
        live.fetch_add(1, std::memory_order_relaxed);
        return p;
    }
    static void Deallocate(void* p, std::size_t n) noexcept
    {
        if (p == nullptr)
            return;
        PayloadPool::DeallocateBytes(p, n);
        live.fetch_sub(1, std::memory_order_relaxed);
    }
    // Blocks of T handed out and not returned.
    static long Live() { return live.load(std::memory_order_relaxed); }

private:
    static inline std::atomic<long> live{0};
};
