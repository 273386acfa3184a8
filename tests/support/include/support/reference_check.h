#pragma once
// The one comparison of a drawing with the unbounded canvas's: every predicted pixel is there and
// nothing else changed. Used by the unit tests and the fuzz target alike.
#include "support/canvas.h"
#include "support/reference_lines.h"
#include <string>

// fb was filled with fill and then drawn on. Returns "" if the drawing is exactly want, otherwise
// what is wrong. Puts fill back into every pixel it checked, so that fb can be drawn on again.
std::string differenceFromReference(GuardedFramebuffer& fb,
                                    const std::vector<reference::Write>& want, uint16_t fill);
