// The fuzzers' checks, built without the fuzzer's coverage hooks: they compare whole
// framebuffers, and a hook on each of those comparisons would make every run a hundred times
// slower without telling the fuzzer anything about the code under test.
#include "fuzz/fuzz_checks.h"
#include "support/reference_check.h"
#include <cstdio>
#include <cstdlib>

void checkDrawing(GuardedFramebuffer& fb, const Rasteriser& r, int x0, int x1, int y0, int y1,
                  uint16_t colour, uint16_t fill) {
    // Pixels the walk placed, its end points among them, against the closed form's.
    const std::string wrong =
        differenceFromReference(fb, r.reference(x0, x1, y0, y1, colour), fill);
    if (!wrong.empty()) {
        std::fprintf(stderr, "%s: %s\n", r.row.function, wrong.c_str());
        std::abort();
    }
}
