// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "extended.h"

// Reads a number written as C writes it ("-1.25E-3") into extended
// precision, whatever locale the process has: strtold in the C locale.
// Correctly rounded from the text's exact value, also where Ext is
// emulated. Sets errno to ERANGE where strtold does (overflow gives infinity).
Ext StrtoldC(const char* text);
