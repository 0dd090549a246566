// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

// The drag on a real display path: the window maximised on an X server
// through Qt's xcb platform, every repaint flushed to the server. Prints
// the table; run in a process connected to that server. `xServerPid` is the
// server's process, whose CPU time a flush also costs.
void RunDisplayBench(qint64 xServerPid);
