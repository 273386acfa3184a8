#pragma once
// The one seam between the back ends. A register is an address with the width of its type; every
// platform operation is written over readReg/writeReg, and a back end supplies only what stands
// behind them. On the console that is a single volatile load or store of exactly that width (the
// hardware decodes the width: an 8-bit store to VRAM is dropped, a 32-bit read of a 16-bit
// register returns its neighbour too). On the host it is the simulated console's register file.
#include "nds/types.h"
#include <type_traits>

template <typename T>
struct Register {
    static_assert(std::is_unsigned<T>::value && sizeof(T) <= 4,
                  "registers are 8, 16 or 32 bits wide");
    uint32 address;
};

// Keeps a value argument from taking part in deducing T, so that writeReg(POWCNT1, 0x8203) stores
// 16 bits whatever the literal's type (std::type_identity, before C++20).
template <typename T>
struct RegisterValue {
    typedef T type;
};

#if defined(ARM9) || defined(ARM7)

template <typename T>
inline T readReg(Register<T> reg) {
    return *reinterpret_cast<volatile T*>(reg.address);
}

template <typename T>
inline void writeReg(Register<T> reg, typename RegisterValue<T>::type value) {
    *reinterpret_cast<volatile T*>(reg.address) = value;
}

// Plain memory at a console address, such as a VRAM bank.
template <typename T>
inline T* memoryAt(uint32 address) {
    return reinterpret_cast<T*>(address);
}

#else

u8 hostRead8(uint32 address);
u16 hostRead16(uint32 address);
u32 hostRead32(uint32 address);
void hostWrite8(uint32 address, u8 value);
void hostWrite16(uint32 address, u16 value);
void hostWrite32(uint32 address, u32 value);
// The simulated memory behind [address, address + bytes); aborts if nothing is mapped there.
void* hostMemory(uint32 address, uint32 bytes);

template <typename T>
inline T readReg(Register<T> reg) {
    if constexpr (sizeof(T) == 1)
        return hostRead8(reg.address);
    else if constexpr (sizeof(T) == 2)
        return hostRead16(reg.address);
    else
        return hostRead32(reg.address);
}

template <typename T>
inline void writeReg(Register<T> reg, typename RegisterValue<T>::type value) {
    if constexpr (sizeof(T) == 1)
        hostWrite8(reg.address, value);
    else if constexpr (sizeof(T) == 2)
        hostWrite16(reg.address, value);
    else
        hostWrite32(reg.address, value);
}

template <typename T>
inline T* memoryAt(uint32 address) {
    return static_cast<T*>(hostMemory(address, sizeof(T)));
}

#endif
