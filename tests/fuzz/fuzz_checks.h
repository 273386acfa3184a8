#pragma once
// Checks of a drawing against the unbounded canvas's, aborting with a message on a difference.
// Each leaves the framebuffer filled with fill again.
#include "canvas.h"
#include <cstdint>

void checkNormalLine(GuardedFramebuffer& fb, int x0, int x1, int y0, int y1, uint16_t colour,
                     uint16_t fill);
void checkAALine(GuardedFramebuffer& fb, int x0, int x1, int y0, int y1, uint16_t fill);
