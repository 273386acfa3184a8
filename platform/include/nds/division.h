#pragma once
// The ARM9 divider's arithmetic as the hardware computes it, zero denominators included: the
// simulated console's register file and the native back end both answer with this one function.
#ifndef __cplusplus
// C++ only: the divider's rules, for the host's back ends.
#error "nds/division.h is C++ only; a C program includes nds.h"
#endif
#include "nds/types.h"

struct DivisionResult {
    s64 quotient;
    s64 remainder;
};

// mode is DIVCNT bits 0-1: 0 is 32/32, 1 is 64/32, 2 (and 3) 64/64. No fault on the console: a
// zero denominator gives -1 for a numerator >= 0 and +1 otherwise, with the numerator as the
// remainder; the one quotient that does not fit its width (the smallest numerator over -1) is
// that numerator negated, which 32/32 holds in 64 bits and 64/64 leaves as it was.
inline constexpr DivisionResult hardwareDivide(u16 mode, s64 numerator, s64 denominator) {
    if (mode == 0) {
        // In 32 bits, so that a measured div32 costs a 32-bit division.
        const s32 n = static_cast<s32>(numerator), d = static_cast<s32>(denominator);
        if (d == 0)
            return {n < 0 ? 1 : -1, n};
        if (d == -1)
            return {-static_cast<s64>(n), 0};
        return {n / d, n % d};
    }
    const s64 den = mode >= 2 ? denominator : static_cast<s64>(static_cast<s32>(denominator));
    if (den == 0)
        return {numerator < 0 ? 1 : -1, numerator};
    if (den == -1)
        return {static_cast<s64>(0 - static_cast<u64>(numerator)), 0};
    return {numerator / den, numerator % den};
}
