#pragma once
// Both screens of the console, upper first, as its 15-bit pixels: what every machine that runs the
// demo shows, the simulated console and the emulators alike.
#include "nds/io.h"
#include <array>
#include <cstdint>

inline constexpr int kScreenWidth = SCREEN_WIDTH;
inline constexpr int kScreenHeight = SCREEN_HEIGHT;
inline constexpr int kScreenPixels = kScreenWidth * kScreenHeight;
// The same type as sim::Console's screens.
typedef std::array<uint16_t, 2 * kScreenPixels> Screens;

inline const uint16_t* upperScreen(const Screens& s) {
    return s.data();
}
inline const uint16_t* lowerScreen(const Screens& s) {
    return s.data() + kScreenPixels;
}
