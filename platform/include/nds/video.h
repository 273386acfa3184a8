#pragma once
#include "nds/registers.h"

#define POWER_LCD (1 << 0)
#define POWER_2D_A (1 << 1)
#define POWER_2D_B (1 << 9)
// Bit 16 lies beyond the 16-bit POWCNT1; only bit 15 reaches the register.
#define POWER_SWAP_LCDS 0x18000

#define MODE_0_2D 0x10000
#define MODE_FB0 0x20000 // show bank A straight from VRAM

#define VRAM_A (memoryAt<u16>(VRAM_A_ADDRESS))

typedef enum {
    VRAM_A_LCD = 0,
    VRAM_A_MAIN_BG = 1,
    VRAM_A_MAIN_SPRITE = 2,
    VRAM_A_TEXTURE = 3,
} VRAM_A_TYPE;

// Moves the main engine's picture to the other screen. An inversion, never a fixed value.
inline void lcdSwap() {
    writeReg(POWCNT1, static_cast<u16>(readReg(POWCNT1) ^ POWER_SWAP_LCDS));
}

inline void videoSetMode(u32 mode) {
    writeReg(DISPCNT, mode);
}

void vramSetBankA(VRAM_A_TYPE a);
