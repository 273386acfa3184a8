// both: a picture on each screen, the main engine's bank A blue on the lower one and the sub
// engine's bitmap red on the upper one; each new press of A swaps the screens. A program of
// vexlo's kit, in C++ (docs/kit.md).
#include <nds.h>

int main() {
    lcdSwap();
    videoSetMode(MODE_FB0);
    vramSetBankA(VRAM_A_LCD);
    videoSetSubBitmap();
    u16* lower = VRAM_A;
    u16* upper = VRAM_SUB;
    for (int i = 0; i < SCREEN_PIXELS; ++i) {
        lower[i] = RGB15(0, 0, 31);
        upper[i] = SUB_OPAQUE | RGB15(31, 0, 0); // without bit 15 the sub's pixel shows black
    }
    for (;;) {
        swiWaitForVBlank();
        scanKeys();
        if (keysDown() & KEY_A)
            lcdSwap();
    }
}
