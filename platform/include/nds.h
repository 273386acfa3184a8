#pragma once
// Our own layer under the console library's names. What stands behind it is the back end the build
// puts on the include path (nds/backend.h): the console's registers, or the simulated console's.
#include "nds/divider.h"
#include "nds/input.h"
#include "nds/placement.h"
#include "nds/registers.h"
#include "nds/types.h"
#include "nds/video.h"
