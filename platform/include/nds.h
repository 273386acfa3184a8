#pragma once
// Our own layer under the console library's names. The console build defines ARM9; everything
// else is the host, where the same calls drive a simulated console.
#include "nds/divider.h"
#include "nds/input.h"
#include "nds/registers.h"
#include "nds/system.h"
#include "nds/types.h"
#include "nds/video.h"
