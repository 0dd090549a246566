// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "extended.h"

#include <string>

// Numbers in the fields are written and read with a decimal comma, whatever
// the system locale says: the field texts, the key filter and the start
// values all assume it.

// General format: at most 15 significant digits, trailing zeros dropped,
// fixed notation from 0.00001 up to below 1e15, scientific otherwise
// ("1,5E-6").
std::string FormatGeneral(double value);

// Reads a decimal number: optional blanks around it, an optional sign,
// digits with at most one decimal comma, an optional exponent ("1,5E3").
// Anything else, a full stop included, throws ConversionError naming the
// text. The result keeps the 64-bit significand of the extended type, so
// callers narrow it to double or single themselves.
Ext ParseDecimal(const std::string& text);
