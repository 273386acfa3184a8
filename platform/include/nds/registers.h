#pragma once
// The registers of nds/io.h as typed C++ values: each is its address with its width in the type,
// so that readReg and writeReg make accesses of exactly that width and mixing widths fails to
// compile. In C, REG(NAME) is the register itself, of exactly NAME_BITS, on the console.
#include "nds/io.h"
#include "nds/types.h"

#ifndef __cplusplus
#if !defined(__arm__)
#error "C programs are built for the console only: the simulated console's back end is C++"
#endif
// One volatile access of the register's width at each use: REG(DISPCNT) = MODE_FB0, or
// u16 keys = REG(KEYINPUT). A name without NAME_BITS and NAME_ADDR (in nds/io.h, or defined by
// the program before the use) fails on a type named for what is missing:
// "unknown type name 'no_register_width_BG0CNT_BITS_defined'".
typedef u8 no_register_width_8_defined;
typedef u16 no_register_width_16_defined;
typedef u32 no_register_width_32_defined;
#define NDS_REG_OF_WIDTH(bits, address) (*(volatile no_register_width_##bits##_defined*)(address))
#define NDS_REG_AT(bits, address) NDS_REG_OF_WIDTH(bits, address)
#define REG(name) NDS_REG_AT(name##_BITS, name##_ADDR)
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

#define NDS_REGISTER(name)                                                                         \
    inline constexpr Register<RegisterWord<name##_BITS>::type> name {                              \
        name##_ADDR                                                                                \
    }

NDS_REGISTER(DISPCNT);
NDS_REGISTER(DISPSTAT);
NDS_REGISTER(VCOUNT);
NDS_REGISTER(DISPCNT_SUB);
NDS_REGISTER(BG0CNT);
NDS_REGISTER(BG0HOFS);
NDS_REGISTER(BG3CNT_SUB);
NDS_REGISTER(BG3PA_SUB);
NDS_REGISTER(BG3PB_SUB);
NDS_REGISTER(BG3PC_SUB);
NDS_REGISTER(BG3PD_SUB);
NDS_REGISTER(BG3X_SUB);
NDS_REGISTER(BG3Y_SUB);
NDS_REGISTER(MASTER_BRIGHT);
NDS_REGISTER(MASTER_BRIGHT_SUB);
NDS_REGISTER(POWCNT1);
NDS_REGISTER(VRAMCNT_A);
NDS_REGISTER(VRAMCNT_B);
NDS_REGISTER(VRAMCNT_C);
NDS_REGISTER(VRAMCNT_D);
NDS_REGISTER(VRAMCNT_E);
NDS_REGISTER(VRAMCNT_F);
NDS_REGISTER(VRAMCNT_G);
NDS_REGISTER(VRAMCNT_H);
NDS_REGISTER(VRAMCNT_I);
NDS_REGISTER(KEYINPUT);
NDS_REGISTER(IME);
NDS_REGISTER(IE);
NDS_REGISTER(IF);
NDS_REGISTER(IPCSYNC);
NDS_REGISTER(IPCFIFOCNT);
NDS_REGISTER(IPCFIFOSEND);
NDS_REGISTER(IPCFIFORECV);
NDS_REGISTER(EXTKEYIN);
NDS_REGISTER(SPICNT);
NDS_REGISTER(SPIDATA);
NDS_REGISTER(DIVCNT);
NDS_REGISTER(DIV_NUMER_L);
NDS_REGISTER(DIV_NUMER_H);
NDS_REGISTER(DIV_DENOM_L);
NDS_REGISTER(DIV_DENOM_H);
NDS_REGISTER(DIV_RESULT_L);
NDS_REGISTER(DIV_RESULT_H);
NDS_REGISTER(DIVREM_RESULT_L);
NDS_REGISTER(DIVREM_RESULT_H);
NDS_REGISTER(BIOS_IRQ_FLAGS);
NDS_REGISTER(BIOS_IRQ_HANDLER);

#undef NDS_REGISTER

inline constexpr Register<RegisterWord<DMA_CONTROL_BITS>::type> dmaSource(int channel) {
    return {DMA_BASE_ADDR + DMA_SOURCE_OFFSET + DMA_STRIDE * static_cast<uint32>(channel)};
}

inline constexpr Register<RegisterWord<DMA_CONTROL_BITS>::type> dmaDestination(int channel) {
    return {DMA_BASE_ADDR + DMA_DESTINATION_OFFSET + DMA_STRIDE * static_cast<uint32>(channel)};
}

inline constexpr Register<RegisterWord<DMA_CONTROL_BITS>::type> dmaControl(int channel) {
    return {DMA_BASE_ADDR + DMA_CONTROL_OFFSET + DMA_STRIDE * static_cast<uint32>(channel)};
}

inline constexpr Register<RegisterWord<DMA_FILL_BITS>::type> dmaFill(int channel) {
    return {DMA_FILL_BASE_ADDR + 4 * static_cast<uint32>(channel)};
}

inline constexpr Register<RegisterWord<TIMER_BITS>::type> timerCounter(int timer) {
    return {TIMER_BASE_ADDR + TIMER_STRIDE * static_cast<uint32>(timer)};
}
inline constexpr Register<RegisterWord<TIMER_BITS>::type> timerControl(int timer) {
    return {TIMER_BASE_ADDR + TIMER_CONTROL_OFFSET + TIMER_STRIDE * static_cast<uint32>(timer)};
}
#endif
