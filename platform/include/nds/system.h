#pragma once
// BIOS call 5: returns after a vertical-blank interrupt taken after the call. Needs DISPSTAT's
// vblank IRQ enable, IE bit 0, IME and a dispatcher that records the bit in BIOS_IRQ_FLAGS.
void swiWaitForVBlank();
