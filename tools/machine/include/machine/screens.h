#pragma once
// Both screens of the console, upper first, as its 15-bit pixels: what every machine that runs the
// demo shows, the simulated console and the emulators alike.
#include "nds/io.h"
#include <array>
#include <cstddef>
#include <cstdint>

// The same type as sim::Console's screens.
typedef std::array<uint16_t, 2 * SCREEN_PIXELS> Screens;

// The both-screens dump (vexlo-view --dump, and each frame the melonDS harness writes): the
// pixels above as little-endian 16-bit words, sizeof(Screens) bytes.
inline void writeDump(const Screens& screens, uint8_t* bytes) {
    for (size_t i = 0; i < screens.size(); ++i) {
        bytes[2 * i] = uint8_t(screens[i]);
        bytes[2 * i + 1] = uint8_t(screens[i] >> 8);
    }
}
inline Screens readDump(const uint8_t* bytes) {
    Screens screens;
    for (size_t i = 0; i < screens.size(); ++i)
        screens[i] = uint16_t(bytes[2 * i] | bytes[2 * i + 1] << 8);
    return screens;
}

inline const uint16_t* upperScreen(const Screens& s) {
    return s.data();
}
inline const uint16_t* lowerScreen(const Screens& s) {
    return s.data() + SCREEN_PIXELS;
}
