// SPDX-License-Identifier: GPL-3.0-or-later
#include "vector_registers.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <cpuid.h>
#endif

#include <QImage>

// Qt's AVX2 fill routine (behind QImage::fill and opaque fillRect, as when
// a field paints its background) returns without clearing the upper halves
// of the vector registers; seen in Qt 6.4.2 and 6.8.2. Until they are
// cleared, every SSE instruction after it pays for the dirty state: on the
// AMD machines measured, the canvas's span loops ran about 4 times slower,
// some 35 us of a 216 us drag event. So the first call asks the processor
// (XGETBV 1 reports which register states are in use) whether a fill by
// this Qt leaves them dirty, and only then clears them once per dispatched
// event; a Qt that cleans up after itself needs nothing.
#if defined(__x86_64__) && defined(__GNUC__)
namespace {

__attribute__((target("avx"))) void Vzeroupper() { __builtin_ia32_vzeroupper(); }

}  // namespace

__attribute__((target("xsave"))) int UpperVectorHalvesInUse()
{
    unsigned eax, ebx, ecx, edx;
    if (!__get_cpuid_count(0xD, 1, &eax, &ebx, &ecx, &edx) || !(eax & (1u << 2)))
        return -1;
    unsigned low, high;
    __asm__ volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(1));
    return (low >> 2) & 1;
}

namespace {

bool QtFillLeavesUpperHalvesDirty()
{
    Vzeroupper();
    QImage probe(64, 1, QImage::Format_RGB32);
    probe.fill(0xFFFFFFFFu);
    const int inUse = UpperVectorHalvesInUse();
    Vzeroupper();
    return inUse != 0;
}

}  // namespace

void ClearUpperVectorHalves()
{
    static const bool needed = (__builtin_cpu_init(), __builtin_cpu_supports("avx")) && QtFillLeavesUpperHalvesDirty();
    if (needed)
        Vzeroupper();
}
#else
void ClearUpperVectorHalves() {}
int UpperVectorHalvesInUse() { return -1; }
#endif
