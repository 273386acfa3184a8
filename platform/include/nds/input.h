#pragma once
#include "nds/types.h"

typedef enum {
    KEY_A = 1 << 0,
    KEY_B = 1 << 1,
    KEY_SELECT = 1 << 2,
    KEY_START = 1 << 3,
    KEY_RIGHT = 1 << 4,
    KEY_LEFT = 1 << 5,
    KEY_UP = 1 << 6,
    KEY_DOWN = 1 << 7,
    KEY_R = 1 << 8,
    KEY_L = 1 << 9,
    // Read by the ARM7 only; our companion does not forward them, so they never appear.
    KEY_X = 1 << 10,
    KEY_Y = 1 << 11,
    KEY_TOUCH = 1 << 12,
    KEY_LID = 1 << 13,
} KEYPAD_BITS;

// Moves the current key state to the previous one and samples KEYINPUT once.
void scanKeys();
// Keys down at the latest scan and not at the one before. Reads no register.
uint32 keysDown();
// Keys down at the latest scan.
uint32 keysHeld();
