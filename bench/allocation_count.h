// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Counts the heap allocations of this process (malloc, calloc, realloc and
// everything built on them, operator new included) while switched on.
// Without the count (a sanitizer build owns malloc) Allocations() is -1.
void CountAllocations(bool on);
long Allocations();
