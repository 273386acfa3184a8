#pragma once
// Text backgrounds of both engines: maps of 8x8 tiles that scroll. An engine in MODE_0_2D
// (videoSetMode, videoSetModeSub) shows up to four, BG0 to BG3, over its backdrop (BG_PALETTE[0],
// BG_PALETTE_SUB[0]); each has its map and its tiles in its engine's background VRAM (BG_GFX,
// BG_GFX_SUB: banks mapped _MAIN_BG or _SUB_BG), its priority and its scroll. For C and C++.
//
// A map is 16-bit entries (MAP_ENTRY), 32 by 32 to each 2 KB block: a map 512 wide is two blocks
// side by side, left then right, and one 512 high two more below. A tile is 8x8 pixels row by
// row: 32 bytes of 16 colours (4 bits a pixel, the left one in the low half of a byte) or 64
// bytes of 256 (a byte a pixel). Colour 0 is transparent.
#include "nds/c_checks.h"
#include "nds/registers.h"

typedef enum { BG_16_COLOURS = 0, BG_256_COLOURS = 1 } BgColours;
typedef enum {
    BG_MAP_256x256 = 0,
    BG_MAP_512x256 = 1,
    BG_MAP_256x512 = 2,
    BG_MAP_512x512 = 3
} BgMapSize;

// A map entry: tile 0-1023, flipped left to right (hflip) or top to bottom (vflip), with palette
// 0-15 of the engine's 16 (16-colour tiles; 0 for 256-colour ones).
#define MAP_ENTRY(tile, hflip, vflip, palette)                                                     \
    ((u16)((tile) | ((hflip) ? MAP_HFLIP : 0) | ((vflip) ? MAP_VFLIP : 0) |                        \
           (palette) << MAP_PALETTE_SHIFT))

// Shows background layer (0-3) of the main engine (bgInit) or the sub engine (bgInitSub): its
// map at mapBase 2 KB blocks (0-31) and its tiles at tileBase 16 KB (0-15) into its engine's
// background VRAM, in front (priority 0), unscrolled. Returns the background's id for the calls
// below (the layer, or 4 more on the sub engine). The map and the tiles may overlap: keep them
// apart.
NDS_C_LINKAGE int bgInit(int layer, BgColours colours, BgMapSize size, int mapBase, int tileBase);
NDS_C_LINKAGE int bgInitSub(int layer, BgColours colours, BgMapSize size, int mapBase,
                            int tileBase);
// The map's first entry and tile 0's first pixels, where the program writes them.
NDS_C_LINKAGE u16* bgGetMapPtr(int id);
NDS_C_LINKAGE u16* bgGetGfxPtr(int id);
// The screen's top left corner at (x, y) of the map, which wraps at its edges: any x and y.
NDS_C_LINKAGE void bgSetScroll(int id, int x, int y);
// 0 in front of 1 to 3; between layers of one priority, the lower layer is in front.
NDS_C_LINKAGE void bgSetPriority(int id, int priority);
NDS_C_LINKAGE void bgShow(int id);
NDS_C_LINKAGE void bgHide(int id);
#ifndef __cplusplus
#define bgInit(layer, colours, size, mapBase, tileBase)                                            \
    (NDS_IN_RANGE(layer, 0, 3, nds_background_layer_out_of_range),                                 \
     bgInit(layer, colours, size, mapBase, tileBase))
#define bgInitSub(layer, colours, size, mapBase, tileBase)                                         \
    (NDS_IN_RANGE(layer, 0, 3, nds_background_layer_out_of_range),                                 \
     bgInitSub(layer, colours, size, mapBase, tileBase))
#endif
