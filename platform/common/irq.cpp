// The interrupt dispatcher the BIOS calls through DTCM+0x3FFC, in IRQ mode. It acknowledges
// everything enabled and pending and records it where VBlankIntrWait looks; without both the wait
// never returns. An ordinary AAPCS function: it clobbers only r0-r3 and r12 and returns with bx
// lr, as the BIOS expects. It lives in ITCM so that it never waits on main RAM. The simulated
// console runs this same function for every interrupt it takes.
#include "nds/placement.h"
#include "nds/registers.h"

extern "C" ITCM_CODE ARM_CODE void irqDispatch() {
    const u32 pending = readReg(IE) & readReg(IF);
    writeReg(IF, pending);
    writeReg(BIOS_IRQ_FLAGS, readReg(BIOS_IRQ_FLAGS) | pending);
}
