// SPDX-License-Identifier: GPL-3.0-or-later
#include "number_text.h"

#include "c_number.h"
#include "errors.h"

#include <cerrno>
#include <charconv>
#include <cmath>

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// blanks, sign, digits [, digits], [E sign digits], blanks; a plain scan,
// so texts of any length cost no stack.
bool IsDecimal(const std::string& t)
{
    std::size_t i = 0, n = t.size();
    auto blanks = [&] {
        while (i < n && (t[i] == ' ' || t[i] == '\t'))
            ++i;
    };
    auto digits = [&] {
        const std::size_t start = i;
        while (i < n && IsDigit(t[i]))
            ++i;
        return i - start;
    };
    blanks();
    if (i < n && (t[i] == '+' || t[i] == '-'))
        ++i;
    std::size_t mantissa = digits();
    if (i < n && t[i] == ',') {
        ++i;
        mantissa += digits();
    }
    if (mantissa == 0)
        return false;
    if (i < n && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < n && (t[i] == '+' || t[i] == '-'))
            ++i;
        if (digits() == 0)
            return false;
    }
    blanks();
    return i == n;
}

}  // namespace

std::string FormatGeneral(double value)
{
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value > 0 ? "INF" : "-INF";
    if (value == 0.0)
        return "0";

    // 15 significant digits as d.dddddddddddddde±x, then trimmed. to_chars
    // ignores the process locale, unlike printf, whose decimal point follows
    // LC_NUMERIC (a comma under de_DE).
    char buf[40];
    const std::to_chars_result r =
        std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 14);
    const std::string s(buf, r.ptr);
    const std::size_t e = s.find('e');
    int exponent = 0;
    std::from_chars(s.data() + e + (s[e + 1] == '+' ? 2 : 1), s.data() + s.size(), exponent);
    const bool negative = s[0] == '-';
    std::string digits;
    for (std::size_t i = negative ? 1 : 0; i < e; ++i)
        if (s[i] != '.')
            digits += s[i];
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();

    std::string out = negative ? "-" : "";
    if (exponent < -5 || exponent >= 15) {
        out += digits[0];
        if (digits.size() > 1)
            out += "," + digits.substr(1);
        out += "E" + std::to_string(exponent);
    } else if (exponent < 0) {
        out += "0," + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    } else {
        const std::size_t intDigits = static_cast<std::size_t>(exponent) + 1;
        if (digits.size() <= intDigits) {
            out += digits + std::string(intDigits - digits.size(), '0');
        } else {
            out += digits.substr(0, intDigits) + "," + digits.substr(intDigits);
        }
    }
    return out;
}

Ext ParseDecimal(const std::string& text)
{
    if (!IsDecimal(text))
        throw ConversionError(text);
    std::string c = text;
    for (char& ch : c)
        if (ch == ',')
            ch = '.';
    errno = 0;
    const Ext value = StrtoldC(c.c_str());
    // Beyond even the extended range the text is no number the runtime can hold.
    if (errno == ERANGE && IsInfExt(value))
        throw ConversionError(text);
    return value;
}
