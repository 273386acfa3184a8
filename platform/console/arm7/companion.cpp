#include "arm7/companion.h"
#include "nds/registers.h"
#include "power_management.h"

namespace {

constexpr u32 kAwakeInterrupts = IRQ_VBLANK | IRQ_IPC_SYNC;

// The lid as the companion last acted on it.
bool lidClosed = false;

void echoHandshake() {
    const u16 sync = readReg(IPCSYNC);
    writeReg(IPCSYNC,
             static_cast<u16>(IPCSYNC_IRQ_ENABLE | (sync & IPCSYNC_IN_MASK) << IPCSYNC_OUT_SHIFT));
}

} // namespace

void companionStart() {
    writeReg(IE, 0);
    writeReg(IF, ~0u);
    lidClosed = false;
    // Our nibble starts at 0 and the ARM9 may interrupt us: whatever a loader left is gone.
    writeReg(IPCSYNC, IPCSYNC_IRQ_ENABLE);
    setBacklights(true);
    writeReg(DISPSTAT, DISPSTAT_VBLANK_IRQ);
    writeReg(IE, kAwakeInterrupts);
}

void companionStep() {
    writeReg(IF, readReg(IF));
    echoHandshake();
    const bool closed = readReg(EXTKEYIN) & EXTKEYIN_LID_CLOSED;
    if (closed == lidClosed)
        return;
    lidClosed = closed;
    setBacklights(!closed);
    // Whether closing raises an interrupt is not documented; opening does.
    writeReg(IE, closed ? u32(IRQ_LID_OPEN) : kAwakeInterrupts);
}
