#pragma once
// The displays: power, the main engine's mode, bank A, and colours. For C and C++.
#include "nds/c_checks.h"
#include "nds/registers.h"

#define POWER_LCD POWCNT1_LCD
#define POWER_2D_A POWCNT1_2D_A
#define POWER_2D_B POWCNT1_2D_B
// POWCNT1_SWAP with bit 16, which lies beyond the 16-bit register: only bit 15 reaches it.
#define POWER_SWAP_LCDS 0x18000

#define MODE_0_2D (1 << DISPCNT_MODE_SHIFT)
#define MODE_FB0 (DISPCNT_MODE_FRAMEBUFFER << DISPCNT_MODE_SHIFT) // bank A straight from VRAM
// Banks B, C and D the same way: two banks are a double buffer, one shown while the other is drawn.
#define MODE_FB1 (MODE_FB0 | 1 << DISPCNT_VRAM_BANK_SHIFT)
#define MODE_FB2 (MODE_FB0 | 2 << DISPCNT_VRAM_BANK_SHIFT)
#define MODE_FB3 (MODE_FB0 | 3 << DISPCNT_VRAM_BANK_SHIFT)

// A 15-bit pixel with every channel full: what an engine shows in mode 0, and the demo's colour.
NDS_CONSTANT u16 kWhite = RGB15_MASK;

// A 15-bit pixel from its red, green and blue levels, each 0-31.
#ifdef __cplusplus
#define RGB15(r, g, b) ((u16)((r) | (g) << 5 | (b) << 10))
#else
#define RGB15(r, g, b)                                                                             \
    ((u16)(NDS_IN_RANGE(r, 0, 31, nds_rgb15_level_out_of_range) |                                  \
           NDS_IN_RANGE(g, 0, 31, nds_rgb15_level_out_of_range) |                                  \
           NDS_IN_RANGE(b, 0, 31, nds_rgb15_level_out_of_range) | (r) | (g) << 5 | (b) << 10))
#endif

#ifdef __cplusplus
#define VRAM_A (memoryAt<u16>(VRAM_A_ADDR))
#define VRAM_B (memoryAt<u16>(VRAM_B_ADDR))
#define VRAM_C (memoryAt<u16>(VRAM_C_ADDR))
#define VRAM_D (memoryAt<u16>(VRAM_D_ADDR))
#define VRAM_SUB (memoryAt<u16>(VRAM_SUB_BG_ADDR))
#else
#define VRAM_A ((u16*)VRAM_A_ADDR)
#define VRAM_B ((u16*)VRAM_B_ADDR)
#define VRAM_C ((u16*)VRAM_C_ADDR)
#define VRAM_D ((u16*)VRAM_D_ADDR)
#define VRAM_SUB ((u16*)VRAM_SUB_BG_ADDR)
#endif

typedef enum {
    VRAM_A_LCD = 0,
    VRAM_A_MAIN_BG = 1,
    VRAM_A_MAIN_SPRITE = 2,
    VRAM_A_TEXTURE = 3,
} VRAM_A_TYPE;

// The other screen's picture: the sub engine showing bank C as a bitmap of SCREEN_WIDTH by
// SCREEN_HEIGHT pixels at VRAM_SUB, row by row. Unlike bank A's, its pixels show only with bit 15
// set (SUB_OPAQUE | RGB15(...)); one without shows black. Bank C is the sub engine's from then on.
NDS_C_LINKAGE void videoSetSubBitmap(void);
#define SUB_OPAQUE 0x8000

// Banks B, C and D in the CPU's own mapping, as bank A's VRAM_A_LCD.
typedef enum { VRAM_B_LCD = 0 } VRAM_B_TYPE;
typedef enum { VRAM_C_LCD = 0 } VRAM_C_TYPE;
typedef enum { VRAM_D_LCD = 0 } VRAM_D_TYPE;

// Maps bank A (VRAMCNT_A): VRAM_A_LCD to write it at VRAM_A and show it in mode MODE_FB0.
NDS_C_LINKAGE void vramSetBankA(VRAM_A_TYPE a);
// Maps bank B, C or D: its _LCD to write it at VRAM_B, VRAM_C or VRAM_D and show it in mode
// MODE_FB1, MODE_FB2 or MODE_FB3.
NDS_C_LINKAGE void vramSetBankB(VRAM_B_TYPE b);
NDS_C_LINKAGE void vramSetBankC(VRAM_C_TYPE c);
NDS_C_LINKAGE void vramSetBankD(VRAM_D_TYPE d);
#ifndef __cplusplus
#define vramSetBankA(a) (NDS_IN_RANGE(a, 0, 3, nds_vram_bank_a_type_unknown), vramSetBankA(a))
#define vramSetBankB(b) (NDS_IN_RANGE(b, 0, 0, nds_vram_bank_lcd_only), vramSetBankB(b))
#define vramSetBankC(c) (NDS_IN_RANGE(c, 0, 0, nds_vram_bank_lcd_only), vramSetBankC(c))
#define vramSetBankD(d) (NDS_IN_RANGE(d, 0, 0, nds_vram_bank_lcd_only), vramSetBankD(d))
#endif

#ifdef __cplusplus
// Moves the main engine's picture to the other screen. An inversion, never a fixed value.
inline void lcdSwap() {
    writeReg(POWCNT1, static_cast<u16>(readReg(POWCNT1) ^ POWER_SWAP_LCDS));
}

inline void videoSetMode(u32 mode) {
    writeReg(DISPCNT, mode);
}
#else
static inline void lcdSwap(void) {
    REG(POWCNT1) = (u16)(REG(POWCNT1) ^ POWER_SWAP_LCDS);
}

static inline void videoSetMode(u32 mode) {
    REG(DISPCNT) = mode;
}
#endif
