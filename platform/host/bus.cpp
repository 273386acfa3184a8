// The host's side of the seam: every register access, memory look-up and trace of the platform
// layer lands in the one simulated console in use (the BIOS wait is in bios.cpp).
#include "nds/backend.h"
#include "sim/console.h"

using sim::Console;

namespace {

// The ARM9's unless a thread runs code of the other processor (sim::OnRegisters).
thread_local sim::RegisterFile* current = nullptr;

sim::RegisterFile& registers() {
    return current ? *current : Console::bound().registers();
}

} // namespace

namespace sim {

OnRegisters::OnRegisters(RegisterFile& registers) : previous_(current) {
    current = &registers;
}

OnRegisters::~OnRegisters() {
    current = previous_;
}

} // namespace sim

u8 hostRead8(uint32 address) {
    return u8(registers().read(address, 1));
}
u16 hostRead16(uint32 address) {
    return u16(registers().read(address, 2));
}
u32 hostRead32(uint32 address) {
    return registers().read(address, 4);
}
void hostWrite8(uint32 address, u8 value) {
    registers().write(address, 1, value);
}
void hostWrite16(uint32 address, u16 value) {
    registers().write(address, 2, value);
}
void hostWrite32(uint32 address, u32 value) {
    registers().write(address, 4, value);
}
void* hostMemory(uint32 address, uint32 bytes) {
    return Console::bound().memory(address, bytes);
}
void hostTrace(PlatformCall call) {
    Console::bound().trace(call);
}
