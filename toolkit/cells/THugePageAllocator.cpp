#include "THugePageAllocator.h"

#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#endif

namespace {

constexpr std::size_t HugePage = std::size_t{2} << 20;

constexpr std::size_t RoundedUp(std::size_t bytes) noexcept {
    return (bytes + HugePage - 1) & ~(HugePage - 1);
}

} // namespace

#if defined(__linux__)

void *AllocateRowStorage(std::size_t bytes) {
    if (bytes < HugePage)
        return ::operator new(bytes);
    const std::size_t size = RoundedUp(bytes);
    // One huge page more than needed, so that an aligned start can be cut out of it.
    const std::size_t mapped = size + HugePage;
    void *map = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (map == MAP_FAILED)
        throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(map);
    const std::uintptr_t aligned = (start + HugePage - 1) & ~std::uintptr_t{HugePage - 1};
    if (aligned > start)
        munmap(map, aligned - start);
    if (const std::size_t tail = mapped - (aligned - start) - size; tail > 0)
        munmap(reinterpret_cast<void *>(aligned + size), tail);
    // Only advice: without huge pages the block works all the same.
    madvise(reinterpret_cast<void *>(aligned), size, MADV_HUGEPAGE);
    return reinterpret_cast<void *>(aligned);
}

void AdviseHugePages(void *block, std::size_t bytes) noexcept {
    if (bytes < HugePage)
        return;
    // Whole pages: the one the block starts in and the one it ends in are its own or hold other
    // memory of the heap, which the advice does not change.
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<std::uintptr_t>(block) & ~(page - 1);
    const std::uintptr_t end =
        (reinterpret_cast<std::uintptr_t>(block) + bytes + page - 1) & ~(page - 1);
    madvise(reinterpret_cast<void *>(start), end - start, MADV_HUGEPAGE);
}

void FreeRowStorage(void *block, std::size_t bytes) noexcept {
    if (bytes < HugePage)
        ::operator delete(block);
    else
        munmap(block, RoundedUp(bytes));
}

#else

void *AllocateRowStorage(std::size_t bytes) {
    return ::operator new(bytes);
}

void AdviseHugePages(void *, std::size_t) noexcept {}

void FreeRowStorage(void *block, std::size_t) noexcept {
    ::operator delete(block);
}

#endif
