#include "nds/video.h"

// Touches bank A's control only; the bank's contents stay as they were.
void vramSetBankA(VRAM_A_TYPE a) {
    writeReg(VRAMCNT_A, static_cast<u8>(VRAMCNT_ENABLE | a));
}
