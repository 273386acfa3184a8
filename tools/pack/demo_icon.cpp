// Built over the native back end (the divider's arithmetic only): the packer is a host program,
// and lines.h is the same file the console draws with.
#include "pack/demo_icon.h"
#include "lines/lines.h"
#include <cstdlib>
#include <vector>

namespace {

// (5, 5)-(200, 160) scaled by 29/195 about (5, 5) onto (1, 1): the slope kept within a pixel.
constexpr int kX0 = 1, kY0 = 1, kX1 = 30, kY1 = 24;
constexpr int kBlack = 1; // palette entry 0 is transparent
constexpr int kGreys = 15;
constexpr int kTopLevel = 31;

int levelOfEntry(int entry) {
    return ((entry - kBlack) * kTopLevel + (kGreys - 1) / 2) / (kGreys - 1);
}

} // namespace

banner::Icon demoIcon() {
    std::vector<uint16> frame(SCREEN_PIXELS, 0);
    drawAALine(kX0, kX1, kY0, kY1, frame.data());
    banner::Icon icon;
    for (int entry = kBlack; entry < kBlack + kGreys; ++entry)
        icon.palette[size_t(entry)] = greyOf(levelOfEntry(entry));
    for (int y = 0; y < banner::kIconSide; ++y)
        for (int x = 0; x < banner::kIconSide; ++x) {
            const int level = (frame[size_t(y * SCREEN_WIDTH + x)] & 0x1F);
            int best = kBlack;
            for (int entry = kBlack; entry < kBlack + kGreys; ++entry)
                if (std::abs(levelOfEntry(entry) - level) < std::abs(levelOfEntry(best) - level))
                    best = entry;
            icon.pixels[size_t(y * banner::kIconSide + x)] = uint8_t(best);
        }
    return icon;
}
