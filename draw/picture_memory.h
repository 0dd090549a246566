// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>

// Memory for a large picture that the system may back with huge pages, so
// that its first fill does not fault in page by page. Null where the
// system offers nothing better than ordinary memory; free it with
// FreePictureMemory.
void* HugePageMemory(std::size_t bytes);
void FreePictureMemory(void* memory);
