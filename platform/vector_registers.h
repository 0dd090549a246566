// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Clears the upper halves of the vector registers (see vector_registers.cpp
// for why); done before every dispatched event.
void ClearUpperVectorHalves();
// Whether the upper halves are in use now: 1 or 0, or -1 where the
// processor cannot tell.
int UpperVectorHalvesInUse();
