// The BIOS calls of the simulated console: the wait for vertical blank, in the console in use.
#include "nds/backend.h"
#include "sim/console.h"

void swiWaitForVBlank() {
    sim::Console::bound().waitForVBlank();
}
