// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Decimal text read into x87's 80-bit format exactly, with big integers of
// its own: the text's value compared with the midpoints between 80-bit
// values, rounded to nearest, ties to even. For mingw-w64, whose strtold
// misrounds some texts; built on x86, where long double is that format.

#include <cfloat>

#if LDBL_MANT_DIG == 64

// The plain decimal text at the start of `text` as strtold reads it in the
// C locale: blanks, a sign, digits with at most one point, an exponent
// ("-1.25E-3"). False where there is none (no digit, hex, infinity,
// not-a-number); then `value` is untouched. `range` tells where glibc's
// strtold sets ERANGE: overflow to infinity, and a value below the
// smallest normal one that is not read exactly.
bool ReadDecimalExactly(const char* text, long double& value, bool& range);

#endif
