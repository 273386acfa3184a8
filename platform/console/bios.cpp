#include "bios_calls.h"
#include "nds/system.h"

void swiWaitForVBlank() {
    biosVBlankIntrWait();
}
