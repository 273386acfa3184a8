#include "nds/backend.h"
#include "nds/video.h"

// Bank C as the sub engine's background VRAM, background 3 a 256x256 bitmap of 16-bit pixels at
// its start, drawn pixel for pixel (the identity transform, at the origin), and the only thing the
// sub engine shows. The bitmap's last 64 rows lie below the screen.
void videoSetSubBitmap() {
    writeReg(VRAMCNT_C, static_cast<u8>(VRAMCNT_ENABLE | VRAMCNT_C_SUB_BG));
    writeReg(BG3CNT_SUB, static_cast<u16>(BGCNT_BITMAP | BGCNT_DIRECT_COLOUR |
                                          BGCNT_SIZE_256X256 << BGCNT_SIZE_SHIFT));
    writeReg(BG3PA_SUB, 1 << 8);
    writeReg(BG3PB_SUB, 0);
    writeReg(BG3PC_SUB, 0);
    writeReg(BG3PD_SUB, 1 << 8);
    writeReg(BG3X_SUB, 0);
    writeReg(BG3Y_SUB, 0);
    writeReg(DISPCNT_SUB,
             (DISPCNT_MODE_NORMAL << DISPCNT_MODE_SHIFT) | DISPCNT_BG_MODE_5 | DISPCNT_BG3);
}
