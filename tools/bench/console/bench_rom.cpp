// The console benchmark ROM: the framebuffer clear and each rasteriser on the demo segment, on a
// short one and on a long clipped one, timed in bus cycles, from the same sources as the demo (the
// rasteriser header, memset, the platform layer). Each is run twice and the second, warm, run is
// reported; then the figures are written as pixels into rows 0 and 1 of bank A for the harness to
// read from the lower screen.
#include <nds.h>
#include <nds/timing.h>
#include <string.h>

#include "lines.h"

int main() {
    lcdSwap();
    videoSetMode(MODE_FB0);
    vramSetBankA(VRAM_A_LCD);
    u16* vram = VRAM_A;
    startCycleCounter();
    u32 clear = 0, plain = 0, aa = 0, overhead = 0;
    u32 plainShort = 0, aaShort = 0, plainLong = 0, aaLong = 0;
    for (int run = 0; run < 2; ++run) {
        const u32 t0 = readCycleCounter();
        const u32 t1 = readCycleCounter();
        memset(vram, 0, SCREEN_WIDTH * SCREEN_HEIGHT * 2);
        const u32 t2 = readCycleCounter();
        drawNormalLine(5, 200, 5, 160, 0x7FFF, vram);
        const u32 t3 = readCycleCounter();
        drawAALine(5, 200, 5, 160, vram);
        const u32 t4 = readCycleCounter();
        drawNormalLine(10, 25, 10, 22, 0x7FFF, vram);
        const u32 t5 = readCycleCounter();
        drawAALine(10, 25, 10, 22, vram);
        const u32 t6 = readCycleCounter();
        drawNormalLine(-30000, 30000, -40, 230, 0x7FFF, vram);
        const u32 t7 = readCycleCounter();
        drawAALine(-30000, 30000, -40, 230, vram);
        const u32 t8 = readCycleCounter();
        overhead = t1 - t0;
        clear = t2 - t1 - overhead;
        plain = t3 - t2 - overhead;
        aa = t4 - t3 - overhead;
        plainShort = t5 - t4 - overhead;
        aaShort = t6 - t5 - overhead;
        plainLong = t7 - t6 - overhead;
        aaLong = t8 - t7 - overhead;
    }
    memset(vram, 0, SCREEN_WIDTH * SCREEN_HEIGHT * 2);
    vram[0] = FIGURES_MARKER;
    writeFigure(vram + 1, clear);
    writeFigure(vram + 3, plain);
    writeFigure(vram + 5, aa);
    writeFigure(vram + 7, overhead);
    u16* row1 = vram + 256;
    row1[0] = FIGURES_MARKER;
    writeFigure(row1 + 1, plainShort);
    writeFigure(row1 + 3, aaShort);
    writeFigure(row1 + 5, plainLong);
    writeFigure(row1 + 7, aaLong);
    for (;;)
        swiWaitForVBlank();
}
