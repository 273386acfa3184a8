// The ARM7 side: the least that lets the ARM9 go on at once. It answers the start-up handshake,
// then halts in the BIOS for good. With IE zero no interrupt ever wakes it.
#include "../bios_calls.h"
#include "../handshake.h"
#include "nds/registers.h"

extern "C" [[noreturn]] void companionMain() {
    writeReg(IPCSYNC, 0);
    while ((readReg(IPCSYNC) & kIpcSyncOtherMask) != kArm9Hello) {
    }
    writeReg(IPCSYNC, static_cast<u16>(kArm7Answer << kIpcSyncOwnShift));
    writeReg(IE, 0);
    for (;;)
        biosHalt();
}
