#pragma once
// BIOS calls from ARM state, where the call number sits in bits 16-23 of the SWI comment. The
// BIOS may change r0-r3 and r12; it runs on the supervisor stack and then the system one.

// Call 5, VBlankIntrWait: returns after a vertical-blank interrupt taken after the call.
inline void biosVBlankIntrWait() {
    asm volatile("swi 0x50000" ::: "r0", "r1", "r2", "r3", "r12", "memory");
}

// Call 6, Halt: sleeps until an enabled interrupt is pending.
inline void biosHalt() {
    asm volatile("swi 0x60000" ::: "r0", "r1", "r2", "r3", "r12", "memory");
}
