// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <stdexcept>
#include <string>

// The two runtime errors the program can meet. Neither is handled where it
// arises: it ends the event handler and the application's error handler
// shows its text.

// A value that does not fit the 32-bit integer it is assigned to
// (not-a-number, an infinity or a value out of range).
class RangeError : public std::runtime_error {
public:
    RangeError() : std::runtime_error("Fehler bei Bereichsprüfung") {}
};

// A text that is not a number.
class ConversionError : public std::runtime_error {
public:
    explicit ConversionError(const std::string& text)
        : std::runtime_error("'" + text + "' ist kein gültiger Gleitkommawert") {}
};
