/*
 * Forwards the frame wait straight to the BIOS's vertical-blank call.
 */
#include "console/bios_calls.h"
#include "nds/backend.h"

void swiWaitForVBlank() {
    biosVBlankIntrWait();
}
