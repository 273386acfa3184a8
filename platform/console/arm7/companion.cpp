#include "arm7/companion.h"
#include "nds/companion_link.h"
#include "nds/registers.h"
#include "power_management.h"
#include "touch_screen.h"

namespace {

constexpr u32 kAwakeInterrupts = IRQ_VBLANK | IRQ_VCOUNT | IRQ_IPC_SYNC;
// The line at which the inputs are read and sent, late in the picture: the ARM9 reads KEYINPUT
// as the vertical blank begins, and the word sent here is there by then, so that X, Y, the pen
// and the lid of a frame are seen by the same scan as the other keys of that frame.
constexpr u16 kInputLine = 160;

// The lid as the companion last acted on it.
bool lidClosed = false;

void echoHandshake() {
    const u16 sync = readReg(IPCSYNC);
    writeReg(IPCSYNC,
             static_cast<u16>(IPCSYNC_IRQ_ENABLE | (sync & IPCSYNC_IN_MASK) << IPCSYNC_OUT_SHIFT));
}

// The ARM9 takes the newest word at each of its scans; one it has not taken by the time the FIFO
// is full is old, and goes.
void sendInputs() {
    const u16 keys = readReg(EXTKEYIN);
    const TouchReading touch = readTouchScreen();
    u32 word = (keys & EXTKEYIN_X ? 0 : COMPANION_X) | (keys & EXTKEYIN_Y ? 0 : COMPANION_Y) |
               (lidClosed ? COMPANION_LID_CLOSED : 0);
    if (touch.touched)
        word |= COMPANION_TOUCH | u32(touch.x) << COMPANION_RAW_X_SHIFT |
                u32(touch.y) << COMPANION_RAW_Y_SHIFT;
    if (readReg(IPCFIFOCNT) & IPCFIFOCNT_SEND_FULL)
        writeReg(IPCFIFOCNT, static_cast<u16>(IPCFIFOCNT_ENABLE | IPCFIFOCNT_SEND_CLEAR));
    writeReg(IPCFIFOSEND, word);
}

} // namespace

void companionStart() {
    writeReg(IE, 0);
    writeReg(IF, ~0u);
    lidClosed = false;
    // Our nibble starts at 0 and the ARM9 may interrupt us: whatever a loader left is gone.
    writeReg(IPCSYNC, IPCSYNC_IRQ_ENABLE);
    writeReg(IPCFIFOCNT, static_cast<u16>(COMPANION_FIFO_OPEN));
    setBacklights(true);
    writeReg(DISPSTAT, static_cast<u16>(DISPSTAT_VBLANK_IRQ | DISPSTAT_VCOUNT_IRQ |
                                        kInputLine << DISPSTAT_VCOUNT_LINE_SHIFT));
    writeReg(IE, kAwakeInterrupts);
}

void companionStep() {
    const u32 woke = readReg(IF);
    writeReg(IF, woke);
    echoHandshake();
    const bool closed = readReg(EXTKEYIN) & EXTKEYIN_LID_CLOSED;
    if (closed != lidClosed) {
        lidClosed = closed;
        setBacklights(!closed);
        // Whether closing raises an interrupt is not documented; opening does.
        writeReg(IE, closed ? u32(IRQ_LID_OPEN) : kAwakeInterrupts);
    }
    if (woke & (IRQ_VCOUNT | IRQ_LID_OPEN) || closed)
        sendInputs();
}
