// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "extended.h"

// Sine and cosine in extended precision, accurate near the multiples of
// pi/2 as well. glibc's are; mingw-w64's use the x87 instructions, which
// reduce the argument with a 66-bit pi: cos(pi/2 in double) came out
// 6.12303e-17 instead of 6.12323e-17. There the argument is reduced here,
// with pi/2 to 128 bits, and the instructions see only |r| <= pi/4, where
// they need no reduction of their own.
Ext SinExt(Ext x);
Ext CosExt(Ext x);
