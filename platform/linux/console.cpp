// SPDX-License-Identifier: GPL-3.0-or-later
// A Linux program writes to the terminal it was started from as it is.
#include "platform.h"

void UseStartingConsole() {}

void WriteText(std::FILE* stream, const QByteArray& utf8)
{
    std::fwrite(utf8.constData(), 1, size_t(utf8.size()), stream);
    std::fflush(stream);
}
