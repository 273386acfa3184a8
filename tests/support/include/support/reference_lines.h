#pragma once
// What each rasteriser draws on an unbounded canvas, evaluated column by column from its closed
// form in 128-bit arithmetic, cropped to the 256x192 framebuffer. It walks no line and clips
// nothing, so it is exact for any int coordinates and shares no code with the rasterisers.
#include <cstdint>
#include <vector>

namespace reference {

struct Write {
    int x, y;
    uint16_t value;
};

// Each visible pixel of the plain line from (xi, yi) to (xf, yf).
std::vector<Write> normalLine(int xi, int xf, int yi, int yf, uint16_t colour);
// Each visible pixel of the anti-aliased line, the upper pixel of a pair before the lower.
std::vector<Write> aaLine(int x1, int x2, int y1, int y2);

// A closed form in the calling form of the rasteriser list (lines/rasterisers.h).
typedef std::vector<Write> (*ClosedForm)(int x0, int x1, int y0, int y1, uint16_t colour);
// The closed form of the rasteriser with this id in the list, or null if it has none.
ClosedForm closedFormOf(const char* id);

} // namespace reference
