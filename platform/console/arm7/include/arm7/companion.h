#pragma once
// What the ARM7 does for a program, as a console's own software would: answer the ARM9's start-up
// handshake, keep the backlights on, with the lid closed turn them off and idle until it opens,
// and once a frame hand the ARM9 what only the ARM7 reads: X, Y, the touch screen and the lid
// (nds/companion_link.h). The ARM9 side never waits on it after start-up.

// Once, at start: the backlights on (a loader may leave them off), and the interrupts that wake
// the companion from its halt: a vertical blank (to look at the lid once a frame) and the ARM9's
// IPCSYNC.
void companionStart();
// After each wake: acknowledges what woke it, echoes the ARM9's IPCSYNC nibble, follows the lid,
// and after a vertical blank or the lid's opening sends the inputs. With the lid closed only its
// opening wakes the companion.
void companionStep();
