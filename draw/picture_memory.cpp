// SPDX-License-Identifier: GPL-3.0-or-later
// The one place where the canvas's memory depends on the system.
#include "picture_memory.h"

#include <cstdlib>

#if defined(__linux__)
#include <sys/mman.h>

// Transparent huge pages are only advice: without them the memory is
// plain. A last huge page at least half used is taken whole (under a MiB
// more memory for some hundreds of faults less); a smaller tail stays in
// small pages.
void* HugePageMemory(std::size_t bytes)
{
    constexpr std::size_t kHugePage = std::size_t{2} << 20;
    if (bytes < kHugePage / 2)
        return nullptr;
    const std::size_t huge = (bytes + kHugePage / 2) / kHugePage * kHugePage;
    void* memory = std::aligned_alloc(kHugePage, (bytes + kHugePage - 1) / kHugePage * kHugePage);
    if (memory)
        madvise(memory, huge, MADV_HUGEPAGE);
    return memory;
}

void FreePictureMemory(void* memory) { std::free(memory); }

#else

// Large pages on Windows need a privilege pupils' accounts lack.
void* HugePageMemory(std::size_t) { return nullptr; }

void FreePictureMemory(void*) {}

#endif
