// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

// What the command line asks for before any window exists: --help and
// --version are answered, an argument the program does not know is
// refused, and a missing display is reported in one German line instead of
// Qt's English abort. Returns the exit status when the program must end
// here, nothing when it may go on to open its window.
std::optional<int> AnswerCommandLine(int argc, char** argv);

// Runs while the application object connects to the display: should that
// fail, the same German line is printed (or, where Qt's platform plugin
// itself could not be loaded, a German line that says so and Qt's own
// lines after it) and the process ends with status 1.
// Qt's own messages of the attempt are held back and shown only if it
// succeeds.
class DisplayConnectionGuard {
public:
    DisplayConnectionGuard();
    ~DisplayConnectionGuard();
    DisplayConnectionGuard(const DisplayConnectionGuard&) = delete;
    DisplayConnectionGuard& operator=(const DisplayConnectionGuard&) = delete;
};
