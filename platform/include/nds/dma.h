#pragma once
// Copies and fills by DMA (channel 3, never the display's or the card's), on the console: the CPU
// waits until the transfer is done. Neither reaches ITCM or DTCM, which DMA cannot see. Both keep
// the ARM9's data cache right around the transfer (a source's lines written back, a destination's
// written back and dropped), so that main RAM works as a source or a destination as VRAM does. A
// copy must not overlap (memmove does). Odd addresses or lengths go through memcpy or a halfword
// loop instead: VRAM stays safe.
#include "nds/registers.h"

NDS_C_LINKAGE void dmaCopy(const void* source, void* destination, u32 bytes);
// value in every halfword of bytes (a byte at an odd end through its halfword).
NDS_C_LINKAGE void dmaFillHalfWords(u16 value, void* destination, u32 bytes);
