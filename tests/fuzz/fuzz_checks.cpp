// The fuzzers' checks, built without the fuzzer's coverage hooks: they compare whole
// framebuffers, and a hook on each of those comparisons would make every run a hundred times
// slower without telling the fuzzer anything about the code under test.
#include "fuzz_checks.h"
#include "reference_check.h"
#include <cstdio>
#include <cstdlib>

namespace {

void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "%s\n", what);
        std::abort();
    }
}

void compare(GuardedFramebuffer& fb, const std::vector<reference::Write>& want, uint16_t fill) {
    const std::string wrong = differenceFromReference(fb, want, fill);
    check(wrong.empty(), wrong.c_str());
}

bool inside(int x, int y) {
    return x >= 0 && x < 256 && y >= 0 && y < 192;
}

} // namespace

void checkNormalLine(GuardedFramebuffer& fb, int x0, int x1, int y0, int y1, uint16_t colour,
                     uint16_t fill) {
    if (inside(x0, y0))
        check(fb.at(x0, y0) == colour, "start point missing");
    if (inside(x1, y1))
        check(fb.at(x1, y1) == colour, "end point missing");
    compare(fb, reference::normalLine(x0, x1, y0, y1, colour), fill);
}

void checkAALine(GuardedFramebuffer& fb, int x0, int x1, int y0, int y1, uint16_t fill) {
    compare(fb, reference::aaLine(x0, x1, y0, y1), fill);
}
