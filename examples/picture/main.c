// picture: pictures of one's own, turned into tiles when the program is built (vexlo_tiles in
// CMakeLists.txt). land.png, 512 by 256 pixels of 16-colour tiles in palette 15, is the main
// engine's background 0 on the lower screen, scrolled by the d-pad and wrapping at its edges;
// where it is transparent the backdrop shows. clouds.png, 256 by 256 of 256-colour tiles, is
// background 1 in front of it, scrolled half as far. walker.png, two frames of 16x16, is sprite 0
// at the screen's middle, in front of both: each press of A shows the other frame, and it faces
// the way the d-pad last moved across. While B is held the screen fades towards black a step a
// frame, and back once it is let go. The upper screen is the sub engine, left off (white). A
// program of vexlo's kit, in C (docs/kit.md).
#include "clouds.h"
#include "land.h"
#include "walker.h"
#include <nds.h>

int main(void) {
    lcdSwap();
    videoSetMode(MODE_0_2D);
    vramSetBankA(VRAM_A_MAIN_BG);
    vramSetBankB(VRAM_B_MAIN_SPRITE);
    // Land's map in blocks 0 and 1, its tiles 16 KB in; the clouds' map in block 2, their tiles
    // 32 KB in.
    const int bg = bgInit(0, BG_16_COLOURS, LAND_MAP_SIZE, 0, 1);
    const int clouds = bgInit(1, BG_256_COLOURS, CLOUDS_MAP_SIZE, 2, 2);
    bgSetPriority(bg, 1);
    // The clouds' 256-colour tiles use entries 1 to 18; land's 16-colour ones palette 15.
    dmaCopy(clouds_palette, BG_PALETTE, sizeof clouds_palette);
    dmaCopy(land_palette, BG_PALETTE + 16 * LAND_PALETTE, sizeof land_palette);
    // Entry 0 of the background palette is the backdrop, which the converter leaves black.
    BG_PALETTE[0] = RGB15(6, 10, 20);
    dmaCopy(land_tiles, bgGetGfxPtr(bg), LAND_TILES_BYTES);
    dmaCopy(land_map, bgGetMapPtr(bg), LAND_MAP_BYTES);
    dmaCopy(clouds_tiles, bgGetGfxPtr(clouds), CLOUDS_TILES_BYTES);
    dmaCopy(clouds_map, bgGetMapPtr(clouds), CLOUDS_MAP_BYTES);
    dmaCopy(walker_palette, SPRITE_PALETTE, sizeof walker_palette);
    dmaCopy(walker_tiles, SPRITE_GFX, WALKER_TILES_BYTES);
    oamInit(OAM_MAIN);
    int x = 0, y = 0, frame = 0, left = 0, fade = 0;
    for (;;) {
        oamSet(OAM_MAIN, 0, 120, 88, 0, 0, WALKER_SPRITE_SIZE, SPRITE_16_COLOURS,
               frame * WALKER_FRAME_TILES, left, 0);
        swiWaitForVBlank();
        bgSetScroll(bg, x, y);
        bgSetScroll(clouds, x >> 1, y >> 1);
        setBrightness(1, -fade);
        oamUpdate(OAM_MAIN);
        scanKeys();
        const u32 held = keysHeld();
        x += ((held & KEY_RIGHT) != 0) - ((held & KEY_LEFT) != 0);
        y += ((held & KEY_DOWN) != 0) - ((held & KEY_UP) != 0);
        if (held & (KEY_LEFT | KEY_RIGHT))
            left = (held & KEY_LEFT) != 0;
        if (keysDown() & KEY_A)
            frame ^= 1;
        fade += held & KEY_B ? fade < 16 : -(fade > 0);
    }
}
