// Handlers of one's own: a second dispatcher, which irqSet puts in the BIOS's place, does what the
// start-up's does (acknowledge, record for VBlankIntrWait) and then calls the handlers. A program
// that never calls irqSet links neither, and keeps the start-up's dispatcher alone.
#include "nds/interrupts.h"
#include "nds/placement.h"

namespace {

IrqHandler handlers[32];

extern "C" ITCM_CODE ARM_CODE void irqDispatchToHandlers() {
    const u32 pending = readReg(IE) & readReg(IF);
    writeReg(IF, pending);
    writeReg(BIOS_IRQ_FLAGS, readReg(BIOS_IRQ_FLAGS) | pending);
    for (u32 bits = pending; bits != 0; bits &= bits - 1) {
        const IrqHandler handler = handlers[__builtin_ctz(bits)];
        if (handler)
            handler();
    }
}

} // namespace

void irqSet(u32 mask, IrqHandler handler) {
    for (int bit = 0; bit < 32; ++bit)
        if (mask & (1u << bit))
            handlers[bit] = handler;
    writeReg(BIOS_IRQ_HANDLER, reinterpret_cast<u32>(&irqDispatchToHandlers));
}

void irqEnable(u32 mask) {
    writeReg(IE, readReg(IE) | mask);
}

void irqDisable(u32 mask) {
    writeReg(IE, readReg(IE) & ~(mask & ~static_cast<u32>(IRQ_VBLANK)));
}

void timerStart(int timer, u16 divider, u16 reload, int irq) {
    writeReg(timerControl(timer), 0);
    writeReg(timerCounter(timer), reload);
    writeReg(timerControl(timer), static_cast<u16>(TIMER_ENABLE | (irq ? TIMER_IRQ : 0) |
                                                   (divider & TIMER_PRESCALER_MASK)));
}

void timerStop(int timer) {
    writeReg(timerControl(timer), 0);
}
