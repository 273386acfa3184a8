/*
 * Compares a drawn framebuffer with the expected writes by setting each of those pixels back to
 * fill, so that whatever still differs from fill was drawn off the segment. The first mismatch
 * gives the message.
 */
#include "support/reference_check.h"

std::string differenceFromReference(GuardedFramebuffer& fb,
                                    const std::vector<reference::Write>& want, uint16_t fill) {
    if (!fb.guardsIntact())
        return "wrote outside the framebuffer";
    std::string wrong;
    for (const reference::Write& w : want) {
        uint16_t& p = fb.pixels()[w.y * SCREEN_WIDTH + w.x];
        if (p != w.value && wrong.empty())
            wrong = "pixel (" + std::to_string(w.x) + ", " + std::to_string(w.y) + ") is " +
                    std::to_string(p) + ", want " + std::to_string(w.value) +
                    ": differs from the unbounded canvas";
        // Because of this reset a pixel may appear in want only once.
        p = fill;
    }
    for (int i = 0; i < GuardedFramebuffer::kPixels; ++i)
        if (fb.pixels()[i] != fill) {
            if (wrong.empty())
                wrong = "pixel (" + std::to_string(i % SCREEN_WIDTH) + ", " +
                        std::to_string(i / SCREEN_WIDTH) + ") written off the segment";
            fb.pixels()[i] = fill;
        }
    return wrong;
}
