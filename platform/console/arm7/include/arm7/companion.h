#pragma once
// What the ARM7 does for the demo, as a console's own software would: answer the ARM9's start-up
// handshake, keep the backlights on, and with the lid closed turn them off and idle until it
// opens. The ARM9 side never waits on it after start-up.

// Once, at start: the backlights on (a loader may leave them off), and the interrupts that wake
// the companion from its halt: a vertical blank (to look at the lid once a frame) and the ARM9's
// IPCSYNC.
void companionStart();
// After each wake: acknowledges what woke it, echoes the ARM9's IPCSYNC nibble, and follows the
// lid. With the lid closed only its opening wakes the companion.
void companionStep();
