// SPDX-License-Identifier: GPL-3.0-or-later
// The one place where reading a number depends on the C library.
#include "c_number.h"

#include <cstdlib>
#include <locale.h>

#if defined(LB_EXT_EMULATED)

Ext StrtoldC(const char* text) { return ext_detail::ParseC(text); }

#elif defined(_WIN32)
#include <cerrno>
#include <string>

#include "decimal_reader.h"

// mingw-w64's strtold is not correctly rounded: it read
// "-5.15795734887073044e+3627" one unit too large, and the exact digits of
// some subnormals as 2^-16382. Decimal text is read exactly here instead;
// the rest (hex, infinity, not-a-number) by strtold, which has no variant
// taking a locale: the point is written as the process locale wants it.
// The program never changes the locale while it reads.
Ext StrtoldC(const char* text)
{
    long double value;
    bool range;
    if (ReadDecimalExactly(text, value, range)) {
        if (range)
            errno = ERANGE;
        return value;
    }
    const char* point = localeconv()->decimal_point;
    if (!point || (point[0] == '.' && point[1] == '\0'))
        return std::strtold(text, nullptr);
    std::string local;
    for (const char* c = text; *c; ++c)
        if (*c == '.')
            local += point;
        else
            local += *c;
    return std::strtold(local.c_str(), nullptr);
}

#else

Ext StrtoldC(const char* text)
{
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return strtold_l(text, nullptr, c);
}

#endif
