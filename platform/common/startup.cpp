// What runs between the assembly entry and main: the system set-up, from whatever state a loader
// left. The same code runs on the console (after crt0.S has set the processor, its memories,
// caches and stacks) and on the simulated console, over its registers, so that the host tests
// meet every leftover it handles.
#include "companion_inputs.h"
#include "nds/handshake.h"
#include "nds/key_state.h"
#include "nds/registers.h"

namespace {

constexpr int kDmaChannels = 4;
constexpr int kTimers = 4;
constexpr int kCompanionFrames = 120;          // about two seconds, then go on without the ARM7
constexpr u16 kFirstBlankLine = SCREEN_HEIGHT; // VCOUNT after the last drawn line

void stopDmaAndTimers() {
    for (int n = 0; n < kDmaChannels; ++n)
        writeReg(dmaControl(n), 0);
    for (int n = 0; n < kTimers; ++n)
        writeReg(timerControl(n), 0);
}

// Bank controls only: the banks' contents stay as the loader left them.
void unmapVram() {
    constexpr Register<u8> kBanks[] = {VRAMCNT_A, VRAMCNT_B, VRAMCNT_C, VRAMCNT_D, VRAMCNT_E,
                                       VRAMCNT_F, VRAMCNT_G, VRAMCNT_H, VRAMCNT_I};
    for (Register<u8> bank : kBanks)
        writeReg(bank, 0);
}

// A loader that faded out before it jumped leaves our picture white or black.
void resetMasterBrightness() {
    writeReg(MASTER_BRIGHT, 0);
    writeReg(MASTER_BRIGHT_SUB, 0);
}

void enableVBlankInterrupt() {
    writeReg(IME, 0);
    writeReg(IE, 0);
    writeReg(IF, ~0u);
    writeReg(BIOS_IRQ_HANDLER, interruptDispatcherAddress());
    writeReg(BIOS_IRQ_FLAGS, 0);
    writeReg(DISPSTAT, DISPSTAT_VBLANK_IRQ);
    writeReg(IE, IRQ_VBLANK);
    writeReg(IME, 1);
}

// Counts frames by VCOUNT entering the vertical blank, with no interrupt needed.
class FrameCounter {
  public:
    FrameCounter() : inBlank_(readReg(VCOUNT) >= kFirstBlankLine) {}
    // Call in a loop: true once a new vertical blank has begun since the last call.
    bool newFrame() {
        const bool blank = readReg(VCOUNT) >= kFirstBlankLine;
        const bool began = blank && !inBlank_;
        inBlank_ = blank;
        return began;
    }

  private:
    bool inBlank_;
};

// Shows value in our nibble, with an interrupt that wakes the companion, and waits to see it
// echoed while frames are left.
bool exchange(u16 value, FrameCounter& counter, int& framesLeft) {
    writeReg(IPCSYNC, static_cast<u16>(value << IPCSYNC_OUT_SHIFT | IPCSYNC_SEND_IRQ));
    while ((readReg(IPCSYNC) & IPCSYNC_IN_MASK) != value)
        if (counter.newFrame() && --framesLeft <= 0)
            return false;
    return true;
}

// The two-step handshake of handshake.h: a silent companion costs at most kCompanionFrames.
void greetCompanion() {
    FrameCounter counter;
    int framesLeft = kCompanionFrames;
    if (exchange(IPC_HANDSHAKE_FIRST, counter, framesLeft))
        exchange(IPC_HANDSHAKE_SECOND, counter, framesLeft);
    writeReg(IPCSYNC, 0);
}

} // namespace

extern "C" void systemStartUp() {
    // Both screens and both 2D engines on, the main engine's picture on the upper screen,
    // whatever power and swap a loader left.
    writeReg(POWCNT1, POWCNT1_LCD | POWCNT1_2D_A | POWCNT1_2D_B | POWCNT1_SWAP);
    stopDmaAndTimers();
    writeReg(DISPCNT, 0);
    writeReg(DISPCNT_SUB, 0);
    resetMasterBrightness();
    enableVBlankInterrupt();
    // A loader's ARM7 stub may still run in banks C or D until our companion has taken over.
    greetCompanion();
    openCompanionLink();
    unmapVram();
    resetKeyState();
}
