#pragma once
// The ARM9's end of the companion's inputs (nds/companion_link.h).
#include "nds/types.h"

// Opens the FIFO the companion sends into, empty. The start-up calls it.
void openCompanionLink();
// Takes every word the companion has sent since the last call: the newest stands.
void receiveCompanionInputs();
// X, Y, TOUCH and LID as KEYPAD_BITS, from the newest word; none before the first.
u16 companionKeys();
