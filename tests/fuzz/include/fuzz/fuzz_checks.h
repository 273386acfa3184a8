#pragma once
// A drawing by r against the unbounded canvas's, aborting with a message on a difference. Leaves
// the framebuffer filled with fill again.
#include "support/canvas.h"
#include "support/checked_rasterisers.h"
#include <cstdint>

void checkDrawing(GuardedFramebuffer& fb, const Rasteriser& r, int x0, int x1, int y0, int y1,
                  uint16_t colour, uint16_t fill);
