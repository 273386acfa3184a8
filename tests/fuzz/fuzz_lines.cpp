// Both rasterisers on any six ints: segment, colour and the framebuffer's fill. After every call
// nothing outside the framebuffer has changed, and the drawing is exactly the unbounded canvas's
// cropped, so the plain line is connected with its visible end points exact and every
// anti-aliased pair sums to 31.
#include "fuzz/fuzz_checks.h"
#include "sim/console.h"
#include "support/checked_rasterisers.h"
#include <algorithm>
#include <cstring>

// The anti-aliased rasteriser divides through the simulated console's divider.
static sim::Console console;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int v[6] = {};
    std::memcpy(v, data, std::min(size, sizeof v));
    const uint16_t fill = uint16_t(0x8000 | (v[5] & RGB15_MASK)); // bit 15: never drawn
    const uint16_t colour = uint16_t(v[4] & RGB15_MASK);
    static GuardedFramebuffer fb;
    std::fill(fb.pixels(), fb.pixels() + SCREEN_PIXELS, fill);
    for (const Rasteriser& r : rasterisers()) {
        r.row.draw(v[0], v[1], v[2], v[3], colour, fb.pixels());
        checkDrawing(fb, r, v[0], v[1], v[2], v[3], colour, fill);
    }
    return 0;
}
