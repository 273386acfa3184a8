#pragma once
// Every rasteriser of lines.h beside its closed form on the unbounded canvas: the clipping tests
// and the fuzz target take them from this one list, so a new rasteriser is one row here.
#include "reference_lines.h"
#include <cstdint>
#include <vector>

struct Rasteriser {
    const char* name;
    // The segment (x0, y0) to (x1, y1); colour where the rasteriser takes one.
    void (*draw)(int x0, int x1, int y0, int y1, uint16_t colour, uint16_t* vram);
    std::vector<reference::Write> (*reference)(int x0, int x1, int y0, int y1, uint16_t colour);
};

const std::vector<Rasteriser>& rasterisers();
