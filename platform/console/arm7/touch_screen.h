#pragma once
// The touch screen's controller on the ARM7's serial bus: where the pen is, read steadily enough
// for a real panel, which is noisy at the moment of touching and of letting go.
#include "nds/types.h"

struct TouchReading {
    bool touched;
    u16 x, y; // the controller's 12-bit readings, while touched
};

// Reads the panel if EXTKEYIN says the pen is down, each axis several times. A touch is taken
// only if the pen stayed down throughout and the readings agree; otherwise it is no touch.
TouchReading readTouchScreen();
