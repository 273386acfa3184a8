#pragma once
// What the console benchmark ROM times and where it leaves each figure on the lower screen (rows
// of nds/figures.h), for the ROM and for vexlo-console-bench, which reads them back.
#include "nds/io.h"

struct BenchSegment {
    const char* name;
    int x0, x1, y0, y1;
    // Of its columns, those on the screen: where each rasteriser makes its stores.
    int visibleColumns;
};

// Each rasteriser of lines/rasterisers.h draws each of these, in this order.
inline constexpr BenchSegment kBenchSegments[] = {
    {"demo segment", 5, 200, 5, 160, 196},
    {"16 columns", 10, 25, 10, 22, 16},
    {"60,001 clipped to 256", -30000, 30000, -40, 230, SCREEN_WIDTH},
};
inline constexpr int kBenchSegmentCount = sizeof kBenchSegments / sizeof kBenchSegments[0];

// Row 0: the clear of a whole screen, then one read of the cycle counter, which every other
// figure has had taken off.
inline constexpr int kBenchClearRow = 0;
inline constexpr int kClearFigure = 0, kTimerReadFigure = 1;
// Then a row for each segment, a figure for each rasteriser in the list's order.
inline constexpr int kBenchFirstSegmentRow = 1;
