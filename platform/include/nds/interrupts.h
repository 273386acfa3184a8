#pragma once
// Interrupt handlers and timers of one's own, on the console. A handler runs in the processor's
// interrupt mode on its small stack, with interrupts masked: keep it short (count, set a flag),
// and leave the drawing to main. The vertical blank's interrupt stays enabled whatever is set
// here: swiWaitForVBlank waits for it.
#include "nds/registers.h"

typedef void (*IrqHandler)(void);

// handler (or none, with 0) for every interrupt bit in mask (IRQ_TIMER0, IRQ_VBLANK, ...): it is
// called once for each time the interrupt comes, after the kit has acknowledged it.
NDS_C_LINKAGE void irqSet(u32 mask, IrqHandler handler);
// The interrupts in mask allowed to come, or no longer (never IRQ_VBLANK).
NDS_C_LINKAGE void irqEnable(u32 mask);
NDS_C_LINKAGE void irqDisable(u32 mask);

// Timer 0-3 counting up from reload at the bus clock over divider (TIMER_DIV_1 ... _1024), with
// its interrupt (IRQ_TIMER0 + the timer's bit) on each overflow, if irq; it overflows
// BUS_CLOCK_HZ / divider / (65536 - reload) times a second. timerStop stops it.
NDS_C_LINKAGE void timerStart(int timer, u16 divider, u16 reload, int irq);
NDS_C_LINKAGE void timerStop(int timer);
