#pragma once
// The registers of nds/io.h's table as typed values, each from its row: in C++ a constant of the
// register's address with its width in the type, so that readReg and writeReg make accesses of
// exactly that width and mixing widths fails to compile; in C, REG(NAME), the register itself, of
// exactly NAME_WIDTH, on the console. A read-only register (RO in its row) cannot be written in
// either: the compiler refuses it.
#include "nds/io.h"
#include "nds/types.h"

#ifndef __cplusplus
#if !defined(__arm__)
#error "C programs are built for the console only: the simulated console's back end is C++"
#endif
// One volatile access of the register's width at each use: REG(DISPCNT) = MODE_FB0, or
// u16 keys = REG(KEYINPUT); REG(KEYINPUT) = 0 fails to compile, as an assignment of a read-only
// location. A name whose NAME_ADDR, NAME_WIDTH or NAME_READ_ONLY is not declared fails on the name
// that is missing; a width of no register fails as a _Generic that matches nothing.
// clang-format off
#define NDS_REGISTER_POINTER(width, readOnly)                                                      \
    __typeof__(_Generic((char(*)[(width) + (readOnly)])0,                                          \
        char(*)[8]: (volatile u8*)0,                                                               \
        char(*)[9]: (const volatile u8*)0,                                                         \
        char(*)[16]: (volatile u16*)0,                                                             \
        char(*)[17]: (const volatile u16*)0,                                                       \
        char(*)[32]: (volatile u32*)0,                                                             \
        char(*)[33]: (const volatile u32*)0))
// clang-format on
#define NDS_REG_AT(width, address) (*(NDS_REGISTER_POINTER(width, 0))(address))
#define REG(name) (*(NDS_REGISTER_POINTER(name##_WIDTH, name##_READ_ONLY))(name##_ADDR))
// A register nds/io.h lacks, declared as its rows are: NDS_REGISTER(BLDCNT, 0x04000050, 16, RW);
// at file scope, then REG(BLDCNT).
#define NDS_REGISTER(name, address, width, access)                                                 \
    NDS_REGISTER_CONSTANTS(name, address, width, access)
#else
#include "nds/backend.h"

template <int bits>
struct RegisterWord;
template <>
struct RegisterWord<8> {
    typedef u8 type;
};
template <>
struct RegisterWord<16> {
    typedef u16 type;
};
template <>
struct RegisterWord<32> {
    typedef u32 type;
};

// A register's type from its row: Register<T>, or ReadOnlyRegister<T> for RO.
template <int bits, bool readOnly>
struct RegisterOfRow {
    typedef Register<typename RegisterWord<bits>::type> type;
};
template <int bits>
struct RegisterOfRow<bits, true> {
    typedef ReadOnlyRegister<typename RegisterWord<bits>::type> type;
};

// The typed register of a row; nds/io.h has made its constants.
#define NDS_TYPED_REGISTER(name, address, width, access)                                           \
    inline constexpr RegisterOfRow<width, NDS_READ_ONLY_##access>::type name {                     \
        address                                                                                    \
    }
#define NDS_TYPED_REGISTER_ROW(name, address, width, access)                                       \
    NDS_TYPED_REGISTER(name, address, width, access);
NDS_IO_REGISTERS(NDS_TYPED_REGISTER_ROW)
#undef NDS_TYPED_REGISTER_ROW
// A register nds/io.h lacks, declared as its rows are: NDS_REGISTER(BLDCNT, 0x04000050, 16, RW);
// at namespace scope, then readReg(BLDCNT) and writeReg(BLDCNT, v), and BLDCNT_ADDR and the
// others as in C.
#define NDS_REGISTER(name, address, width, access)                                                 \
    NDS_REGISTER_CONSTANTS(name, address, width, access);                                          \
    NDS_TYPED_REGISTER(name, address, width, access)

inline constexpr Register<RegisterWord<DMA_CONTROL_WIDTH>::type> dmaSource(int channel) {
    return {DMA_BASE_ADDR + DMA_SOURCE_OFFSET + DMA_STRIDE * static_cast<uint32>(channel)};
}

inline constexpr Register<RegisterWord<DMA_CONTROL_WIDTH>::type> dmaDestination(int channel) {
    return {DMA_BASE_ADDR + DMA_DESTINATION_OFFSET + DMA_STRIDE * static_cast<uint32>(channel)};
}

inline constexpr Register<RegisterWord<DMA_CONTROL_WIDTH>::type> dmaControl(int channel) {
    return {DMA_BASE_ADDR + DMA_CONTROL_OFFSET + DMA_STRIDE * static_cast<uint32>(channel)};
}

inline constexpr Register<RegisterWord<DMA_FILL_WIDTH>::type> dmaFill(int channel) {
    return {DMA_FILL_BASE_ADDR + 4 * static_cast<uint32>(channel)};
}

inline constexpr Register<RegisterWord<TIMER_WIDTH>::type> timerCounter(int timer) {
    return {TIMER_BASE_ADDR + TIMER_STRIDE * static_cast<uint32>(timer)};
}
inline constexpr Register<RegisterWord<TIMER_WIDTH>::type> timerControl(int timer) {
    return {TIMER_BASE_ADDR + TIMER_CONTROL_OFFSET + TIMER_STRIDE * static_cast<uint32>(timer)};
}
#endif
