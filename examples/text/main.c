// text: lines of text and numbers on the lower screen, white on blue, and a frame count that
// goes up each frame, drawn over itself. A program of vexlo's kit, in C (docs/kit.md).
#include <limits.h>
#include <nds.h>

int main(void) {
    lcdSwap();
    videoSetMode(MODE_FB0);
    vramSetBankA(VRAM_A_LCD);
    const u16 ink = kWhite, paper = RGB15(0, 0, 16);
    dmaFillHalfWords(paper, VRAM_A, SCREEN_PIXELS * 2);
    textDraw(VRAM_A, 0, 0, ink, paper, "vexlo's kit: text & numbers");
    textPrintf(VRAM_A, 0, 2, ink, paper, "SCORE %05d  HI %d", 42, INT_MIN);
    textPrintf(VRAM_A, 0, 3, ink, paper, "%x %X %#06x/%-4d/%+d", 255u, 0xBEEFu, 0x1Fu, -7, 5);
    textPrintf(VRAM_A, 0, 4, ink, paper, "%s %c 100%% %u", "ok", '!', 4000000000u);
    char cut[8];
    const int wanted = textFormat(cut, sizeof cut, "%s", "ABCDEFGHIJ");
    textPrintf(VRAM_A, 0, 5, ink, paper, "%d %s [\\]^_ <=>?@", wanted, cut);
    // Off the right edge: cut there.
    textDraw(VRAM_A, TEXT_COLUMNS - 3, 7, ink, paper, "EDGE");
    for (int frame = 0;; ++frame) {
        swiWaitForVBlank();
        textPrintf(VRAM_A, 0, TEXT_ROWS - 1, ink, paper, "FRAME %6d", frame);
    }
}
