#pragma once
// The touch screen, as the companion reads it on the ARM7 and hands it over each frame
// (nds/companion_link.h): where the lower screen was touched at the last scanKeys(), while
// keysHeld() holds KEY_TOUCH. For C and C++.
#include "nds/types.h"

typedef struct touchPosition {
    u16 rawx, rawy; // the controller's 12-bit readings
    u16 px, py;     // the pixel of the lower screen, through the firmware's calibration
} touchPosition;

// The touch at the latest scan; all zero while the screen is not touched.
NDS_C_LINKAGE void touchRead(touchPosition* data);
