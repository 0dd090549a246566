// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "extended.h"

// Sine, cosine (here) and arc tangent (extended.h) in extended precision,
// the same to the bit on every target: the quad's value rounded once to 64
// bits, which is the correctly rounded value unless the true one lies
// within 2^-49 units of a tie. x87's own were not: glibc's atan2l is
// fpatan, which rounded 2 of 9,248 figures' angles the other way, and
// mingw-w64's sinl is fsin, whose 66-bit pi gave cos(pi/2 in double) as
// 6.12303e-17 instead of 6.12323e-17; a processor of another maker may
// differ again. On x86 the quad is GCC's with libquadmath, elsewhere it is
// long double itself (see extended.h).
Ext SinExt(Ext x);
Ext CosExt(Ext x);
