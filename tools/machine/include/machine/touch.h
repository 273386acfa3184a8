#pragma once
// A touch of the lower screen, as a machine takes it for a frame: the pixel the pen is on.
#include "nds/io.h"
#include <cstdint>

struct Touch {
    bool down = false;
    uint8_t x = 0, y = 0; // 0 to SCREEN_WIDTH - 1 and SCREEN_HEIGHT - 1
    bool operator==(const Touch&) const = default;
};
