// The ARM7 side: the least that lets the ARM9 go on at once. It answers the start-up handshake,
// then halts in the BIOS for good. With IE zero no interrupt ever wakes it.
#include "../handshake.h"
#include "nds/registers.h"

extern "C" [[noreturn]] void companionMain() {
    writeReg(IPCSYNC, 0);
    while ((readReg(IPCSYNC) & kIpcSyncOtherMask) != kArm9Hello) {
    }
    writeReg(IPCSYNC, static_cast<u16>(kArm7Answer << kIpcSyncOwnShift));
    writeReg(IE, 0);
    for (;;)
        asm volatile("swi 0x60000" ::: "r0", "r1", "r2", "r3", "r12", "memory"); // Halt
}
