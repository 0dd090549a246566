// SPDX-License-Identifier: GPL-3.0-or-later
// A Linux program writes to the terminal it was started from as it is.
#include "platform.h"

void UseStartingConsole() {}
