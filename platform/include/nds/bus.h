#pragma once
// The one seam between the back ends. A register is an address with the width of its type; every
// platform operation is written over readReg and writeReg, and a back end supplies only what
// stands behind them, in its own nds/bus_backend.h that the build puts on the include path:
// platform/console/include for the console (a single volatile load or store of exactly that
// width), platform/host/include for the simulated console (its register file), and
// platform/native/include for programs that measure the rasterisers (the divider's arithmetic
// and nothing else).
#include "nds/types.h"

template <typename T>
struct Register {
    static_assert(T(~T(0)) > T(0) && sizeof(T) <= 4, "registers are 8, 16 or 32 bits wide");
    uint32 address;
};

// Keeps a value argument from taking part in deducing T, so that writeReg(POWCNT1, 0x8203) stores
// 16 bits whatever the literal's type (std::type_identity, before C++20).
template <typename T>
struct RegisterValue {
    typedef T type;
};

template <typename T>
inline T readReg(Register<T> reg);
template <typename T>
inline void writeReg(Register<T> reg, typename RegisterValue<T>::type value);
// Plain memory at a console address, such as a VRAM bank.
template <typename T>
inline T* memoryAt(uint32 address);

// The address the BIOS calls on an interrupt (BIOS_IRQ_HANDLER): the console's dispatcher in ITCM,
// or the simulated console's stand-in for it.
inline uint32 interruptDispatcherAddress();

// Platform calls that touch no register, reported so that the simulated console can count them;
// the console's back end makes this nothing.
enum class PlatformCall { scanKeys, keysDown, keysHeld };
inline void tracePlatformCall(PlatformCall call);

#if __has_include(<nds/bus_backend.h>)
#include <nds/bus_backend.h>
#else
// Each target puts one back end folder on its include path (see above).
#error "no platform back end on the include path"
#endif
