#pragma once
// The displays: power, the engines' modes, the VRAM banks, palettes, brightness and colours. For
// C and C++.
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

// The 16-bit memory at a console address: through the back end in C++ (the simulated console's
// own memory on the host), the address itself in C.
#ifdef __cplusplus
#define NDS_MEMORY16(address) (memoryAt<u16>(address))
#else
#define NDS_MEMORY16(address) ((u16*)(address))
#endif
#define VRAM_A NDS_MEMORY16(VRAM_A_ADDR)
#define VRAM_B NDS_MEMORY16(VRAM_B_ADDR)
#define VRAM_C NDS_MEMORY16(VRAM_C_ADDR)
#define VRAM_D NDS_MEMORY16(VRAM_D_ADDR)
#define VRAM_SUB NDS_MEMORY16(VRAM_SUB_BG_ADDR)

// What each bank is mapped as (VRAMCNT's mapping | offset << 3): _LCD for the CPU alone (at
// VRAM_A to VRAM_D, and VRAM_E_ADDR to VRAM_I_ADDR; MODE_FB0 to MODE_FB3 show A to D), _MAIN_BG or
// _SUB_BG for an engine's backgrounds, _MAIN_SPRITE or _SUB_SPRITE for its sprites. A use names
// where the engine sees the bank: at the start of what it sees (BG_GFX, BG_GFX_SUB, SPRITE_GFX,
// SPRITE_GFX_SUB), or at the address the name ends with, further on, for a second bank
// after a first. A to D map as main backgrounds, A and B as main sprites, C as the sub
// backgrounds and D as the sub sprites (128 KB each); E (64 KB), F and G (16 KB) as main
// backgrounds or sprites; H (32 KB) as the sub backgrounds and I (16 KB) as the sub sprites. Two
// banks mapped at one place overlap. A bank cannot take another bank's use: in C++ each bank has
// its type, and in C a constant that is none of the bank's fails to compile.
#define NDS_MAIN_BG_USES(bank)                                                                     \
    VRAM_##bank##_MAIN_BG = 1, VRAM_##bank##_MAIN_BG_0x06020000 = 1 | 1 << 3,                      \
    VRAM_##bank##_MAIN_BG_0x06040000 = 1 | 2 << 3, VRAM_##bank##_MAIN_BG_0x06060000 = 1 | 3 << 3
typedef enum {
    VRAM_A_LCD = 0,
    NDS_MAIN_BG_USES(A),
    VRAM_A_MAIN_SPRITE = 2,
    VRAM_A_MAIN_SPRITE_0x06420000 = 2 | 1 << 3,
    VRAM_A_TEXTURE = 3,
} VRAM_A_TYPE;
typedef enum {
    VRAM_B_LCD = 0,
    NDS_MAIN_BG_USES(B),
    VRAM_B_MAIN_SPRITE = 2,
    VRAM_B_MAIN_SPRITE_0x06420000 = 2 | 1 << 3,
} VRAM_B_TYPE;
typedef enum { VRAM_C_LCD = 0, NDS_MAIN_BG_USES(C), VRAM_C_SUB_BG = 4 } VRAM_C_TYPE;
typedef enum { VRAM_D_LCD = 0, NDS_MAIN_BG_USES(D), VRAM_D_SUB_SPRITE = 4 } VRAM_D_TYPE;
#undef NDS_MAIN_BG_USES
typedef enum { VRAM_E_LCD = 0, VRAM_E_MAIN_BG = 1, VRAM_E_MAIN_SPRITE = 2 } VRAM_E_TYPE;
// F and G (16 KB each): at the start of what the engine sees, or 16 KB on (_0x06004000,
// _0x06404000), 32 KB on or 48 KB on, where a bank before them ends.
#define NDS_SMALL_BANK_USES(bank)                                                                  \
    VRAM_##bank##_LCD = 0, VRAM_##bank##_MAIN_BG = 1,                                              \
    VRAM_##bank##_MAIN_BG_0x06004000 = 1 | 1 << 3, VRAM_##bank##_MAIN_BG_0x06010000 = 1 | 2 << 3,  \
    VRAM_##bank##_MAIN_BG_0x06014000 = 1 | 3 << 3, VRAM_##bank##_MAIN_SPRITE = 2,                  \
    VRAM_##bank##_MAIN_SPRITE_0x06404000 = 2 | 1 << 3,                                             \
    VRAM_##bank##_MAIN_SPRITE_0x06410000 = 2 | 2 << 3,                                             \
    VRAM_##bank##_MAIN_SPRITE_0x06414000 = 2 | 3 << 3
typedef enum { NDS_SMALL_BANK_USES(F) } VRAM_F_TYPE;
typedef enum { NDS_SMALL_BANK_USES(G) } VRAM_G_TYPE;
#undef NDS_SMALL_BANK_USES
typedef enum { VRAM_H_LCD = 0, VRAM_H_SUB_BG = 1 } VRAM_H_TYPE;
typedef enum { VRAM_I_LCD = 0, VRAM_I_SUB_SPRITE = 2 } VRAM_I_TYPE;

// The other screen's picture: the sub engine showing bank C as a bitmap of SCREEN_WIDTH by
// SCREEN_HEIGHT pixels at VRAM_SUB, row by row. Unlike bank A's, its pixels show only with bit 15
// set (SUB_OPAQUE | RGB15(...)); one without shows black. Bank C is the sub engine's from then on.
NDS_C_LINKAGE void videoSetSubBitmap(void);
#define SUB_OPAQUE 0x8000

// Map each bank (VRAMCNT_A to VRAMCNT_I), its contents left as they were.
NDS_C_LINKAGE void vramSetBankA(VRAM_A_TYPE a);
NDS_C_LINKAGE void vramSetBankB(VRAM_B_TYPE b);
NDS_C_LINKAGE void vramSetBankC(VRAM_C_TYPE c);
NDS_C_LINKAGE void vramSetBankD(VRAM_D_TYPE d);
NDS_C_LINKAGE void vramSetBankE(VRAM_E_TYPE e);
NDS_C_LINKAGE void vramSetBankF(VRAM_F_TYPE f);
NDS_C_LINKAGE void vramSetBankG(VRAM_G_TYPE g);
NDS_C_LINKAGE void vramSetBankH(VRAM_H_TYPE h);
NDS_C_LINKAGE void vramSetBankI(VRAM_I_TYPE i);
#ifndef __cplusplus
// A main-background use of A to D: mapping 1 at offsets 0-3.
#define NDS_MAIN_BG_USE(x) ((x) == 1 || (x) == 9 || (x) == 17 || (x) == 25)
#define vramSetBankA(a)                                                                            \
    (NDS_REFUSE_UNLESS(a, (a) == 0 || NDS_MAIN_BG_USE(a) || (a) == 2 || (a) == 10 || (a) == 3,     \
                       nds_vram_bank_a_type_unknown),                                              \
     vramSetBankA(a))
#define vramSetBankB(b)                                                                            \
    (NDS_REFUSE_UNLESS(b, (b) == 0 || NDS_MAIN_BG_USE(b) || (b) == 2 || (b) == 10,                 \
                       nds_vram_bank_b_type_unknown),                                              \
     vramSetBankB(b))
#define vramSetBankC(c)                                                                            \
    (NDS_REFUSE_UNLESS(c, (c) == 0 || NDS_MAIN_BG_USE(c) || (c) == 4,                              \
                       nds_vram_bank_c_type_unknown),                                              \
     vramSetBankC(c))
#define vramSetBankD(d)                                                                            \
    (NDS_REFUSE_UNLESS(d, (d) == 0 || NDS_MAIN_BG_USE(d) || (d) == 4,                              \
                       nds_vram_bank_d_type_unknown),                                              \
     vramSetBankD(d))
#define vramSetBankE(e)                                                                            \
    (NDS_REFUSE_UNLESS(e, (e) >= 0 && (e) <= 2, nds_vram_bank_e_type_unknown), vramSetBankE(e))
// F and G: mapping 0, or 1 or 2 at offsets 0-3.
#define NDS_SMALL_BANK_USE(x) ((x) == 0 || ((((x)&7) == 1 || ((x)&7) == 2) && (x) >= 0 && (x) < 32))
#define vramSetBankF(f)                                                                            \
    (NDS_REFUSE_UNLESS(f, NDS_SMALL_BANK_USE(f), nds_vram_bank_f_type_unknown), vramSetBankF(f))
#define vramSetBankG(g)                                                                            \
    (NDS_REFUSE_UNLESS(g, NDS_SMALL_BANK_USE(g), nds_vram_bank_g_type_unknown), vramSetBankG(g))
#define vramSetBankH(h)                                                                            \
    (NDS_REFUSE_UNLESS(h, (h) == 0 || (h) == 1, nds_vram_bank_h_type_unknown), vramSetBankH(h))
#define vramSetBankI(i)                                                                            \
    (NDS_REFUSE_UNLESS(i, (i) == 0 || (i) == 2, nds_vram_bank_i_type_unknown), vramSetBankI(i))
#endif

// Where the engines' backgrounds and sprites find their tiles and maps, and the palettes: 16-bit
// colours, entry 0 of a background palette the backdrop (shown where every layer is
// transparent), entry 0 of any 16 a transparent pixel.
#define BG_GFX NDS_MEMORY16(BG_VRAM_ADDR)
#define BG_GFX_SUB NDS_MEMORY16(BG_VRAM_SUB_ADDR)
#define SPRITE_GFX NDS_MEMORY16(SPRITE_VRAM_ADDR)
#define SPRITE_GFX_SUB NDS_MEMORY16(SPRITE_VRAM_SUB_ADDR)
#define BG_PALETTE NDS_MEMORY16(BG_PALETTE_ADDR)
#define BG_PALETTE_SUB NDS_MEMORY16(BG_PALETTE_SUB_ADDR)
#define SPRITE_PALETTE NDS_MEMORY16(SPRITE_PALETTE_ADDR)
#define SPRITE_PALETTE_SUB NDS_MEMORY16(SPRITE_PALETTE_SUB_ADDR)

// A fade of a screen's whole picture: level -16 (black) to 16 (white), 0 as it is. The screens
// are the main engine's (1), the sub engine's (2) or both (3); called once a frame, it fades.
NDS_C_LINKAGE void setBrightness(int screens, int level);
#ifndef __cplusplus
#define setBrightness(screens, level)                                                              \
    (NDS_IN_RANGE(screens, 1, 3, nds_brightness_screens_unknown),                                  \
     NDS_IN_RANGE(level, -16, 16, nds_brightness_level_out_of_range),                              \
     setBrightness(screens, level))
#endif

#ifdef __cplusplus
// Moves the main engine's picture to the other screen. An inversion, never a fixed value.
inline void lcdSwap() {
    writeReg(POWCNT1, static_cast<u16>(readReg(POWCNT1) ^ POWER_SWAP_LCDS));
}

inline void videoSetMode(u32 mode) {
    writeReg(DISPCNT, mode);
}

// The sub engine's mode: MODE_0_2D for its backgrounds and sprites.
inline void videoSetModeSub(u32 mode) {
    writeReg(DISPCNT_SUB, mode);
}
#else
static inline void lcdSwap(void) {
    REG(POWCNT1) = (u16)(REG(POWCNT1) ^ POWER_SWAP_LCDS);
}

static inline void videoSetMode(u32 mode) {
    REG(DISPCNT) = mode;
}

static inline void videoSetModeSub(u32 mode) {
    REG(DISPCNT_SUB) = mode;
}
#endif
