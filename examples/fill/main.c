// fill: the lower screen in one colour, blue; each new press of A switches it to red and back. A
// program of vexlo's kit, in C (docs/kit.md).
#include <nds.h>

static void fill(u16* screen, u16 colour) {
    for (int i = 0; i < SCREEN_PIXELS; ++i)
        screen[i] = colour; // 16-bit stores: VRAM drops 8-bit ones
}

int main(void) {
    // The start-up leaves the main engine on the upper screen and everything off: move it to the
    // lower one, and show bank A straight from VRAM.
    lcdSwap();
    videoSetMode(MODE_FB0);
    vramSetBankA(VRAM_A_LCD);

    const u16 colours[2] = {RGB15(0, 0, 31), RGB15(31, 0, 0)};
    int shown = 0;
    fill(VRAM_A, colours[shown]);
    for (;;) {
        swiWaitForVBlank();
        scanKeys();
        if (keysDown() & KEY_A) {
            shown ^= 1;
            fill(VRAM_A, colours[shown]);
        }
    }
}
