// The profiling variant of the BIOS wait, linked in place of bios.cpp: the demo's main is
// unchanged, and each of its frames is timed from the wait's return to the next wait. The
// largest toggle frame and the largest idle frame so far, and the frame count, are written at
// every wait into the last row of bank A, which the demo's segment never reaches.
#include "console/bios_calls.h"
#include "nds/backend.h"
#include "nds/figures.h"
#include "nds/timing.h"

namespace {

// A toggle clears 98,304 bytes; an idle frame scans the keys. Anything between is a toggle.
constexpr u32 kToggleAtLeast = 10000;

bool counting = false;
u32 lastReturn = 0;
u32 frames = 0, toggles = 0, longestToggle = 0, longestIdle = 0;

} // namespace

void swiWaitForVBlank() {
    const u32 now = readCycleCounter();
    if (!counting) {
        startCycleCounter();
        counting = true;
    } else {
        const u32 work = now - lastReturn;
        ++frames;
        if (work >= kToggleAtLeast) {
            ++toggles;
            longestToggle = work > longestToggle ? work : longestToggle;
        } else {
            longestIdle = work > longestIdle ? work : longestIdle;
        }
    }
    u16* row = memoryAt<u16>(VRAM_A_ADDR + kProfileFiguresRow * SCREEN_WIDTH * 2);
    startFigures(row);
    writeFigure(row, kLongestToggleFigure, longestToggle);
    writeFigure(row, kLongestIdleFigure, longestIdle);
    writeFigure(row, kFramesFigure, frames);
    writeFigure(row, kTogglesFigure, toggles);
    biosVBlankIntrWait();
    lastReturn = readCycleCounter();
}
