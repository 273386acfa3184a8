#pragma once
#include "machine.h"
#include "output_file.h"

// Both screens, upper above lower, as an 8-bit RGB PNG with every console pixel a scale x scale
// square. 5-bit channels widen as (v << 3) | (v >> 2), so that 31 becomes 255.
void writePng(OutputFile& out, const Screens& screens, int scale);
