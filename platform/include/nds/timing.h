#pragma once
// A 32-bit bus-cycle counter from two cascaded timers, for measuring on the console (C and C++):
// TM0 counts the bus clock (BUS_CLOCK_HZ, nds/io.h) and TM1 its overflows.
#include "nds/registers.h"

#ifdef __cplusplus
inline void startCycleCounter() {
    writeReg(timerControl(0), 0);
    writeReg(timerControl(1), 0);
    writeReg(timerCounter(0), 0); // the reload values, taken when a timer starts
    writeReg(timerCounter(1), 0);
    writeReg(timerControl(1), static_cast<u16>(TIMER_ENABLE | TIMER_CASCADE));
    writeReg(timerControl(0), TIMER_ENABLE);
}

// TM1, TM0, then TM1 again: if TM0 wrapped in between, the high half changed; read again.
inline u32 readCycleCounter() {
    for (;;) {
        const u16 high = readReg(timerCounter(1));
        const u16 low = readReg(timerCounter(0));
        if (readReg(timerCounter(1)) == high)
            return static_cast<u32>(high) << 16 | low;
    }
}
#else
#define NDS_TIMER_COUNTER(n) NDS_REG_AT(TIMER_WIDTH, TIMER_BASE_ADDR + TIMER_STRIDE * (n))
#define NDS_TIMER_CONTROL(n)                                                                       \
    NDS_REG_AT(TIMER_WIDTH, TIMER_BASE_ADDR + TIMER_CONTROL_OFFSET + TIMER_STRIDE * (n))

static inline void startCycleCounter(void) {
    NDS_TIMER_CONTROL(0) = 0;
    NDS_TIMER_CONTROL(1) = 0;
    NDS_TIMER_COUNTER(0) = 0;
    NDS_TIMER_COUNTER(1) = 0;
    NDS_TIMER_CONTROL(1) = (u16)(TIMER_ENABLE | TIMER_CASCADE);
    NDS_TIMER_CONTROL(0) = TIMER_ENABLE;
}

static inline u32 readCycleCounter(void) {
    for (;;) {
        const u16 high = NDS_TIMER_COUNTER(1);
        const u16 low = NDS_TIMER_COUNTER(0);
        if (NDS_TIMER_COUNTER(1) == high)
            return (u32)high << 16 | low;
    }
}
#endif
