#pragma once
// Every ARM9 register the platform layer touches, named as the hardware documentation names them,
// once, with its address and width. Nothing else in the tree spells an I/O address.
#include "nds/bus.h"

// Display
inline constexpr Register<u32> DISPCNT{0x04000000};  // main engine
inline constexpr Register<u16> DISPSTAT{0x04000004}; // bit 0 in vblank, bit 3 vblank IRQ enable
inline constexpr Register<u16> VCOUNT{0x04000006};   // current line, 0-262
inline constexpr Register<u32> DISPCNT_SUB{0x04001000};
inline constexpr Register<u16> POWCNT1{0x04000304};

// VRAM bank controls A-G at 0x04000240.., then WRAMCNT at 0x04000247, then H and I.
inline constexpr Register<u8> VRAMCNT_A{0x04000240};
inline constexpr Register<u8> VRAMCNT_B{0x04000241};
inline constexpr Register<u8> VRAMCNT_C{0x04000242};
inline constexpr Register<u8> VRAMCNT_D{0x04000243};
inline constexpr Register<u8> VRAMCNT_E{0x04000244};
inline constexpr Register<u8> VRAMCNT_F{0x04000245};
inline constexpr Register<u8> VRAMCNT_G{0x04000246};
inline constexpr Register<u8> VRAMCNT_H{0x04000248};
inline constexpr Register<u8> VRAMCNT_I{0x04000249};

// Keys: a bit reads 0 while its button is down.
inline constexpr Register<u16> KEYINPUT{0x04000130};

// Interrupts
inline constexpr Register<u16> IME{0x04000208};
inline constexpr Register<u32> IE{0x04000210};
inline constexpr Register<u32> IF{0x04000214}; // write 1 to acknowledge

// Link to the ARM7: bits 0-3 read the other side's bits 8-11; bits 8-11 are ours.
inline constexpr Register<u16> IPCSYNC{0x04000180};

// Divider. The 64-bit registers are used as two 32-bit halves.
inline constexpr Register<u16> DIVCNT{0x04000280};
inline constexpr Register<u32> DIV_NUMER_L{0x04000290};
inline constexpr Register<u32> DIV_NUMER_H{0x04000294};
inline constexpr Register<u32> DIV_DENOM_L{0x04000298};
inline constexpr Register<u32> DIV_DENOM_H{0x0400029C};
inline constexpr Register<u32> DIV_RESULT_L{0x040002A0};
inline constexpr Register<u32> DIV_RESULT_H{0x040002A4};
inline constexpr Register<u32> DIVREM_RESULT_L{0x040002A8};
inline constexpr Register<u32> DIVREM_RESULT_H{0x040002AC};

// DMA channel n: source, destination, then control at +8 (32 bits, bit 31 enable).
inline constexpr Register<u32> dmaControl(int channel) {
    return Register<u32>{0x040000B8u + 12u * static_cast<uint32>(channel)};
}

// Timer n: counter at +0, control at +2 (bits 0-1 prescaler, bit 2 count-up, bit 7 start).
inline constexpr Register<u16> timerCounter(int timer) {
    return Register<u16>{0x04000100u + 4u * static_cast<uint32>(timer)};
}
inline constexpr Register<u16> timerControl(int timer) {
    return Register<u16>{0x04000102u + 4u * static_cast<uint32>(timer)};
}

// Words the BIOS keeps at the top of DTCM: the interrupt flags its VBlankIntrWait reads, and the
// handler its IRQ vector calls.
inline constexpr uint32 DTCM_BASE = 0x0B000000;
inline constexpr Register<u32> BIOS_IRQ_FLAGS{DTCM_BASE + 0x3FF8};
inline constexpr Register<u32> BIOS_IRQ_HANDLER{DTCM_BASE + 0x3FFC};

// Bit values
inline constexpr u16 DISP_IN_VBLANK = 1 << 0;
inline constexpr u16 DISP_VBLANK_IRQ = 1 << 3;
inline constexpr u32 IRQ_VBLANK = 1 << 0;
inline constexpr u16 DIV_MODE_32_32 = 0;
inline constexpr u16 DIV_MODE_64_32 = 1;
inline constexpr u16 DIV_MODE_64_64 = 2;
inline constexpr u16 DIV_BY_ZERO = 1 << 14;
inline constexpr u16 DIV_BUSY = 1 << 15;
inline constexpr u8 VRAM_ENABLE = 1 << 7;
inline constexpr u32 VRAM_A_ADDRESS = 0x06800000; // bank A in its LCDC mapping
inline constexpr u32 VRAM_A_BYTES = 128 * 1024;
