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

} // namespace reference
