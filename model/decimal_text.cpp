// SPDX-License-Identifier: GPL-3.0-or-later
#include "decimal_text.h"

namespace {

// Splits a number's text into sign, digits and power of ten without rounding, however long it is.
// The caller passes a fresh DecimalText, since digits are appended and k is adjusted in place.
bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool SplitDecimalText(const char* c, DecimalText& t)
{
    while (IsSpace(*c))
        ++c;
    if (*c == '+' || *c == '-')
        t.negative = *c++ == '-';
    if (c[0] == '0' && (c[1] == 'x' || c[1] == 'X'))
        return false;
    bool any = false, point = false;
    for (;; ++c) {
        if (*c == '.' && !point) {
            point = true;
            continue;
        }
        if (!IsDigit(*c))
            break;
        any = true;
        // Leading zeros are dropped, yet those after the point still lower k: "0.05" gives digits
        // "5" and k = -2.
        if (!(t.digits.empty() && *c == '0'))
            t.digits += *c;
        if (point)
            --t.k;
    }
    if (!any)
        return false;
    if (*c == 'e' || *c == 'E') {
        const char* e = c + 1;
        const bool negative = *e == '-';
        if (*e == '+' || *e == '-')
            ++e;
        long long exponent = 0;
        // Beyond a billion the value is far out of range either way.
        for (; IsDigit(*e); ++e)
            if (exponent < 1000000000)
                exponent = exponent * 10 + (*e - '0');
        // With no digit after the e, as in "1e+", k stays as it is.
        if (IsDigit(e[-1]))
            t.k += negative ? -exponent : exponent;
    }
    // "1500" becomes "15" with k = 2.
    while (!t.digits.empty() && t.digits.back() == '0') {
        t.digits.pop_back();
        ++t.k;
    }
    return true;
}
