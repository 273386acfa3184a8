// Key state as two snapshots, taken once a frame; what is newly down is a bit operation on them.
// The ARM9's own keys come from KEYINPUT, X, Y, the pen and the lid from the companion.
#include "nds/input.h"
#include "companion_inputs.h"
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
    receiveCompanionInputs();
    current = static_cast<u16>((~readReg(KEYINPUT) & KEYINPUT_KEYS_MASK) | companionKeys());
}

uint32 keysDown() {
    tracePlatformCall(PlatformCall::keysDown);
    return current & ~previous;
}

uint32 keysHeld() {
    tracePlatformCall(PlatformCall::keysHeld);
    return current;
}
