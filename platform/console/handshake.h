#pragma once
// The start-up handshake between the two processors over IPCSYNC: each writes its own nibble
// (bits 8-11) and reads the other's (bits 0-3). Neither value is 0, which is what each side
// writes first, so a stale register from the loader is not mistaken for an answer to wait on.
#include "nds/types.h"

inline constexpr u16 kArm9Hello = 0x9;
inline constexpr u16 kArm7Answer = 0x7;
