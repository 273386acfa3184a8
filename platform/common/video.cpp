#include "nds/video.h"

namespace {

// A bank's control only; the bank's contents stay as they were.
void mapBank(Register<u8> control, int use) {
    writeReg(control, static_cast<u8>(VRAMCNT_ENABLE | use));
}

// Master brightness: towards white (mode 1) or black (mode 2) by a factor of 0-16.
u16 brightness(int level) {
    if (level == 0)
        return 0;
    const int size = level < 0 ? -level : level;
    const int factor = size < 16 ? size : 16;
    return static_cast<u16>((level > 0 ? 1 : 2) << MASTER_BRIGHT_MODE_SHIFT | factor);
}

} // namespace

void vramSetBankA(VRAM_A_TYPE a) {
    mapBank(VRAMCNT_A, a);
}
void vramSetBankB(VRAM_B_TYPE b) {
    mapBank(VRAMCNT_B, b);
}
void vramSetBankC(VRAM_C_TYPE c) {
    mapBank(VRAMCNT_C, c);
}
void vramSetBankD(VRAM_D_TYPE d) {
    mapBank(VRAMCNT_D, d);
}
void vramSetBankE(VRAM_E_TYPE e) {
    mapBank(VRAMCNT_E, e);
}
void vramSetBankF(VRAM_F_TYPE f) {
    mapBank(VRAMCNT_F, f);
}
void vramSetBankG(VRAM_G_TYPE g) {
    mapBank(VRAMCNT_G, g);
}
void vramSetBankH(VRAM_H_TYPE h) {
    mapBank(VRAMCNT_H, h);
}
void vramSetBankI(VRAM_I_TYPE i) {
    mapBank(VRAMCNT_I, i);
}

void setBrightness(int screens, int level) {
    if (screens & 1)
        writeReg(MASTER_BRIGHT, brightness(level));
    if (screens & 2)
        writeReg(MASTER_BRIGHT_SUB, brightness(level));
}
