// The main engine's four framebuffer modes, each showing its own bank: banks A to D filled with
// their own colours, and each new press of A shows the next (MODE_FB0 to MODE_FB3, then round).
// The vertical blank's interrupt is asked off at start, which the kit must refuse: every frame
// waits for it. display_modes_check.py presses A and reads the lower screen.
#include <nds.h>

static const u32 kModes[4] = {MODE_FB0, MODE_FB1, MODE_FB2, MODE_FB3};

int main(void) {
    irqDisable(IRQ_VBLANK);
    lcdSwap();
    vramSetBankA(VRAM_A_LCD);
    vramSetBankB(VRAM_B_LCD);
    vramSetBankC(VRAM_C_LCD);
    vramSetBankD(VRAM_D_LCD);
    u16* banks[4] = {VRAM_A, VRAM_B, VRAM_C, VRAM_D};
    for (int b = 0; b < 4; ++b)
        dmaFillHalfWords(RGB15(8 * b + 3, 31 - 8 * b, 4 * b), banks[b], SCREEN_PIXELS * 2);
    int mode = 0;
    videoSetMode(kModes[mode]);
    for (;;) {
        swiWaitForVBlank();
        scanKeys();
        if (keysDown() & KEY_A) {
            mode = (mode + 1) % 4;
            videoSetMode(kModes[mode]);
        }
    }
}
