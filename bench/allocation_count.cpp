// SPDX-License-Identifier: GPL-3.0-or-later
#include "allocation_count.h"

#include <atomic>
#include <cstddef>

namespace {

std::atomic<bool> counting{false};
std::atomic<long> counted{0};

void Count()
{
    if (counting.load(std::memory_order_relaxed))
        counted.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

void CountAllocations(bool on)
{
    if (on)
        counted = 0;
    counting = on;
}

#if defined(__SANITIZE_ADDRESS__)

long Allocations() { return -1; }

#else

long Allocations() { return counted.load(); }

// glibc's own entry points; the executable's definitions take the place of
// the library's for every caller, Qt and the C++ library included.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t n, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);

void* malloc(std::size_t size)
{
    Count();
    return __libc_malloc(size);
}

void* calloc(std::size_t n, std::size_t size)
{
    Count();
    return __libc_calloc(n, size);
}

void* realloc(void* p, std::size_t size)
{
    Count();
    return __libc_realloc(p, size);
}
}

#endif
