#pragma once
#include "nds/registers.h"

// Signed 32-bit quotient rounded toward zero, on the ARM9's divider. Nothing else may program the
// divider between the first write and the read of the result. A zero denominator yields -1 for a
// numerator >= 0 and +1 otherwise; INT_MIN / -1 yields INT_MIN.
#if defined(VEXLO_NATIVE_DIVIDE)
// For host programs that measure the rasterisers rather than the simulation: the same answers,
// computed directly.
inline int32 div32(int32 num, int32 den) {
    if (den == 0)
        return num < 0 ? 1 : -1;
    if (den == -1)
        return static_cast<int32>(0u - static_cast<u32>(num));
    return num / den;
}
#else
inline int32 div32(int32 num, int32 den) {
    writeReg(DIVCNT, DIV_MODE_32_32);
    while (readReg(DIVCNT) & DIV_BUSY) {
    }
    writeReg(DIV_NUMER_L, static_cast<u32>(num));
    writeReg(DIV_DENOM_L, static_cast<u32>(den));
    while (readReg(DIVCNT) & DIV_BUSY) {
    }
    return static_cast<int32>(readReg(DIV_RESULT_L));
}
#endif
