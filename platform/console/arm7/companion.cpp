// The ARM7 side: the least that lets the ARM9 go on at once. It answers the start-up handshake,
// then halts in the BIOS for good. With IE zero no interrupt ever wakes it.
#include "../bios_calls.h"
#include "../handshake.h"
#include "nds/registers.h"

extern "C" [[noreturn]] void companionMain() {
    writeReg(IPCSYNC, 0);
    while ((readReg(IPCSYNC) & IPCSYNC_IN_MASK) != kArm9Hello) {
    }
    writeReg(IPCSYNC, static_cast<u16>(kArm7Answer << IPCSYNC_OUT_SHIFT));
    writeReg(IE, 0);
    for (;;)
        biosHalt();
}
