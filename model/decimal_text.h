// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// A plain decimal number at the start of a text, as strtold delimits it:
// blanks, a sign, digits with at most one point, an exponent ("-1.25E-3").
struct DecimalText {
    bool negative = false;
    std::string digits;  // significant: no zero first or last
    long long k = 0;     // the value is digits * 10^k
};

// False where the text holds no such number (no digit, hex, infinity,
// not-a-number).
bool SplitDecimalText(const char* text, DecimalText& t);
