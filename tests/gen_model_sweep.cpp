// SPDX-License-Identifier: GPL-3.0-or-later
// Writes model_sweep.txt: the results of every case of model_sweep.h, one
// line each, computed with the hardware's extended type. Run on x86:
//   build/tests/gen_model_sweep > tests/model_sweep.txt
#include "model_sweep.h"

#include <cfloat>
#include <cstdio>

static_assert(LDBL_MANT_DIG == 64, "the table is written with x87's extended type");

int main()
{
    for (const model_sweep::Case& c : model_sweep::Cases())
        std::printf("%s\n", model_sweep::Line(c).c_str());
    return 0;
}
