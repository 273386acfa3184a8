#pragma once
#include "nds/keys.h"
#include "nds/types.h"

// Moves the current key state to the previous one and samples KEYINPUT once.
NDS_C_LINKAGE void scanKeys(void);
// Keys down at the latest scan and not at the one before. Reads no register.
NDS_C_LINKAGE uint32 keysDown(void);
// Keys down at the latest scan.
NDS_C_LINKAGE uint32 keysHeld(void);
