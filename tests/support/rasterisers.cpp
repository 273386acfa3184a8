/*
 * Builds, on the first call, the one table that pairs drawing functions with closed forms; lambdas
 * fit the anti-aliased pair to the shared signature by dropping the colour, which neither takes.
 */
#include "rasterisers.h"
#include "lines.h"

const std::vector<Rasteriser>& rasterisers() {
    static const std::vector<Rasteriser> all = {
        {"plain",
         [](int x0, int x1, int y0, int y1, uint16_t colour, uint16_t* vram) {
             drawNormalLine(x0, x1, y0, y1, colour, vram);
         },
         reference::normalLine},
        {"anti-aliased",
         [](int x0, int x1, int y0, int y1, uint16_t, uint16_t* vram) {
             drawAALine(x0, x1, y0, y1, vram);
         },
         [](int x0, int x1, int y0, int y1, uint16_t) {
             return reference::aaLine(x0, x1, y0, y1);
         }},
    };
    return all;
}
