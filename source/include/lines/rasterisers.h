#pragma once
// Every rasteriser of lines.h, once, in one calling form. The unit tests and the fuzz target
// (beside its closed form, tests/support/reference_lines.cpp), the host benchmark, the console
// benchmark ROM and the console figures all iterate this list, so a new rasteriser is its
// function, its closed form and one row here.
#include "lines/lines.h"

struct RasteriserRow {
    // The short name in benchmark names and test names, and the function's own name.
    const char* id;
    const char* function;
    // 16-bit VRAM stores for each column it draws: the floor under its console figures.
    int storesPerColumn;
    // The segment (x0, y0) to (x1, y1), in colour where the rasteriser takes one.
    void (*draw)(int x0, int x1, int y0, int y1, u16 colour, u16* vram);
};

inline constexpr RasteriserRow kRasterisers[] = {
    {"plain", "drawNormalLine", 1,
     [](int x0, int x1, int y0, int y1, u16 colour, u16* vram) {
         drawNormalLine(x0, x1, y0, y1, colour, vram);
     }},
    {"aa", "drawAALine", 2,
     [](int x0, int x1, int y0, int y1, u16, u16* vram) { drawAALine(x0, x1, y0, y1, vram); }},
};
inline constexpr int kRasteriserCount = sizeof kRasterisers / sizeof kRasterisers[0];
