// scroll: a map of 64 by 32 tiles, twice the screen's width and a third more than its height, on
// the main engine's background 0, scrolled a pixel a frame while the d-pad is held; it wraps at
// its edges. Eight tiles of 16 colours: tile t is a frame of colour 1 round a square of colour
// 2 + t % 3 that is t + 1 pixels wide; map entry (mx, my) takes tile (mx + 2 my) % 8, flipped
// left to right where mx % 3 is 0 and top to bottom where my % 5 is 0, with palette (mx / 8 +
// my / 8) % 4, so that no two places of the map look alike. Colour 0 is transparent: the tiles'
// corners show the backdrop. The upper screen is the sub engine, left off (white). A program of
// vexlo's kit, in C (docs/kit.md).
#include <nds.h>

enum { MAP_WIDTH = 64, MAP_HEIGHT = 32, TILES = 8, PALETTES = 4 };

// A tile's pixel: 0 (transparent) at its four corners, 1 on its edge, the square's colour inside.
static int pixelOf(int t, int x, int y) {
    if ((x == 0 || x == 7) && (y == 0 || y == 7))
        return 0;
    if (x == 0 || x == 7 || y == 0 || y == 7)
        return 1;
    const int low = (8 - (t + 1)) / 2;
    return x >= low && x < low + t + 1 && y >= low && y < low + t + 1 ? 2 + t % 3 : 5;
}

int main(void) {
    lcdSwap();
    videoSetMode(MODE_0_2D);
    vramSetBankA(VRAM_A_MAIN_BG);
    const int bg = bgInit(0, BG_16_COLOURS, BG_MAP_512x256, 0, 1);
    // Palette p: colour 1 white, 2 to 4 a red, a green and a blue darkened by p, 5 grey.
    BG_PALETTE[0] = RGB15(4, 0, 8);
    for (int p = 0; p < PALETTES; ++p) {
        u16* colours = BG_PALETTE + 16 * p;
        const int level = 31 - 6 * p;
        colours[1] = kWhite;
        colours[2] = RGB15(level, 0, 0);
        colours[3] = RGB15(0, level, 0);
        colours[4] = RGB15(0, 0, level);
        colours[5] = RGB15(12, 12, 12);
    }
    // Four pixels a halfword, the leftmost in the lowest bits: VRAM takes no bytes.
    u16* tiles = bgGetGfxPtr(bg);
    for (int t = 0; t < TILES; ++t)
        for (int y = 0; y < 8; ++y)
            for (int half = 0; half < 2; ++half) {
                u16 four = 0;
                for (int i = 0; i < 4; ++i)
                    four |= (u16)(pixelOf(t, 4 * half + i, y) << 4 * i);
                tiles[t * 16 + y * 2 + half] = four;
            }
    // The map's left 32 columns in its first 2 KB block, the right ones in the next.
    u16* map = bgGetMapPtr(bg);
    for (int my = 0; my < MAP_HEIGHT; ++my)
        for (int mx = 0; mx < MAP_WIDTH; ++mx)
            map[(mx / 32) * 1024 + my * 32 + mx % 32] = MAP_ENTRY(
                (mx + 2 * my) % TILES, mx % 3 == 0, my % 5 == 0, (mx / 8 + my / 8) % PALETTES);
    int x = 0, y = 0;
    for (;;) {
        swiWaitForVBlank();
        bgSetScroll(bg, x, y);
        scanKeys();
        const u32 held = keysHeld();
        x += ((held & KEY_RIGHT) != 0) - ((held & KEY_LEFT) != 0);
        y += ((held & KEY_DOWN) != 0) - ((held & KEY_UP) != 0);
    }
}
