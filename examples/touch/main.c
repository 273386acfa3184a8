// touch: every input of the console. The lower screen keeps a 3x3 white dot wherever it is
// touched; the upper one shows four boxes, lit while X (red), Y (green), the lid closed (blue)
// and the pen down (white), and under them the touch controller's last readings, x then y, a row
// of 12 cells each from the top bit down, lit where a bit is set. A program of vexlo's kit, in C
// (docs/kit.md).
#include <nds.h>
#include <string.h>

enum { BOX = 32, BOX_GAP = 8, BITS_ROW = 56, CELL = 4 };

static void fill(u16* screen, int x, int y, int w, int h, u16 colour) {
    for (int r = y; r < y + h; ++r)
        for (int c = x; c < x + w; ++c)
            screen[r * SCREEN_WIDTH + c] = colour;
}

// A dot centred on the touched pixel, cut at the screen's edges.
static void dot(int x, int y) {
    for (int r = y - 1; r <= y + 1; ++r)
        for (int c = x - 1; c <= x + 1; ++c)
            if (r >= 0 && r < SCREEN_HEIGHT && c >= 0 && c < SCREEN_WIDTH)
                VRAM_A[r * SCREEN_WIDTH + c] = kWhite;
}

static void reading(int row, u16 value) {
    for (int bit = 0; bit < 12; ++bit)
        fill(VRAM_SUB, BOX_GAP + bit * (CELL + 1), row, CELL, CELL,
             SUB_OPAQUE | (value >> (11 - bit) & 1 ? kWhite : RGB15(8, 8, 8)));
}

int main(void) {
    lcdSwap();
    videoSetMode(MODE_FB0);
    vramSetBankA(VRAM_A_LCD);
    memset(VRAM_A, 0, SCREEN_PIXELS * 2);
    videoSetSubBitmap();
    memset(VRAM_SUB, 0, SCREEN_PIXELS * 2);
    const u32 keys[4] = {KEY_X, KEY_Y, KEY_LID, KEY_TOUCH};
    const u16 lit[4] = {RGB15(31, 0, 0), RGB15(0, 31, 0), RGB15(0, 0, 31), kWhite};
    touchPosition last = {0, 0, 0, 0};
    for (;;) {
        swiWaitForVBlank();
        scanKeys();
        const u32 held = keysHeld();
        for (int k = 0; k < 4; ++k)
            fill(VRAM_SUB, BOX_GAP + k * (BOX + BOX_GAP), BOX_GAP, BOX, BOX,
                 SUB_OPAQUE | (held & keys[k] ? lit[k] : RGB15(4, 4, 4)));
        if (held & KEY_TOUCH) {
            touchRead(&last);
            dot(last.px, last.py);
        }
        reading(BITS_ROW, last.rawx);
        reading(BITS_ROW + CELL + 2, last.rawy);
    }
}
