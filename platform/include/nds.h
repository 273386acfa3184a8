#pragma once
// Our own layer under the console library's names, for C++ and for C (on the console). What stands
// behind it is the back end the build puts on the include path (nds/backend.h): the console's
// registers, or the simulated console's.
#include "nds/background.h"
#include "nds/divider.h"
#include "nds/dma.h"
#include "nds/input.h"
#include "nds/interrupts.h"
#include "nds/placement.h"
#include "nds/registers.h"
#include "nds/sprites.h"
#include "nds/text.h"
#include "nds/touch.h"
#include "nds/types.h"
#include "nds/video.h"

#ifndef __cplusplus
// The BIOS's wait for the next vertical blank (declared for C++ in nds/backend.h).
void swiWaitForVBlank(void);
#endif
