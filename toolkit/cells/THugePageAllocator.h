#pragma once

#include <cstddef>

// Memory for the storage of long rows. A block of 2 MiB or more is mapped on its own, aligned
// to 2 MiB and marked for the system's huge pages where it has them: its first touch then costs
// one fault per 2 MiB instead of one per 4 KiB page, and a million-column row's first paste or
// run touches megabytes. Smaller blocks come from the ordinary heap.
void *AllocateRowStorage(std::size_t bytes);
void FreeRowStorage(void *block, std::size_t bytes) noexcept;

// Asks for huge pages for memory not yet touched, where the system has them; memory that is
// not on a huge-page boundary is left as it is.
void AdviseHugePages(void *block, std::size_t bytes) noexcept;

template <typename T> struct THugePageAllocator {
    using value_type = T;

    THugePageAllocator() noexcept = default;
    template <typename U> THugePageAllocator(const THugePageAllocator<U> &) noexcept {}

    T *allocate(std::size_t n) { return static_cast<T *>(AllocateRowStorage(n * sizeof(T))); }
    void deallocate(T *block, std::size_t n) noexcept { FreeRowStorage(block, n * sizeof(T)); }

    template <typename U> bool operator==(const THugePageAllocator<U> &) const noexcept {
        return true;
    }
};
