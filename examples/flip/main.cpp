// flip: two pictures in two VRAM banks, one shown while the other waits, as a double buffer is:
// bank A blue, bank B red, both made by DMA; each new press of A shows the other. A program of
// vexlo's kit, in C++ (docs/kit.md).
#include <nds.h>

int main() {
    lcdSwap();
    vramSetBankA(VRAM_A_LCD);
    vramSetBankB(VRAM_B_LCD);
    dmaFillHalfWords(RGB15(0, 0, 31), VRAM_A, SCREEN_PIXELS * 2);
    // Bank B: its first row red, then each row copied from the one above it.
    u16* b = VRAM_B;
    for (int x = 0; x < SCREEN_WIDTH; ++x)
        b[x] = RGB15(31, 0, 0); // 16-bit stores: VRAM drops 8-bit ones
    for (int y = 1; y < SCREEN_HEIGHT; ++y)
        dmaCopy(b + (y - 1) * SCREEN_WIDTH, b + y * SCREEN_WIDTH, SCREEN_WIDTH * 2);
    videoSetMode(MODE_FB0);

    bool showingB = false;
    for (;;) {
        swiWaitForVBlank();
        scanKeys();
        if (keysDown() & KEY_A) {
            showingB = !showingB;
            // The switch takes effect at the next frame the display begins: no tearing.
            videoSetMode(showingB ? MODE_FB1 : MODE_FB0);
        }
    }
}
