// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Reads a number written as C writes it ("-1.25E-3") into extended
// precision, whatever locale the process has: strtold in the C locale.
// Sets errno to ERANGE where strtold does (overflow gives infinity).
long double StrtoldC(const char* text);
