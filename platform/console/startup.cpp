// What runs between the assembly entry and main: the console's system set-up. The processor,
// memories and caches are already set by crt0.s.
#include "../common/key_state.h"
#include "handshake.h"
#include "nds/registers.h"
#include <initializer_list>

extern "C" void irqDispatch();

namespace {

constexpr int kDmaChannels = 4;
constexpr int kTimers = 4;
constexpr int kCompanionFrames = 120; // about two seconds, then go on without the ARM7
constexpr u16 kFirstBlankLine = 192;

void stopDmaAndTimers() {
    for (int n = 0; n < kDmaChannels; ++n)
        writeReg(dmaControl(n), 0);
    for (int n = 0; n < kTimers; ++n)
        writeReg(timerControl(n), 0);
}

// Bank controls only: the banks' contents stay as the loader left them.
void unmapVram() {
    for (Register<u8> bank : {VRAMCNT_A, VRAMCNT_B, VRAMCNT_C, VRAMCNT_D, VRAMCNT_E, VRAMCNT_F,
                              VRAMCNT_G, VRAMCNT_H, VRAMCNT_I})
        writeReg(bank, 0);
}

void enableVBlankInterrupt() {
    writeReg(IME, 0);
    writeReg(IE, 0);
    writeReg(IF, ~0u);
    writeReg(BIOS_IRQ_HANDLER, reinterpret_cast<uint32>(&irqDispatch));
    writeReg(BIOS_IRQ_FLAGS, 0);
    writeReg(DISPSTAT, DISPSTAT_VBLANK_IRQ);
    writeReg(IE, IRQ_VBLANK);
    writeReg(IME, 1);
}

// Says hello to the ARM7 and waits for its answer, counting frames by VCOUNT entering the
// vertical blank, so that a silent companion costs at most kCompanionFrames.
void greetCompanion() {
    writeReg(IPCSYNC, static_cast<u16>(kArm9Hello << IPCSYNC_OUT_SHIFT));
    int frames = 0;
    bool inBlank = readReg(VCOUNT) >= kFirstBlankLine;
    while ((readReg(IPCSYNC) & IPCSYNC_IN_MASK) != kArm7Answer) {
        const bool blank = readReg(VCOUNT) >= kFirstBlankLine;
        if (blank && !inBlank && ++frames >= kCompanionFrames)
            break;
        inBlank = blank;
    }
    writeReg(IPCSYNC, 0);
}

} // namespace

extern "C" void systemStartUp() {
    stopDmaAndTimers();
    writeReg(DISPCNT, 0);
    writeReg(DISPCNT_SUB, 0);
    unmapVram();
    enableVBlankInterrupt();
    greetCompanion();
    resetKeyState();
}
