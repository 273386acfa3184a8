#pragma once
#include "nds/keys.h"
#include "nds/types.h"

// Moves the current key state to the previous one and samples KEYINPUT once.
void scanKeys();
// Keys down at the latest scan and not at the one before. Reads no register.
uint32 keysDown();
// Keys down at the latest scan.
uint32 keysHeld();
