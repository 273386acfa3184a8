#pragma once
// The ARM7's serial bus, one byte at a time, to the device a SPICNT value selects.
#include "nds/types.h"

void spiWaitWhileBusy();
// Sends byte with SPICNT = control (SPICNT_HOLD in it keeps the device selected for the next
// byte); returns the byte the device sent back meanwhile.
u8 spiTransfer(u16 control, u8 byte);
