#pragma once
// The console's back end (nds/backend.h): one volatile load or store of exactly the register's
// width. The hardware decodes the width: an 8-bit store to VRAM is dropped, a 32-bit read of a
// 16-bit register returns its neighbour too. swiWaitForVBlank is the BIOS's own call
// (platform/console/bios.cpp), or its profiling variant (profile/profiled_wait.cpp).
#if !defined(NDS_BACKEND_IMPL_FROM_BACKEND_H)
#error "include nds/backend.h (or nds.h), not a back end's own header"
#endif
#if !defined(__arm__)
#error "the console back end builds for ARM only"
#endif

template <typename T>
inline T readReg(Register<T> reg) {
    return *reinterpret_cast<volatile T*>(reg.address);
}

template <typename T>
inline void writeReg(Register<T> reg, typename RegisterValue<T>::type value) {
    *reinterpret_cast<volatile T*>(reg.address) = value;
}

template <typename T>
inline T* memoryAt(uint32 address) {
    return reinterpret_cast<T*>(address);
}

extern "C" void irqDispatch();
inline uint32 interruptDispatcherAddress() {
    return reinterpret_cast<uint32>(&irqDispatch);
}
