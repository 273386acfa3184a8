#include "nds/system.h"

// BIOS call 5, VBlankIntrWait, from ARM state (the call number sits in bits 16-23). The BIOS may
// change r0-r3 and r12; it runs on the supervisor stack and then the system one.
void swiWaitForVBlank() {
    asm volatile("swi 0x50000" ::: "r0", "r1", "r2", "r3", "r12", "memory");
}
