// SPDX-License-Identifier: GPL-3.0-or-later
#include "program_end.h"

#include <QApplication>

// Ends the program through Qt's quit(), after which exec() returns.
void EndProgram() { QApplication::quit(); }

bool ExecReturns() { return true; }
