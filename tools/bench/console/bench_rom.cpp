// The console benchmark ROM: the framebuffer clear and each rasteriser on the demo segment, timed
// in bus cycles, from the same sources as the demo (the rasteriser header, memset, the platform
// layer). Each is run twice and the second, warm, run is reported; then the figures are written
// as pixels into row 0 of bank A for the harness to read from the lower screen.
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
    for (int run = 0; run < 2; ++run) {
        const u32 t0 = readCycleCounter();
        const u32 t1 = readCycleCounter();
        memset(vram, 0, 256 * 192 * 2);
        const u32 t2 = readCycleCounter();
        drawNormalLine(5, 200, 5, 160, 0x7FFF, vram);
        const u32 t3 = readCycleCounter();
        drawAALine(5, 200, 5, 160, vram);
        const u32 t4 = readCycleCounter();
        overhead = t1 - t0;
        clear = t2 - t1 - overhead;
        plain = t3 - t2 - overhead;
        aa = t4 - t3 - overhead;
    }
    memset(vram, 0, 256 * 192 * 2);
    vram[0] = FIGURES_MARKER;
    writeFigure(vram + 1, clear);
    writeFigure(vram + 3, plain);
    writeFigure(vram + 5, aa);
    writeFigure(vram + 7, overhead);
    for (;;)
        swiWaitForVBlank();
}
