#pragma once
// A framebuffer with a canary border of 64 rows' worth of guard pixels on each side, so that a
// write just outside shows up as a changed guard (and one further out under ASan).
#include "nds/io.h"
#include <algorithm>
#include <cstdint>
#include <vector>

class GuardedFramebuffer {
  public:
    static constexpr int kPixels = SCREEN_PIXELS;
    static constexpr int kGuard = 64 * SCREEN_WIDTH;
    static constexpr uint16_t kCanary = 0xDEAD; // bit 15 set: no drawing of ours stores it

    explicit GuardedFramebuffer(uint16_t fill = 0) : memory_(kPixels + 2 * kGuard, kCanary) {
        std::fill(pixels(), pixels() + kPixels, fill);
    }
    uint16_t* pixels() { return memory_.data() + kGuard; }
    const uint16_t* pixels() const { return memory_.data() + kGuard; }
    uint16_t at(int x, int y) const { return pixels()[y * SCREEN_WIDTH + x]; }
    bool guardsIntact() const {
        auto isCanary = [](uint16_t v) { return v == kCanary; };
        return std::all_of(memory_.begin(), memory_.begin() + kGuard, isCanary) &&
               std::all_of(memory_.end() - kGuard, memory_.end(), isCanary);
    }

  private:
    std::vector<uint16_t> memory_;
};
