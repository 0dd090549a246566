// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Ends the program: its windows close and its event loop stops. On the
// desktop the process then exits. In the browser the page stays, and
// would stay blank: it is told first, and shows that the program has
// ended and how to start it again.
void EndProgram();

// Whether Application::exec() returns once the program has ended. In the
// browser it never does: the page keeps the program, and exec() leaves its
// stack frames in place for the events to come.
bool ExecReturns();
