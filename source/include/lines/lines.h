#pragma once
// The demo's two rasterisers. Both take any int coordinates: a segment is clipped once, before its
// loop, to the 256x192 framebuffer, and draws exactly the pixels the same segment would draw on an
// unbounded canvas that fall inside. The per-pixel loops carry no bounds test and no division.
//
// Both walk from the start point along the major axis (x when |dx| >= |dy|, else y), one step per
// pixel or column, and move across the minor axis as the demo's octant does, mirrored and swapped
// for the other seven. Set-up arithmetic is 64-bit, so no coordinate can overflow it.
//
// On the console all of it runs from ITCM (ITCM_CODE), so that no fetch waits on main RAM.
#include <nds.h>

// A grey level L of 0-31 in each of the three 5-bit channels, L | L << 5 | L << 10: shifts and
// additions that come to L * 1057. Level 31 is white.
inline constexpr uint32 greyOf(uint32 level) {
    return level | level << 5 | level << 10;
}
static_assert(greyOf(31) == kWhite, "level 31 is the console's white");

ITCM_CODE inline void swapInt(int* x, int* y) {
    int t = *x;
    *x = *y;
    *y = t;
}

namespace lineDetail {

typedef long long Wide;

inline constexpr int kWidth = SCREEN_WIDTH;
inline constexpr int kHeight = SCREEN_HEIGHT;

ITCM_CODE inline Wide magnitude(Wide v) {
    return v < 0 ? -v : v;
}

// Division rounding toward minus and plus infinity, for b > 0.
ITCM_CODE inline Wide floorDiv(Wide a, Wide b) {
    Wide q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}
ITCM_CODE inline Wide ceilDiv(Wide a, Wide b) {
    return -floorDiv(-a, b);
}

// A closed interval of step indices; empty when first > last.
struct Steps {
    Wide first;
    Wide last;
};

ITCM_CODE inline Steps meet(Steps a, Steps b) {
    return {a.first > b.first ? a.first : b.first, a.last < b.last ? a.last : b.last};
}

// The steps k in [0, count] whose coordinate start + sign * k lies in [0, extent).
ITCM_CODE inline Steps within(Wide start, int sign, Wide count, int extent) {
    Steps inside = sign > 0 ? Steps{-start, extent - 1 - start} : Steps{start - extent + 1, start};
    return meet(inside, {0, count});
}

// One segment seen along its major axis u and minor axis v. Element (u, v) of the framebuffer is
// u * uStride + v * vStride.
struct Axes {
    Wide u0, v0; // start point
    Wide du, dv; // end minus start
    int uExtent, vExtent;
    int uStride, vStride;
    bool steep;
};

ITCM_CODE inline Axes axesOf(int x0, int x1, int y0, int y1) {
    Axes a{x0, y0, Wide(x1) - x0, Wide(y1) - y0, kWidth, kHeight, 1, kWidth, false};
    if (magnitude(a.dv) > magnitude(a.du)) {
        a = {y0, x0, a.dv, a.du, kHeight, kWidth, kWidth, 1, true};
    }
    return a;
}

ITCM_CODE inline int signOf(Wide v) {
    return v < 0 ? -1 : 1;
}

// The plain line's walk from its first visible pixel, count steps on. A function of its own, so
// that the loop's few values get registers to themselves rather than share them with the
// clipping's 64-bit set-up; count is at most 255, so 32 bits hold it. Every pointer it forms is a
// pixel of the framebuffer.
ITCM_CODE __attribute__((noinline)) inline void walkNormal(uint16* pixel, uint32 cumul, uint32 rise,
                                                           uint32 overflow, int majorStep,
                                                           int minorStep, uint16 colour,
                                                           int count) {
    *pixel = colour;
    const int diagonalStep = majorStep + minorStep;
    // Unrolled, the loop takes one taken branch for four pixels.
#pragma GCC unroll 4
    for (; count > 0; --count) {
        // One comparison, whose outcome selects the next values rather than jumping: the minor
        // steps of a line come in no pattern a branch predictor learns (the console's ARM9 has
        // none, and runs both selections as conditional instructions).
        const bool minor = cumul >= overflow;
        cumul = minor ? cumul - overflow : cumul + rise;
        pixel += minor ? diagonalStep : majorStep;
        *pixel = colour;
    }
}

// The grey pairs of the columns in one band. yf is the 8.8 minor coordinate of the first column:
// the upper pixel sits at its integer part and takes level 31 - c2, the lower pixel one row (or,
// for a steep segment, one column) further takes c2 = fraction * 31 / 256. In a band at an edge
// only the half inside the framebuffer is written. count is at least 1 and at most 256.
template <bool steep, bool upper, bool lower>
__attribute__((always_inline)) inline void drawPairs(uint16* vram, int u, int uSign, int yf,
                                                     int grad, int count) {
    constexpr int uStride = steep ? kWidth : 1;
    constexpr int vStride = steep ? 1 : kWidth;
    // Each half of the pair has a pointer of its own, to its pixel at minor offset 0, and both
    // take the same offset in bytes: two stores with a register offset on the console, whose
    // 16-bit stores take no offset as large as a row. Both pointers stay on pixels of the
    // framebuffer: they move on only when another column follows.
    char* upperColumn = reinterpret_cast<char*>(vram + u * uStride);
    char* lowerColumn = reinterpret_cast<char*>(vram + u * uStride + vStride);
    const int columnStep = uSign * uStride * int(sizeof(uint16));
    // The 8.8 coordinate doubled: for rows of 256 pixels its row part, fraction cleared, is then
    // the row's offset in bytes, and the fraction keeps its eight bits one place up. As wide as a
    // pointer, so that the offset is added without widening on a 64-bit host.
    static_assert(SCREEN_WIDTH * sizeof(uint16) == 2 << 8,
                  "the doubled 8.8 row part is a row's offset in bytes only for rows of 256 "
                  "pixels");
    long v = long(yf) * 2;
    const long vStep = long(grad) * 2;
    const auto drawPair = [&] {
        const long offset = steep ? (v >> 9) * long(sizeof(uint16)) : (v & ~0x1FF);
        const int lowerGrey = int(greyOf(uint32((v & 0x1FF) * 31) >> 9));
        // The upper level is 31 - c2, so its grey is white with the lower grey's bits cleared:
        // one instruction, where a 16-bit subtraction from white costs the console's compiler
        // two more to clear the upper half of the lower grey first.
        if constexpr (upper)
            *reinterpret_cast<uint16*>(upperColumn + offset) = uint16(kWhite ^ lowerGrey);
        if constexpr (lower)
            *reinterpret_cast<uint16*>(lowerColumn + offset) = uint16(lowerGrey);
    };
    drawPair();
    // Eight columns a pass: one taken branch for eight pairs.
#pragma GCC unroll 8
    for (; count > 1; --count) {
        v += vStep;
        upperColumn += columnStep;
        lowerColumn += columnStep;
        drawPair();
    }
}

// The columns i of steps whose upper row yf(i) >> 8, with yf(i) = base + i * grad, lies in
// [ra, rb].
ITCM_CODE inline Steps rowsWithin(Steps steps, Wide base, Wide grad, Wide ra, Wide rb) {
    if (grad > 0)
        return meet(steps,
                    {ceilDiv(ra * 256 - base, grad), floorDiv((rb + 1) * 256 - 1 - base, grad)});
    if (grad < 0)
        return meet(steps,
                    {ceilDiv(base - (rb + 1) * 256 + 1, -grad), floorDiv(base - ra * 256, -grad)});
    const Wide row = base >> 8;
    return (row >= ra && row <= rb) ? steps : Steps{1, 0};
}

template <bool steep, bool upper, bool lower>
__attribute__((always_inline)) inline void drawBand(uint16* vram, const Axes& a, Steps steps,
                                                    Wide base, int grad) {
    if (steps.first > steps.last)
        return;
    const int uSign = signOf(a.du);
    drawPairs<steep, upper, lower>(vram, int(a.u0 + uSign * steps.first), uSign,
                                   int(base + steps.first * grad), grad,
                                   int(steps.last - steps.first + 1));
}

template <bool steep>
__attribute__((always_inline)) inline void drawClippedPairs(uint16* vram, const Axes& a,
                                                            Steps steps, Wide base, int grad) {
    // Upper row -1 shows only the lower pixel, the last row only the upper one.
    const Wide lastRow = a.vExtent - 1;
    const Steps lowerOnly = rowsWithin(steps, base, grad, -1, -1);
    const Steps both = rowsWithin(steps, base, grad, 0, lastRow - 1);
    const Steps upperOnly = rowsWithin(steps, base, grad, lastRow, lastRow);
    // In order of increasing column: the rows rise with grad or fall against it.
    if (grad >= 0)
        drawBand<steep, false, true>(vram, a, lowerOnly, base, grad);
    else
        drawBand<steep, true, false>(vram, a, upperOnly, base, grad);
    drawBand<steep, true, true>(vram, a, both, base, grad);
    if (grad >= 0)
        drawBand<steep, true, false>(vram, a, upperOnly, base, grad);
    else
        drawBand<steep, false, true>(vram, a, lowerOnly, base, grad);
}

// The clipped pairs for each major axis, as functions that are not templates, so that ITCM_CODE
// places them (nds/placement.h): the templates above always inline into these.
ITCM_CODE inline void drawClippedShallow(uint16* vram, const Axes& a, Steps steps, Wide base,
                                         int grad) {
    drawClippedPairs<false>(vram, a, steps, base, grad);
}
ITCM_CODE inline void drawClippedSteep(uint16* vram, const Axes& a, Steps steps, Wide base,
                                       int grad) {
    drawClippedPairs<true>(vram, a, steps, base, grad);
}

// Rows (minor units) per column in 8.8 fixed point, rounded toward zero, |result| <= 256. The
// hardware divider takes it whenever both operands fit in 32 bits.
ITCM_CODE inline int gradientOf(Wide rise, Wide run) {
    if (run == 0)
        return 0;
    const Wide num = rise * 256;
    if (num >= INT32_MIN && num <= INT32_MAX && run <= INT32_MAX)
        return int(div32(int32(num), int32(run)));
    return int(num / run);
}

} // namespace lineDetail

// Bresenham's line in its accumulator form: one pixel of colour c per step along the major axis,
// the minor coordinate advancing when the accumulator, started at half the major length, passes
// the major length. Writes only pixels of the segment, each once, in order from (xi, yi).
ITCM_CODE inline void drawNormalLine(int xi, int xf, int yi, int yf, int c, uint16* vram) {
    using namespace lineDetail;
    const Axes a = axesOf(xi, xf, yi, yf);
    const int uSign = signOf(a.du), vSign = signOf(a.dv);
    // n and m are below 2^32, so n * m and everything derived from it fit in 64 unsigned bits.
    const unsigned long long n = magnitude(a.du), m = magnitude(a.dv), half = n / 2;

    Steps steps = within(a.u0, uSign, n, a.uExtent);
    // The minor offset after step i is k(i) = (half + i * m) / n, which never decreases; the
    // visible minor offsets [ka, kb] bound i from both sides.
    const Steps minor = within(a.v0, vSign, m, a.vExtent);
    if (steps.first > steps.last || minor.first > minor.last)
        return;
    if (minor.first > 0) {
        const unsigned long long ka = minor.first;
        steps = meet(steps, {Wide((ka * n - half + m - 1) / m), Wide(n)});
    }
    if (minor.last < Wide(m)) {
        const unsigned long long kb = minor.last;
        steps = meet(steps, {0, Wide(((kb + 1) * n - half - 1) / m)});
    }
    if (steps.first > steps.last)
        return;

    // A walk that starts at its first step takes no division here.
    unsigned long long k = 0, first = half;
    if (steps.first > 0) {
        const unsigned long long acc = half + static_cast<unsigned long long>(steps.first) * m;
        k = acc / n;
        first = acc % n;
    }
    const Wide u = a.u0 + uSign * steps.first;
    const Wide v = a.v0 + vSign * Wide(k);
    long at = long(u) * a.uStride + long(v) * a.vStride;
    const long majorStep = uSign * a.uStride, minorStep = vSign * a.vStride;

    // The error accumulator: cumul + m >= n is tested as cumul >= n - m, so that 32 bits hold
    // every value of the walk.
    const uint32 rise = uint32(m), overflow = uint32(n - m);
    walkNormal(vram + at, uint32(first), rise, overflow, int(majorStep), int(minorStep), uint16(c),
               int(steps.last - steps.first));
}

// Wu's two-pixel column scheme with every column alike: for each column from x1 to x2 (each row,
// for a steep segment) two adjacent grey pixels whose levels sum to 31, split by the fraction of
// an 8.8 coordinate that starts half a step in and advances by the slope from the divider.
ITCM_CODE inline void drawAALine(int x1, int x2, int y1, int y2, uint16* vram) {
    using namespace lineDetail;
    const Axes a = axesOf(x1, x2, y1, y2);
    const Wide n = magnitude(a.du);
    const int grad = gradientOf(a.dv, n);
    const Wide base = a.v0 * 256 + (grad >> 1);
    const Steps steps = within(a.u0, signOf(a.du), n, a.uExtent);
    if (steps.first > steps.last)
        return;

    // Wholly inside: one band of full pairs, and the set-up takes no division but the slope's.
    const Wide firstRow = (base + steps.first * grad) >> 8;
    const Wide lastRow = (base + steps.last * grad) >> 8;
    const bool pairsInside =
        firstRow >= 0 && lastRow >= 0 && firstRow <= a.vExtent - 2 && lastRow <= a.vExtent - 2;
    if (a.steep) {
        if (pairsInside)
            drawBand<true, true, true>(vram, a, steps, base, grad);
        else
            drawClippedSteep(vram, a, steps, base, grad);
    } else {
        if (pairsInside)
            drawBand<false, true, true>(vram, a, steps, base, grad);
        else
            drawClippedShallow(vram, a, steps, base, grad);
    }
}
