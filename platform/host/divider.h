#pragma once
// The ARM9 divider's arithmetic, as the hardware computes it, zero denominators included.
#include "nds/types.h"

namespace sim {

struct DivisionResult {
    s64 quotient;
    s64 remainder;
};

// mode is DIVCNT bits 0-1: 0 is 32/32, 1 is 64/32, 2 (and 3) 64/64.
DivisionResult divide(u16 mode, s64 numerator, s64 denominator);

} // namespace sim
