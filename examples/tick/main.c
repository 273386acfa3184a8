// tick: timer 0 overflows ten times a second and its interrupt handler counts; the lower screen
// shows the count as that many white columns from the left, so that after t seconds about 10t
// are lit. A press of A stops the timer, and the count with it. A program of vexlo's kit, in C
// (docs/kit.md).
#include <nds.h>
#include <string.h>

// Written by the handler, read by main: volatile, so that main reads it anew each frame.
static volatile int ticks;

static void tick(void) {
    ++ticks;
}

int main(void) {
    lcdSwap();
    videoSetMode(MODE_FB0);
    vramSetBankA(VRAM_A_LCD);
    memset(VRAM_A, 0, SCREEN_PIXELS * 2);
    irqSet(IRQ_TIMER0, tick);
    irqEnable(IRQ_TIMER0);
    // The bus clock over 1,024 is 32,728.5 counts a second: 3,273 of them are a tenth.
    timerStart(0, TIMER_DIV_1024, (u16)(65536 - 3273), 1);
    int shown = 0;
    for (;;) {
        swiWaitForVBlank();
        scanKeys();
        if (keysDown() & KEY_A)
            timerStop(0);
        for (; shown < ticks && shown < SCREEN_WIDTH; ++shown)
            for (int y = 0; y < SCREEN_HEIGHT; ++y)
                VRAM_A[y * SCREEN_WIDTH + shown] = kWhite;
    }
}
