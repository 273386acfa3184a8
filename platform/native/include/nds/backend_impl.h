#pragma once
// The back end of programs that measure the rasterisers on the host (nds/backend.h): no console
// stands behind the registers, only the divider's arithmetic, so that div32 costs a division and
// not a simulation. Any other register reads 0 and takes writes without effect; there is no
// memory, and no BIOS: nothing that runs over it waits for a frame.
#define NDS_BACKEND_WITHOUT_BIOS
#if !defined(NDS_BACKEND_IMPL_FROM_BACKEND_H)
#error "include nds/backend.h (or nds.h), not a back end's own header"
#endif
#include "nds/division.h"
#include "nds/io.h"
#include <cstdlib>

namespace nativeBackend {

inline s32 numerator = 0, denominator = 0;

// The low word of the divider's 32/32 quotient.
inline s32 quotient() {
    return static_cast<s32>(hardwareDivide(0, numerator, denominator).quotient);
}

} // namespace nativeBackend

template <typename T>
inline T readReg(Register<T> reg) {
    return reg.address == DIV_RESULT_L_ADDR ? static_cast<T>(nativeBackend::quotient()) : T(0);
}

template <typename T>
inline void writeReg(Register<T> reg, typename RegisterValue<T>::type value) {
    if (reg.address == DIV_NUMER_L_ADDR)
        nativeBackend::numerator = static_cast<s32>(value);
    else if (reg.address == DIV_DENOM_L_ADDR)
        nativeBackend::denominator = static_cast<s32>(value);
}

template <typename T>
inline T* memoryAt(uint32) {
    std::abort();
}
