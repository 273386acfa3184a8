#pragma once
// The one seam between the back ends: everything a platform back end supplies, declared here
// once. The rest of the platform layer (the registers' names, the start-up, input, video) and
// the demo are written over these alone. A back end is one header, nds/backend_impl.h in its own
// include folder, which the build puts on the include path and which defines each of them (or
// says which of its files does):
//   platform/console  a single volatile load or store of exactly the register's width, and the
//                     BIOS's own calls;
//   platform/host     the simulated console bound at the time (sim/console.h), which faults on
//                     an unmapped address, a wrong width or a wait that could never return;
//   platform/native   the divider's arithmetic and nothing else, for the programs that measure
//                     the rasterisers on the host.
#ifndef __cplusplus
// C++ only: the seam between the platform's back ends.
#error "nds/backend.h is C++ only; a C program includes nds.h"
#endif
#include "nds/types.h"

template <typename T>
struct Register {
    static_assert(T(~T(0)) > T(0) && sizeof(T) <= 4, "registers are 8, 16 or 32 bits wide");
    uint32 address;
};

// The value writeReg stores, of exactly the register's width; it takes no part in deducing T, so
// that writeReg(POWCNT1, 0x8203) stores 16 bits whatever the literal's type. Into an 8- or 16-bit
// register go constants that fit it (0x8203; -1 for all ones) and values of a type no wider; a
// wider value (a u32 or an int variable into POWCNT1), a floating-point one, or a constant that
// does not fit fails to compile, where it would be cut off unseen: cast it to the register's
// width if that is what is meant.
void registerValueDoesNotFitTheRegister();
template <typename T, bool narrow = (sizeof(T) < sizeof(int))>
struct RegisterValue {
    typedef T type;
};
template <typename T>
struct RegisterValue<T, true> {
    struct type {
        T value;
        consteval type(int constant) : value(static_cast<T>(constant)) {
            constexpr int bits = 8 * sizeof(T);
            if (constant >= (1 << bits) || constant < -(1 << (bits - 1)))
                registerValueDoesNotFitTheRegister();
        }
        template <typename V>
        constexpr type(V v) : value(static_cast<T>(v)) {
            static_assert(V(3) / V(2) == V(1), "a register takes integers, not floating point");
            static_assert(sizeof(V) <= sizeof(T),
                          "a value wider than the register would be cut off: cast it to the "
                          "register's width (static_cast<u16>(...)) where that is meant");
        }
        constexpr operator T() const { return value; }
    };
};

// Register access: exactly the register's width, once.
template <typename T>
inline T readReg(Register<T> reg);
template <typename T>
inline void writeReg(Register<T> reg, typename RegisterValue<T>::type value);

// A register the CPU only reads (RO in its row of nds/io.h): read as any register is, and a write
// fails to compile, saying so.
template <typename T>
struct ReadOnlyRegister {
    static_assert(T(~T(0)) > T(0) && sizeof(T) <= 4, "registers are 8, 16 or 32 bits wide");
    uint32 address;
    // Where it is read as a plain register (a back end's own table of them).
    constexpr Register<T> forReading() const { return {address}; }
};
template <typename T>
inline T readReg(ReadOnlyRegister<T> reg) {
    return readReg(reg.forReading());
}
template <typename T, typename V>
void writeReg(ReadOnlyRegister<T>, V) {
    static_assert(!sizeof(V*), "this register is read-only (RO in nds/io.h): the CPU cannot write "
                               "it");
}
// Plain memory at a console address, such as a VRAM bank.
template <typename T>
inline T* memoryAt(uint32 address);

// Platform calls that touch no register, reported so that the simulated console can count them
// for the tests. A back end that counts them defines NDS_BACKEND_TRACES and this function; for
// the others it is nothing.
enum class PlatformCall { scanKeys, keysDown, keysHeld };
inline void tracePlatformCall(PlatformCall call);

#if __has_include(<nds/backend_impl.h>)
// A back end's own header is included only from here (it checks), after what it builds on.
#define NDS_BACKEND_IMPL_FROM_BACKEND_H
#include <nds/backend_impl.h>
#undef NDS_BACKEND_IMPL_FROM_BACKEND_H
#else
// Each target puts one back end's include folder on its include path (see above).
#error "no platform back end on the include path"
#endif

#if !defined(NDS_BACKEND_TRACES)
inline void tracePlatformCall(PlatformCall) {}
#endif

// What only a back end with a BIOS and interrupts supplies. One that has none defines
// NDS_BACKEND_WITHOUT_BIOS, and a program that uses these on it fails to compile, saying so, where
// it would otherwise fail to link.
#if !defined(NDS_BACKEND_WITHOUT_BIOS)
// The address the BIOS calls on an interrupt (BIOS_IRQ_HANDLER): the console's dispatcher in
// ITCM, or the simulated console's stand-in for it.
inline uint32 interruptDispatcherAddress();

// BIOS call 5: returns after a vertical-blank interrupt taken after the call. Needs DISPSTAT's
// vblank IRQ enable, IE bit 0, IME and a dispatcher that records the bit in BIOS_IRQ_FLAGS. Out
// of line, in the back end's bios.cpp: the console's profiling layer links its own in place of
// it (platform/console/profile), under the demo's unchanged object file. C programs call it too.
NDS_C_LINKAGE void swiWaitForVBlank(void);
#else
template <typename BackEnd = void>
uint32 interruptDispatcherAddress() {
    static_assert(!sizeof(BackEnd*), "this platform back end has no BIOS and no interrupts "
                                     "(NDS_BACKEND_WITHOUT_BIOS): nothing to dispatch them");
    return 0;
}
template <typename BackEnd = void>
void swiWaitForVBlank() {
    static_assert(!sizeof(BackEnd*), "this platform back end has no BIOS "
                                     "(NDS_BACKEND_WITHOUT_BIOS): swiWaitForVBlank cannot wait");
}
#endif
