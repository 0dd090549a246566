// SPDX-License-Identifier: GPL-3.0-or-later
#include "ext_trig.h"

#if !defined(LB_EXT_EMULATED)

#include <quadmath.h>

namespace {

// One rounding of the quad's value: to nearest, ties to even.
Ext Rounded(__float128 w) { return static_cast<long double>(w); }

}  // namespace

Ext SinExt(Ext x) { return Rounded(sinq(x)); }
Ext CosExt(Ext x) { return Rounded(cosq(x)); }
Ext Atan2Ext(Ext y, Ext x) { return Rounded(atan2q(y, x)); }

#else

Ext SinExt(Ext x) { return ext_detail::WideSin(x); }
Ext CosExt(Ext x) { return ext_detail::WideCos(x); }

#endif
