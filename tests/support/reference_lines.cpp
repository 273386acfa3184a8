/*
 * Computes line pixels directly from a column or row number, with no state carried from one to the
 * next. walkOf turns a segment into steps along its longer axis, normalLine and aaLine work out
 * the other coordinate for each visible step, and put swaps the axes back and drops what is off
 * the screen.
 */
#include "support/reference_lines.h"
#include "nds/io.h"
#include <string_view>

namespace reference {

namespace {

typedef __int128 Big;

constexpr int kWidth = SCREEN_WIDTH, kHeight = SCREEN_HEIGHT;

Big absolute(Big v) {
    return v < 0 ? -v : v;
}

// Rounds down where C++ division rounds toward zero: -1 over 256 gives -1, not 0.
Big floorDiv(Big a, Big b) {
    Big q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// The segment along its major axis: u steps by uSign per pixel from u0, for n + 1 pixels.
struct Walk {
    Big u0, v0, du, dv, n;
    int uSign;
    int uExtent, vExtent;
    bool steep;
};

Walk walkOf(int x0, int x1, int y0, int y1) {
    const Big dx = Big(x1) - x0, dy = Big(y1) - y0;
    // A tie counts as not steep, so an exact diagonal is walked along x.
    if (absolute(dy) > absolute(dx))
        return {y0, x0, dy, dx, absolute(dy), dy < 0 ? -1 : 1, kHeight, kWidth, true};
    return {x0, y0, dx, dy, absolute(dx), dx < 0 ? -1 : 1, kWidth, kHeight, false};
}

// Checks v alone, since callers loop u within its extent, and does so before narrowing v to int.
void put(std::vector<Write>& out, const Walk& w, Big u, Big v, uint16_t value) {
    if (v < 0 || v >= w.vExtent)
        return;
    out.push_back(w.steep ? Write{int(v), int(u), value} : Write{int(u), int(v), value});
}

} // namespace

std::vector<Write> normalLine(int xi, int xf, int yi, int yf, uint16_t colour) {
    const Walk w = walkOf(xi, xf, yi, yf);
    const Big m = absolute(w.dv), vSign = w.dv < 0 ? -1 : 1;
    std::vector<Write> out;
    for (int u = 0; u < w.uExtent; ++u) {
        const Big i = (u - w.u0) * w.uSign;
        if (i < 0 || i > w.n)
            continue;
        // After i steps the accumulator, started at n / 2, has passed n this many times.
        const Big k = w.n == 0 ? 0 : (w.n / 2 + i * m) / w.n;
        // From (5, 5) to (200, 160), n is 195 and m is 155: step 3 gives (97 + 465) / 195 = 2, so
        // column 8 is in row 7.
        put(out, w, u, w.v0 + vSign * k, colour);
    }
    return out;
}

std::vector<Write> aaLine(int x1, int x2, int y1, int y2) {
    const Walk w = walkOf(x1, x2, y1, y2);
    const Big grad = w.n == 0 ? 0 : (w.dv * 256) / w.n; // C++ division truncates toward zero
    const Big base = w.v0 * 256 + floorDiv(grad, 2);
    std::vector<Write> out;
    for (int u = 0; u < w.uExtent; ++u) {
        const Big i = (u - w.u0) * w.uSign;
        if (i < 0 || i > w.n)
            continue;
        const Big yf = base + i * grad;
        const Big row = floorDiv(yf, 256);
        // Rounding row down keeps this within 0 to 255 even above the screen, so lower is at most
        // 30 and the upper pixel is at least 1.
        const int fraction = int(yf - row * 256);
        const int lower = fraction * 31 / 256;
        put(out, w, u, row, uint16_t((31 - lower) * 1057));
        put(out, w, u, row + 1, uint16_t(lower * 1057));
    }
    return out;
}

ClosedForm closedFormOf(const char* id) {
    static const struct {
        const char* id;
        ClosedForm form;
    } forms[] = {
        {"plain", normalLine},
        {"aa", [](int x0, int x1, int y0, int y1, uint16_t) { return aaLine(x0, x1, y0, y1); }},
    };
    // Compares the text of the ids, not their addresses; id must not be null.
    for (const auto& f : forms)
        if (std::string_view(f.id) == id)
            return f.form;
    return nullptr;
}

} // namespace reference
