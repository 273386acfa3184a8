#pragma once
// What the viewer drives: a console that runs one displayed frame at a time with the keys held
// through it, and shows two screens. The simulated console and the emulator core are two of them.
#include <array>
#include <cstdint>

inline constexpr int kScreenWidth = 256;
inline constexpr int kScreenHeight = 192;
// Both screens, upper first, as the console's 15-bit pixels.
typedef std::array<uint16_t, kScreenWidth * kScreenHeight * 2> Screens;

class Machine {
  public:
    virtual ~Machine() = default;
    // keys are KEYPAD_BITS.
    virtual void runFrame(uint16_t keys) = 0;
    virtual const Screens& screens() const = 0;
};
