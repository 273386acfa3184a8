// Every other segment: all octants, points, clipping at every edge, and coordinates over the
// whole int range. The reference is the unbounded canvas of reference_lines, cropped.
#include "lines/lines.h"
#include "support/canvas.h"
#include "support/checked_rasterisers.h"
#include "support/reference_check.h"
#include <climits>
#include <cstdlib>
#include <gtest/gtest.h>
#include <random>

namespace {

constexpr uint16_t kColour = 0x2A95;
constexpr uint16_t kBackground = 0x8000; // never stored by a drawing

struct Segment {
    int x0, x1, y0, y1;
};

std::ostream& operator<<(std::ostream& os, Segment s) {
    return os << "(" << s.x0 << ", " << s.y0 << ") to (" << s.x1 << ", " << s.y1 << ")";
}

// Draws s and compares it with the reference: every predicted pixel, and nothing else changed.
::testing::AssertionResult matchesReference(Segment s, const Rasteriser& r) {
    static GuardedFramebuffer fb(kBackground);
    r.row.draw(s.x0, s.x1, s.y0, s.y1, kColour, fb.pixels());
    const std::string wrong =
        differenceFromReference(fb, r.reference(s.x0, s.x1, s.y0, s.y1, kColour), kBackground);
    if (!wrong.empty())
        return ::testing::AssertionFailure() << r.row.function << " " << s << ": " << wrong;
    return ::testing::AssertionSuccess();
}

// Each rasteriser matches the reference for s.
::testing::AssertionResult allMatchReference(Segment s) {
    for (const Rasteriser& r : rasterisers())
        if (::testing::AssertionResult result = matchesReference(s, r); !result)
            return result;
    return ::testing::AssertionSuccess();
}

// Coordinates at and around every edge, and far beyond.
constexpr int W = SCREEN_WIDTH, H = SCREEN_HEIGHT;
const std::vector<int> kEdgeValues = {INT_MIN, -70000, -300,  -2,    -1,     0,     1,
                                      H / 2,   H - 2,  H - 1, H,     H + 1,  W - 2, W - 1,
                                      W,       W + 1,  600,   70000, INT_MAX};

TEST(ClippedLines, MatchTheUnboundedCanvasAtEveryEdge) {
    for (int x0 : kEdgeValues)
        for (int y0 : kEdgeValues)
            for (int x1 : {-1, 0, W / 2, W - 1, W, INT_MAX})
                for (int y1 : {-1, 0, 100, H - 1, H, INT_MIN}) {
                    const Segment s{x0, x1, y0, y1};
                    ASSERT_TRUE(allMatchReference(s));
                    ASSERT_TRUE(allMatchReference(Segment{x1, x0, y1, y0}));
                }
}

TEST(ClippedLines, MatchTheUnboundedCanvasForSeededRandomSegments) {
    std::mt19937 rng(20261218);
    // Half near the screen, a quarter a little way out, a quarter anywhere in int.
    auto coordinate = [&](int extent) {
        switch (rng() % 4) {
        case 0:
        case 1:
            return int(rng() % (extent + 40)) - 20;
        case 2:
            return int(rng() % 4000) - 2000;
        default:
            return int(rng());
        }
    };
    for (int n = 0; n < 4000; ++n) {
        const Segment s{coordinate(W), coordinate(W), coordinate(H), coordinate(H)};
        ASSERT_TRUE(allMatchReference(s));
    }
}

// A segment wholly inside, drawn shifted by (dx, dy) so that the framebuffer shows a window of it,
// must show exactly that window of the unshifted drawing: clipping cuts the line.
TEST(ClippedLines, ShowAWindowOfTheUnclippedDrawing) {
    std::mt19937 rng(7);
    const std::vector<std::pair<int, int>> shifts = {
        {-100, 0}, {100, 0}, {0, -80}, {0, 80}, {-250, -190}, {250, 190}, {-37, 51}, {129, -3}};
    for (int n = 0; n < 300; ++n) {
        const Segment s{int(rng() % SCREEN_WIDTH), int(rng() % SCREEN_WIDTH),
                        int(rng() % (SCREEN_HEIGHT - 1)), int(rng() % (SCREEN_HEIGHT - 1))};
        GuardedFramebuffer whole(kBackground), wholeAA(kBackground);
        drawNormalLine(s.x0, s.x1, s.y0, s.y1, kColour, whole.pixels());
        drawAALine(s.x0, s.x1, s.y0, s.y1, wholeAA.pixels());
        for (auto [dx, dy] : shifts) {
            GuardedFramebuffer part(kBackground), partAA(kBackground);
            drawNormalLine(s.x0 - dx, s.x1 - dx, s.y0 - dy, s.y1 - dy, kColour, part.pixels());
            drawAALine(s.x0 - dx, s.x1 - dx, s.y0 - dy, s.y1 - dy, partAA.pixels());
            for (int y = 0; y < SCREEN_HEIGHT; ++y)
                for (int x = 0; x < SCREEN_WIDTH; ++x) {
                    const int sx = x + dx, sy = y + dy;
                    const bool inside =
                        sx >= 0 && sx < SCREEN_WIDTH && sy >= 0 && sy < SCREEN_HEIGHT;
                    ASSERT_EQ(part.at(x, y), inside ? whole.at(sx, sy) : kBackground)
                        << s << " shifted by " << dx << "," << dy << " at " << x << "," << y;
                    // The lowest row of the unshifted pairs may reach row 192, which the window
                    // of a shift upward shows.
                    if (inside) {
                        ASSERT_EQ(partAA.at(x, y), wholeAA.at(sx, sy))
                            << s << " anti-aliased, shifted by " << dx << "," << dy;
                    }
                }
        }
    }
}

// Properties that hold for every segment inside the framebuffer, over all segments of a grid.
TEST(InsideLines, PlainLinesStepOncePerMajorUnitAndHitBothEnds) {
    for (int x0 = 0; x0 < 9; ++x0)
        for (int y0 = 0; y0 < 9; ++y0)
            for (int x1 = 0; x1 < 9; ++x1)
                for (int y1 = 0; y1 < 9; ++y1) {
                    GuardedFramebuffer fb(kBackground);
                    drawNormalLine(x0 + 100, x1 + 100, y0 + 90, y1 + 90, kColour, fb.pixels());
                    const int dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
                    const bool steep = dy > dx;
                    int count = 0;
                    for (int i = 0; i < SCREEN_PIXELS; ++i)
                        count += fb.pixels()[i] == kColour;
                    const Segment s{x0, x1, y0, y1};
                    ASSERT_EQ(count, std::max(dx, dy) + 1) << s;
                    ASSERT_EQ(fb.at(x0 + 100, y0 + 90), kColour) << s;
                    ASSERT_EQ(fb.at(x1 + 100, y1 + 90), kColour) << s;
                    // One pixel in each line across the major axis, each within one of the last.
                    int last = -1;
                    for (int u = std::min(steep ? y0 : x0, steep ? y1 : x1);
                         u <= std::max(steep ? y0 : x0, steep ? y1 : x1); ++u) {
                        int found = -1, inLine = 0;
                        for (int v = 0; v < 9; ++v) {
                            const uint16_t p =
                                steep ? fb.at(v + 100, u + 90) : fb.at(u + 100, v + 90);
                            if (p == kColour) {
                                found = v;
                                ++inLine;
                            }
                        }
                        ASSERT_EQ(inLine, 1) << s << " at " << u;
                        if (last >= 0) {
                            ASSERT_LE(std::abs(found - last), 1) << s << " gap at " << u;
                        }
                        last = found;
                    }
                }
}

TEST(InsideLines, AntiAliasedPairsSumTo31InEveryOctant) {
    for (int x0 = 0; x0 < 9; ++x0)
        for (int y0 = 0; y0 < 9; ++y0)
            for (int x1 = 0; x1 < 9; ++x1)
                for (int y1 = 0; y1 < 9; ++y1) {
                    GuardedFramebuffer fb(kBackground);
                    drawAALine(x0 + 100, x1 + 100, y0 + 90, y1 + 90, fb.pixels());
                    const Segment s{x0, x1, y0, y1};
                    const bool steep = std::abs(y1 - y0) > std::abs(x1 - x0);
                    int columns = 0;
                    for (int u = 0; u < 20; ++u) {
                        std::vector<int> levels, places;
                        for (int v = 0; v < 20; ++v) {
                            const uint16_t p =
                                steep ? fb.at(v + 95, u + 85) : fb.at(u + 95, v + 85);
                            if (p != kBackground) {
                                ASSERT_EQ(p % 1057, 0) << s << ": not a grey";
                                levels.push_back(p / 1057);
                                places.push_back(v);
                            }
                        }
                        if (levels.empty())
                            continue;
                        ++columns;
                        ASSERT_EQ(levels.size(), 2u) << s << " at " << u;
                        ASSERT_EQ(places[1], places[0] + 1) << s << ": pair not adjacent";
                        ASSERT_EQ(levels[0] + levels[1], 31) << s;
                        ASSERT_GE(levels[0], 1) << s << ": upper level below 1";
                    }
                    ASSERT_EQ(columns, std::max(std::abs(x1 - x0), std::abs(y1 - y0)) + 1) << s;
                }
}

TEST(FarLines, CostOnlyTheirVisiblePartAndStayInside) {
    // Each of these walks billions of steps unless it is clipped before its loop.
    const std::vector<Segment> far = {
        {-2000000000, 2000000000, 5, 160},    {INT_MIN, INT_MAX, INT_MIN, INT_MAX},
        {INT_MAX, INT_MIN, 100, 100},         {5, 5, INT_MIN, INT_MAX},
        {INT_MIN, INT_MAX, INT_MAX, INT_MIN}, {-1000000000, 1000000256, -999999999, 1000000191},
        {INT_MIN, INT_MIN, INT_MIN, INT_MIN}, {INT_MAX, INT_MAX, INT_MAX, INT_MAX}};
    // An unclipped walk of any of them takes minutes; the test's time-out catches it.
    for (const Segment& s : far) {
        ASSERT_TRUE(allMatchReference(s));
    }
}

TEST(SwapInt, ExchangesTheValues) {
    int a = INT_MIN, b = 42;
    swapInt(&a, &b);
    EXPECT_EQ(a, 42);
    EXPECT_EQ(b, INT_MIN);
}

} // namespace
