#pragma once
#include "nds/registers.h"

// Signed 32-bit quotient rounded toward zero, on the ARM9's divider. Nothing else may program the
// divider between the first write and the read of the result. A zero denominator yields -1 for a
// numerator >= 0 and +1 otherwise; INT_MIN / -1 yields INT_MIN.
#ifdef __cplusplus
inline int32 div32(int32 num, int32 den) {
    writeReg(DIVCNT, DIVCNT_MODE_32_32);
    while (readReg(DIVCNT) & DIVCNT_BUSY) {
    }
    writeReg(DIV_NUMER_L, static_cast<u32>(num));
    writeReg(DIV_DENOM_L, static_cast<u32>(den));
    while (readReg(DIVCNT) & DIVCNT_BUSY) {
    }
    return static_cast<int32>(readReg(DIV_RESULT_L));
}
#else
#include "nds/c_checks.h"
#define div32(num, den)                                                                            \
    nds_div32(NDS_INTEGER(num, nds_div32_takes_integers),                                          \
              NDS_INTEGER(den, nds_div32_takes_integers))
static inline int32 nds_div32(int32 num, int32 den) {
    REG(DIVCNT) = DIVCNT_MODE_32_32;
    while (REG(DIVCNT) & DIVCNT_BUSY) {
    }
    REG(DIV_NUMER_L) = (u32)num;
    REG(DIV_DENOM_L) = (u32)den;
    while (REG(DIVCNT) & DIVCNT_BUSY) {
    }
    return (int32)REG(DIV_RESULT_L);
}
#endif
