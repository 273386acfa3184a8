// The host's side of the seam: every register access, memory look-up and BIOS wait of the platform
// layer lands in the one simulated console.
#include "nds/bus.h"
#include "nds/system.h"
#include "sim.h"

using sim::Console;

u8 hostRead8(uint32 address) {
    return u8(Console::instance().registers().read(address, 1));
}
u16 hostRead16(uint32 address) {
    return u16(Console::instance().registers().read(address, 2));
}
u32 hostRead32(uint32 address) {
    return Console::instance().registers().read(address, 4);
}
void hostWrite8(uint32 address, u8 value) {
    Console::instance().registers().write(address, 1, value);
}
void hostWrite16(uint32 address, u16 value) {
    Console::instance().registers().write(address, 2, value);
}
void hostWrite32(uint32 address, u32 value) {
    Console::instance().registers().write(address, 4, value);
}
void* hostMemory(uint32 address, uint32 bytes) {
    return Console::instance().memory(address, bytes);
}
void hostTrace(PlatformCall call) {
    Console::instance().trace(call);
}
void swiWaitForVBlank() {
    Console::instance().waitForVBlank();
}
