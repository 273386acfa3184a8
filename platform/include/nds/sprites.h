#pragma once
// Sprites of both engines: 128 each, drawn from tiles in the engine's sprite VRAM (SPRITE_GFX,
// SPRITE_GFX_SUB: banks mapped _MAIN_SPRITE or _SUB_SPRITE) with the sprite palettes
// (SPRITE_PALETTE, SPRITE_PALETTE_SUB), colour 0 transparent. The program sets them in a copy in
// main RAM, at any time; oamUpdate() puts the copy on the screen, in the vertical blank. For C and
// C++.
//
// A sprite's tiles lie one after another, row by row of tiles: a 32x16 sprite is tiles n to n + 7,
// the top row first. Tile numbers count 32 bytes (a 16-colour tile; a 256-colour one is two).
#include "nds/c_checks.h"
#include "nds/registers.h"

typedef enum { OAM_MAIN = 0, OAM_SUB = 1 } OamEngine;
// Every size by its shape (square, wide, tall) and size code: (shape << 2 | size).
typedef enum {
    SPRITE_SIZE_8x8 = 0,
    SPRITE_SIZE_16x16 = 1,
    SPRITE_SIZE_32x32 = 2,
    SPRITE_SIZE_64x64 = 3,
    SPRITE_SIZE_16x8 = 4,
    SPRITE_SIZE_32x8 = 5,
    SPRITE_SIZE_32x16 = 6,
    SPRITE_SIZE_64x32 = 7,
    SPRITE_SIZE_8x16 = 8,
    SPRITE_SIZE_8x32 = 9,
    SPRITE_SIZE_16x32 = 10,
    SPRITE_SIZE_32x64 = 11,
} SpriteSize;
typedef enum { SPRITE_16_COLOURS = 0, SPRITE_256_COLOURS = 1 } SpriteColours;

// Sprites on for the engine, tiles one after another, every one of its 128 hidden: a program
// shows only what it sets. On the screen at the next oamUpdate().
NDS_C_LINKAGE void oamInit(OamEngine engine);
// Sprite id (0-127) at (x, y), its top left corner: any x and y, the sprite wrapping at 512
// across and 256 down, so that one at x -8 shows its right half at the left edge. priority 0
// (in front) to 3 against the backgrounds (a sprite is in front of a background of its priority;
// between sprites, the lower id is in front); palette 0-15 of the engine's 16 (16 colours).
NDS_C_LINKAGE void oamSet(OamEngine engine, int id, int x, int y, int priority, int palette,
                          SpriteSize size, SpriteColours colours, int tile, int hflip, int vflip);
NDS_C_LINKAGE void oamHide(OamEngine engine, int id);
// The copy onto the screen, by DMA: call it once the vertical blank begins (after
// swiWaitForVBlank), where the engine reads no sprite.
NDS_C_LINKAGE void oamUpdate(OamEngine engine);
#ifndef __cplusplus
#define oamSet(engine, id, x, y, priority, palette, size, colours, tile, hflip, vflip)             \
    (NDS_IN_RANGE(id, 0, 127, nds_sprite_out_of_range),                                            \
     oamSet(engine, id, x, y, priority, palette, size, colours, tile, hflip, vflip))
#endif
