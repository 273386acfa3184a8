// The console benchmark ROM: the framebuffer clear and each rasteriser of the list on each
// segment of bench_rom.h, timed in bus cycles, from the same sources as the demo (the rasteriser
// header, memset, the platform layer). Everything is run twice and the second, warm, run is
// reported; then the figures are written as pixels into bank A for the harness to read from the
// lower screen.
#include "bench_rom.h"
#include "lines/rasterisers.h"
#include "nds/figures.h"
#include "nds/timing.h"
#include <nds.h>
#include <string.h>

namespace {

static_assert(kRasteriserCount <= kFiguresPerRow, "a segment's figures fill one row");
static_assert(kBenchFirstSegmentRow + kBenchSegmentCount <= kProfileFiguresRow,
              "the segments' rows lie above the profiling wait's");

u32 drawn[kBenchSegmentCount][kRasteriserCount];

// Each segment, then each rasteriser on it, unrolled at compile time: every call is direct, as in
// the demo, and not through the list's pointers. Inlined into main, and so in ITCM with it.
template <int S = 0, int R = 0>
__attribute__((always_inline)) inline void timeDrawings(u16* vram, u32 overhead) {
    if constexpr (S < kBenchSegmentCount) {
        if constexpr (R < kRasteriserCount) {
            constexpr BenchSegment s = kBenchSegments[S];
            const u32 start = readCycleCounter();
            kRasterisers[R].draw(s.x0, s.x1, s.y0, s.y1, kWhite, vram);
            drawn[S][R] = readCycleCounter() - start - overhead;
            timeDrawings<S, R + 1>(vram, overhead);
        } else {
            timeDrawings<S + 1, 0>(vram, overhead);
        }
    }
}

} // namespace

// In ITCM, as the demo's main is.
ITCM_CODE int main() {
    lcdSwap();
    videoSetMode(MODE_FB0);
    vramSetBankA(VRAM_A_LCD);
    u16* vram = VRAM_A;
    startCycleCounter();
    u32 clear = 0, overhead = 0;
    for (int run = 0; run < 2; ++run) {
        const u32 t0 = readCycleCounter();
        const u32 t1 = readCycleCounter();
        memset(vram, 0, SCREEN_PIXELS * 2);
        const u32 t2 = readCycleCounter();
        overhead = t1 - t0;
        clear = t2 - t1 - overhead;
        timeDrawings(vram, overhead);
    }
    memset(vram, 0, SCREEN_PIXELS * 2);
    u16* row = vram + kBenchClearRow * SCREEN_WIDTH;
    startFigures(row);
    writeFigure(row, kClearFigure, clear);
    writeFigure(row, kTimerReadFigure, overhead);
    for (int s = 0; s < kBenchSegmentCount; ++s) {
        row = vram + (kBenchFirstSegmentRow + s) * SCREEN_WIDTH;
        startFigures(row);
        for (int r = 0; r < kRasteriserCount; ++r)
            writeFigure(row, r, drawn[s][r]);
    }
    for (;;)
        swiWaitForVBlank();
}
