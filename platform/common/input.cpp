// Key state as two snapshots, taken once a frame; what is newly down is a bit operation on them.
#include "nds/input.h"
#include "nds/key_state.h"
#include "nds/registers.h"

namespace {
u16 current = 0;
u16 previous = 0;
} // namespace

void resetKeyState() {
    current = 0;
    previous = 0;
}

void scanKeys() {
    tracePlatformCall(PlatformCall::scanKeys);
    previous = current;
    current = static_cast<u16>(~readReg(KEYINPUT) & KEYINPUT_KEYS_MASK);
}

uint32 keysDown() {
    tracePlatformCall(PlatformCall::keysDown);
    return current & ~previous;
}

uint32 keysHeld() {
    tracePlatformCall(PlatformCall::keysHeld);
    return current;
}
