#pragma once
// The registers of nds/io.h as typed C++ values: each is its address with its width in the type,
// so that readReg and writeReg make accesses of exactly that width and mixing widths fails to
// compile.
#include "nds/backend.h"
#include "nds/io.h"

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

#define NDS_REGISTER(name, bits)                                                                   \
    inline constexpr Register<RegisterWord<bits>::type> name {                                     \
        name##_ADDR                                                                                \
    }

NDS_REGISTER(DISPCNT, DISPCNT_BITS);
NDS_REGISTER(DISPSTAT, DISPSTAT_BITS);
NDS_REGISTER(VCOUNT, VCOUNT_BITS);
NDS_REGISTER(DISPCNT_SUB, DISPCNT_SUB_BITS);
NDS_REGISTER(MASTER_BRIGHT, MASTER_BRIGHT_BITS);
NDS_REGISTER(MASTER_BRIGHT_SUB, MASTER_BRIGHT_BITS);
NDS_REGISTER(POWCNT1, POWCNT1_BITS);
NDS_REGISTER(VRAMCNT_A, VRAMCNT_BITS);
NDS_REGISTER(VRAMCNT_B, VRAMCNT_BITS);
NDS_REGISTER(VRAMCNT_C, VRAMCNT_BITS);
NDS_REGISTER(VRAMCNT_D, VRAMCNT_BITS);
NDS_REGISTER(VRAMCNT_E, VRAMCNT_BITS);
NDS_REGISTER(VRAMCNT_F, VRAMCNT_BITS);
NDS_REGISTER(VRAMCNT_G, VRAMCNT_BITS);
NDS_REGISTER(VRAMCNT_H, VRAMCNT_BITS);
NDS_REGISTER(VRAMCNT_I, VRAMCNT_BITS);
NDS_REGISTER(KEYINPUT, KEYINPUT_BITS);
NDS_REGISTER(IME, IME_BITS);
NDS_REGISTER(IE, IE_BITS);
NDS_REGISTER(IF, IF_BITS);
NDS_REGISTER(IPCSYNC, IPCSYNC_BITS);
NDS_REGISTER(EXTKEYIN, EXTKEYIN_BITS);
NDS_REGISTER(SPICNT, SPICNT_BITS);
NDS_REGISTER(SPIDATA, SPIDATA_BITS);
NDS_REGISTER(DIVCNT, DIVCNT_BITS);
NDS_REGISTER(DIV_NUMER_L, DIV_HALF_BITS);
NDS_REGISTER(DIV_NUMER_H, DIV_HALF_BITS);
NDS_REGISTER(DIV_DENOM_L, DIV_HALF_BITS);
NDS_REGISTER(DIV_DENOM_H, DIV_HALF_BITS);
NDS_REGISTER(DIV_RESULT_L, DIV_HALF_BITS);
NDS_REGISTER(DIV_RESULT_H, DIV_HALF_BITS);
NDS_REGISTER(DIVREM_RESULT_L, DIV_HALF_BITS);
NDS_REGISTER(DIVREM_RESULT_H, DIV_HALF_BITS);
NDS_REGISTER(BIOS_IRQ_FLAGS, BIOS_IRQ_FLAGS_BITS);
NDS_REGISTER(BIOS_IRQ_HANDLER, BIOS_IRQ_HANDLER_BITS);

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

inline constexpr Register<RegisterWord<TIMER_BITS>::type> timerCounter(int timer) {
    return {TIMER_BASE_ADDR + TIMER_STRIDE * static_cast<uint32>(timer)};
}
inline constexpr Register<RegisterWord<TIMER_BITS>::type> timerControl(int timer) {
    return {TIMER_BASE_ADDR + TIMER_CONTROL_OFFSET + TIMER_STRIDE * static_cast<uint32>(timer)};
}
