// The ARM7 program: the companion between halts in the BIOS. Halt returns once an interrupt that
// IE enables is pending, with IME off, so no handler is needed.
#include "arm7/companion.h"
#include "console/bios_calls.h"

extern "C" [[noreturn]] void companionMain() {
    companionStart();
    for (;;) {
        companionStep();
        biosHalt();
    }
}
