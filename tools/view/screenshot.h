#pragma once
#include "common/output_file.h"
#include "machine/machine.h"

// Both screens, upper above lower, as an 8-bit RGB PNG with every console pixel a scale x scale
// square, its channels widened by widenChannel.
void writePng(OutputFile& out, const Screens& screens, int scale);
