#include "nds/video.h"

// Touches bank A's control only; the bank's contents stay as they were.
void vramSetBankA(VRAM_A_TYPE a) {
    writeReg(VRAMCNT_A, static_cast<u8>(VRAMCNT_ENABLE | a));
}

void vramSetBankB(VRAM_B_TYPE b) {
    writeReg(VRAMCNT_B, static_cast<u8>(VRAMCNT_ENABLE | b));
}

void vramSetBankC(VRAM_C_TYPE c) {
    writeReg(VRAMCNT_C, static_cast<u8>(VRAMCNT_ENABLE | c));
}

void vramSetBankD(VRAM_D_TYPE d) {
    writeReg(VRAMCNT_D, static_cast<u8>(VRAMCNT_ENABLE | d));
}
