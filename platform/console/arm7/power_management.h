#pragma once
// The power-management chip on the ARM7's serial bus: its registers, one access at a time.
#include "nds/types.h"

u8 readPowerRegister(u8 index);
void writePowerRegister(u8 index, u8 value);
// Both backlights on or off, every other bit of the control register as it was (the power-off
// bit is never set). The chip wants about 2,500 bus cycles between two backlight changes; this
// waits that long after each.
void setBacklights(bool on);
