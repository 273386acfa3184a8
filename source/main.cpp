// vexlo: one segment on the lower screen, plain or anti-aliased; each new press of L or R switches.
#include <nds.h>
#include <string.h>

#include "lines/lines.h"

ITCM_CODE int main() {
    lcdSwap();
    videoSetMode(MODE_FB0);
    vramSetBankA(VRAM_A_LCD);

    u16* vram = VRAM_A;
    int x[2] = {5, 200};
    int y[2] = {5, 160};
    u8 wu = 0;

    memset(vram, 0, SCREEN_PIXELS * sizeof(u16));
    drawNormalLine(x[0], x[1], y[0], y[1], kWhite, vram);

    for (;;) {
        swiWaitForVBlank();
        scanKeys();
        // L is asked first; R is asked only when L is not newly down.
        const u8 change = (keysDown() & KEY_L) || (keysDown() & KEY_R);
        if (change) {
            wu ^= 1;
            memset(vram, 0, SCREEN_PIXELS * sizeof(u16));
            if (wu)
                drawAALine(x[0], x[1], y[0], y[1], vram);
            else
                drawNormalLine(x[0], x[1], y[0], y[1], kWhite, vram);
        }
    }
}
