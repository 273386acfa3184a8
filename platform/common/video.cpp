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

void vramSetBankE(VRAM_E_TYPE e) {
    writeReg(VRAMCNT_E, static_cast<u8>(VRAMCNT_ENABLE | e));
}

void vramSetBankF(VRAM_F_TYPE f) {
    writeReg(VRAMCNT_F, static_cast<u8>(VRAMCNT_ENABLE | f));
}

void vramSetBankG(VRAM_G_TYPE g) {
    writeReg(VRAMCNT_G, static_cast<u8>(VRAMCNT_ENABLE | g));
}

void vramSetBankH(VRAM_H_TYPE h) {
    writeReg(VRAMCNT_H, static_cast<u8>(VRAMCNT_ENABLE | h));
}

void vramSetBankI(VRAM_I_TYPE i) {
    writeReg(VRAMCNT_I, static_cast<u8>(VRAMCNT_ENABLE | i));
}

namespace {

// Master brightness: towards white (mode 1) or black (mode 2) by a factor of 0-16.
u16 brightness(int level) {
    if (level == 0)
        return 0;
    const int factor = level < 0 ? (level < -16 ? 16 : -level) : (level > 16 ? 16 : level);
    return static_cast<u16>((level > 0 ? 1 : 2) << MASTER_BRIGHT_MODE_SHIFT | factor);
}

} // namespace

void setBrightness(int screens, int level) {
    if (screens & 1)
        writeReg(MASTER_BRIGHT, brightness(level));
    if (screens & 2)
        writeReg(MASTER_BRIGHT_SUB, brightness(level));
}
