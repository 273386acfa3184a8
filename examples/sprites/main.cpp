// sprites: seven sprites on each engine over a background of bars, in front of it and behind it,
// at and across the screens' edges. The d-pad moves sprite 0 (32x32) on the main engine's screen
// and the other way on the sub engine's; A flips it left to right, B top to bottom. Sprite 1 is
// behind the bars (priority 2, the bars' is 1), the others in front; sprite 5 lies over sprite 6
// (a lower number is in front); sprites 2 to 4 hang over the left edge, the top edge (wrapping
// from the bottom) and the bottom right corner. Every sprite of w by h pixels is the same picture:
// four quarters in colours 1 to 4 of its palette, its top left corner cut off (colour 0, where
// what is behind shows). The bars are tile 1, every fourth column of the map; the rest of the map
// is tile 0, transparent, over the backdrop. A program of vexlo's kit, in C++ (docs/kit.md).
#include <nds.h>

namespace {

struct Placed {
    int x, y;
    SpriteSize size;
    int width, height, priority, palette;
};

// Sprite 0 first, where it starts.
constexpr Placed kSprites[] = {
    {96, 80, SPRITE_SIZE_32x32, 32, 32, 0, 0},   {28, 40, SPRITE_SIZE_16x16, 16, 16, 2, 1},
    {-24, 100, SPRITE_SIZE_64x32, 64, 32, 0, 2}, {200, -8, SPRITE_SIZE_32x16, 32, 16, 0, 3},
    {252, 170, SPRITE_SIZE_8x32, 8, 32, 0, 0},   {150, 40, SPRITE_SIZE_16x16, 16, 16, 0, 1},
    {154, 44, SPRITE_SIZE_32x32, 32, 32, 0, 2},
};
constexpr int kCount = sizeof kSprites / sizeof kSprites[0];

int pixelOf(int x, int y, int w, int h) {
    return x + y < 6 ? 0 : 1 + (x >= w / 2) + 2 * (y >= h / 2);
}

// The sprite's tiles from tile number tile on, a row of tiles after another; the next free number.
int drawSprite(u16* gfx, int tile, int w, int h) {
    for (int ty = 0; ty < h / 8; ++ty)
        for (int tx = 0; tx < w / 8; ++tx, ++tile)
            for (int y = 0; y < 8; ++y)
                for (int half = 0; half < 2; ++half) {
                    u16 four = 0;
                    for (int i = 0; i < 4; ++i)
                        four = static_cast<u16>(
                            four | pixelOf(8 * tx + 4 * half + i, 8 * ty + y, w, h) << 4 * i);
                    gfx[tile * 16 + y * 2 + half] = four;
                }
    return tile;
}

struct Engine {
    OamEngine oam;
    int bg;
    int first[kCount];
};

void setUp(Engine& e, u16* bgPalette, u16* spritePalette, u16* spriteGfx, u16 backdrop) {
    bgPalette[0] = backdrop;
    bgPalette[1] = RGB15(20, 20, 20);
    u16* tiles = bgGetGfxPtr(e.bg);
    for (int i = 0; i < 32; ++i)
        tiles[16 + i % 16] = 0x1111;
    u16* map = bgGetMapPtr(e.bg);
    for (int i = 0; i < 32 * 32; ++i)
        map[i] = MAP_ENTRY(i % 4 == 0 ? 1 : 0, 0, 0, 0);
    bgSetPriority(e.bg, 1);
    for (int p = 0; p < 4; ++p) {
        u16* colours = spritePalette + 16 * p;
        const int level = 31 - 5 * p;
        colours[1] = RGB15(level, 0, 0);
        colours[2] = RGB15(0, level, 0);
        colours[3] = RGB15(0, 0, level);
        colours[4] = RGB15(level, level, 0);
    }
    int tile = 0;
    for (int i = 0; i < kCount; ++i) {
        e.first[i] = tile;
        tile = drawSprite(spriteGfx, tile, kSprites[i].width, kSprites[i].height);
    }
    oamInit(e.oam);
}

void place(const Engine& e, int i, int x, int y, bool hflip, bool vflip) {
    const Placed& s = kSprites[i];
    oamSet(e.oam, i, x, y, s.priority, s.palette, s.size, SPRITE_16_COLOURS, e.first[i], hflip,
           vflip);
}

} // namespace

int main() {
    videoSetMode(MODE_0_2D);
    videoSetModeSub(MODE_0_2D);
    vramSetBankA(VRAM_A_MAIN_BG);
    vramSetBankB(VRAM_B_MAIN_SPRITE);
    vramSetBankC(VRAM_C_SUB_BG);
    vramSetBankD(VRAM_D_SUB_SPRITE);
    Engine main{OAM_MAIN, bgInit(0, BG_16_COLOURS, BG_MAP_256x256, 0, 1), {}};
    Engine sub{OAM_SUB, bgInitSub(0, BG_16_COLOURS, BG_MAP_256x256, 0, 1), {}};
    setUp(main, BG_PALETTE, SPRITE_PALETTE, SPRITE_GFX, RGB15(0, 0, 10));
    setUp(sub, BG_PALETTE_SUB, SPRITE_PALETTE_SUB, SPRITE_GFX_SUB, RGB15(10, 0, 10));
    for (int i = 1; i < kCount; ++i) {
        place(main, i, kSprites[i].x, kSprites[i].y, false, false);
        place(sub, i, kSprites[i].x, kSprites[i].y, false, false);
    }
    int dx = 0, dy = 0;
    bool hflip = false, vflip = false;
    for (;;) {
        place(main, 0, kSprites[0].x + dx, kSprites[0].y + dy, hflip, vflip);
        place(sub, 0, kSprites[0].x - dx, kSprites[0].y - dy, hflip, vflip);
        swiWaitForVBlank();
        oamUpdate(OAM_MAIN);
        oamUpdate(OAM_SUB);
        scanKeys();
        const u32 held = keysHeld(), down = keysDown();
        dx += ((held & KEY_RIGHT) != 0) - ((held & KEY_LEFT) != 0);
        dy += ((held & KEY_DOWN) != 0) - ((held & KEY_UP) != 0);
        hflip ^= (down & KEY_A) != 0;
        vflip ^= (down & KEY_B) != 0;
    }
}
