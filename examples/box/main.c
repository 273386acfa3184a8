// box: a 40x24 box in the middle of the lower screen, moved a pixel a frame by the d-pad and
// wrapping at every edge: each move erases it where it was and draws it where it goes. A program
// of vexlo's kit, in C (docs/kit.md); it builds as C++ too.
#include <nds.h>
#include <string.h>

enum { BOX_WIDTH = 40, BOX_HEIGHT = 24 };

// Columns [x, x + n) of a row, n at most the screen's width, wrapping at its right edge. The
// compiler may make these loops memset or memcpy calls, which are safe on VRAM.
static void span(u16* row, int x, int n, u16 colour) {
    const int first = x + n <= SCREEN_WIDTH ? n : SCREEN_WIDTH - x;
    for (int i = 0; i < first; ++i)
        row[x + i] = colour;
    for (int i = 0; i < n - first; ++i)
        row[i] = colour;
}

static void box(int x, int y, u16 colour) {
    for (int r = 0; r < BOX_HEIGHT; ++r)
        span(VRAM_A + ((y + r) % SCREEN_HEIGHT) * SCREEN_WIDTH, x, BOX_WIDTH, colour);
}

int main(void) {
    lcdSwap();
    videoSetMode(MODE_FB0);
    vramSetBankA(VRAM_A_LCD);
    memset(VRAM_A, 0, SCREEN_PIXELS * 2);
    int x = div32(SCREEN_WIDTH - BOX_WIDTH, 2), y = div32(SCREEN_HEIGHT - BOX_HEIGHT, 2);
    const u16 yellow = RGB15(31, 31, 0);
    box(x, y, yellow);
    for (;;) {
        swiWaitForVBlank();
        scanKeys();
        const u32 held = keysHeld();
        const int nx =
            (x + SCREEN_WIDTH + !!(held & KEY_RIGHT) - !!(held & KEY_LEFT)) % SCREEN_WIDTH;
        const int ny =
            (y + SCREEN_HEIGHT + !!(held & KEY_DOWN) - !!(held & KEY_UP)) % SCREEN_HEIGHT;
        if (nx != x || ny != y) {
            box(x, y, 0);
            x = nx;
            y = ny;
            box(x, y, yellow);
        }
    }
}
