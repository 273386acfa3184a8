#pragma once
// The simulated console's back end (nds/backend.h): every access goes to the register file of the
// console bound at the time (sim::Console::bound), which faults on an unmapped address or a wrong
// width (platform/host/bus.cpp); swiWaitForVBlank hands the frame back to whoever drives that
// console (platform/host/bios.cpp).
#if !defined(NDS_BACKEND_IMPL_FROM_BACKEND_H)
#error "include nds/backend.h (or nds.h), not a back end's own header"
#endif
#include "nds/memory_map.h"

u8 hostRead8(uint32 address);
u16 hostRead16(uint32 address);
u32 hostRead32(uint32 address);
void hostWrite8(uint32 address, u8 value);
void hostWrite16(uint32 address, u16 value);
void hostWrite32(uint32 address, u32 value);
// The simulated memory behind [address, address + bytes); faults if nothing is mapped there.
void* hostMemory(uint32 address, uint32 bytes);
void hostTrace(PlatformCall call);
// The console's dispatcher (platform/common/irq.cpp, on both back ends) lives at the start
// of ITCM; the simulated console calls it only while BIOS_IRQ_HANDLER holds this address.
inline constexpr uint32 kHostDispatcherAddress = ITCM_BASE;
extern "C" void irqDispatch();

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

#define NDS_BACKEND_TRACES
inline void tracePlatformCall(PlatformCall call) {
    hostTrace(call);
}

inline uint32 interruptDispatcherAddress() {
    return kHostDispatcherAddress;
}
