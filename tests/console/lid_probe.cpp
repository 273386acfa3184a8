// An ARM9 program beside the real companion that shows whether the companion answers: every frame
// it sends a new IPCSYNC nibble, with the interrupt that wakes the companion, and in the next
// frame paints the lower screen white if the nibble came back and black if not. With the lid
// closed the companion idles until it opens, so the screen is black exactly while it is closed.
#include <nds.h>
#include <string.h>

int main() {
    lcdSwap();
    videoSetMode(MODE_FB0);
    vramSetBankA(VRAM_A_LCD);
    u16* vram = VRAM_A;
    u16 sent = 0;
    for (;;) {
        swiWaitForVBlank();
        const bool answered = (readReg(IPCSYNC) & IPCSYNC_IN_MASK) == sent;
        // 0xFFFF pixels show white: the display ignores bit 15.
        memset(vram, answered ? 0xFF : 0, SCREEN_PIXELS * 2);
        sent = static_cast<u16>(sent % 15 + 1);
        writeReg(IPCSYNC, static_cast<u16>(sent << IPCSYNC_OUT_SHIFT | IPCSYNC_SEND_IRQ));
    }
}
