// The demo segment, (5, 5) to (200, 160), against pictures and figures written independently of
// the rasterisers.
#include "lines/lines.h"
#include "sim/console.h"
#include "support/canvas.h"
#include "support/pictures.h"
#include <gtest/gtest.h>
#include <set>

namespace {

// Draws one fixed segment with the plain and the anti-aliased rasteriser and checks the pixels
// against fixture pictures, hand-listed pixels and counts, and each other. Each test draws into a
// fresh framebuffer through the two helpers below, and the fill it passes decides what it can see.
// A fill of 0 suits whole-picture comparisons, while kUntouched also reveals pixels drawn black,
// which a fill of 0 would hide. The last test looks at register traffic instead of pixels, so it
// resets the simulated registers and records accesses before drawing.
constexpr uint16_t kUntouched = 0x8000; // bit 15: no drawing stores it

// The rasterisers take both x values first, then both y values: 5, 200, 5, 160 is (5, 5) to (200,
// 160).
GuardedFramebuffer drawnNormal(uint16_t fill) {
    GuardedFramebuffer fb(fill);
    drawNormalLine(5, 200, 5, 160, kWhite, fb.pixels());
    return fb;
}

GuardedFramebuffer drawnAA(uint16_t fill) {
    GuardedFramebuffer fb(fill);
    drawAALine(5, 200, 5, 160, fb.pixels());
    return fb;
}

// Works only on a framebuffer filled with kUntouched; with any other fill the background itself
// would be listed. Pixels come out row by row, left to right within a row.
std::vector<expected::Pixel> written(const GuardedFramebuffer& fb) {
    std::vector<expected::Pixel> out;
    for (int y = 0; y < SCREEN_HEIGHT; ++y)
        for (int x = 0; x < SCREEN_WIDTH; ++x)
            if (fb.at(x, y) != kUntouched)
                out.push_back({x, y});
    return out;
}

TEST(DemoAliased, EqualsTheFixturePicture) {
    const GuardedFramebuffer fb = drawnNormal(0);
    const expected::Screen& want = expected::screenOf(expected::Picture::aliased);
    EXPECT_EQ(expected::describeDifference(fb.pixels(), want.data(), SCREEN_PIXELS), "");
    EXPECT_TRUE(fb.guardsIntact());
}

TEST(DemoAliased, WritesOnePixelPerColumnAndNothingElse) {
    const std::vector<expected::Pixel> touched = written(drawnNormal(kUntouched));
    // 200 - 5 + 1 = 196 columns. Stopping here on a mismatch also keeps an empty result from
    // reaching the dereferences of begin() and rbegin() below.
    ASSERT_EQ(touched.size(), 196u);
    std::set<int> columns;
    for (expected::Pixel p : touched)
        columns.insert(p.x);
    // 196 pixels in 196 distinct columns means one in each, and the bounds 5 and 200 then leave no
    // room for a gap.
    EXPECT_EQ(columns.size(), 196u);
    EXPECT_EQ(*columns.begin(), 5);
    EXPECT_EQ(*columns.rbegin(), 200);
}

TEST(DemoAliased, HasTheListedPixelsAndRowCounts) {
    const GuardedFramebuffer fb = drawnNormal(0);
    for (expected::Pixel p : std::vector<expected::Pixel>{{5, 5},
                                                          {6, 6},
                                                          {7, 7},
                                                          {8, 7},
                                                          {9, 8},
                                                          {10, 9},
                                                          {11, 10},
                                                          {12, 11},
                                                          {13, 11},
                                                          {14, 12},
                                                          {15, 13},
                                                          {16, 14},
                                                          {195, 156},
                                                          {196, 157},
                                                          {197, 158},
                                                          {198, 158},
                                                          {199, 159},
                                                          {200, 160}})
        EXPECT_EQ(fb.at(p.x, p.y), kWhite) << p.x << "," << p.y;
    // The same two end points by raw index, y * 256 + x: 5 * 256 + 5 = 1285 and 160 * 256 + 200 =
    // 41160. This pins the memory layout without going through at().
    EXPECT_EQ(fb.pixels()[1285], kWhite);
    EXPECT_EQ(fb.pixels()[41160], kWhite);

    std::vector<int> twoPixelRows;
    int oneOrMore = 0;
    for (int y = 0; y < SCREEN_HEIGHT; ++y) {
        int count = 0;
        for (int x = 0; x < SCREEN_WIDTH; ++x)
            count += fb.at(x, y) != 0;
        oneOrMore += count >= 1;
        if (count == 2)
            twoPixelRows.push_back(y);
        EXPECT_LE(count, 2) << "row " << y;
    }
    // Rows 5 to 160 make 156. With 196 pixels and at most two in a row, 196 - 156 = 40 rows must
    // hold two.
    EXPECT_EQ(oneOrMore, 156);
    // Must stop the test on a wrong size, since the iterator arithmetic below needs at least eight
    // entries.
    ASSERT_EQ(twoPixelRows.size(), 40u);
    // Row 7, for example, holds the listed pixels (7, 7) and (8, 7), and row 11 holds (12, 11) and
    // (13, 11).
    EXPECT_EQ(std::vector<int>(twoPixelRows.begin(), twoPixelRows.begin() + 8),
              (std::vector<int>{7, 11, 15, 19, 22, 26, 30, 34}));
    EXPECT_EQ(std::vector<int>(twoPixelRows.end() - 3, twoPixelRows.end()),
              (std::vector<int>{150, 154, 158}));
}

TEST(DemoAntiAliased, EqualsTheFixturePicture) {
    const GuardedFramebuffer fb = drawnAA(0);
    const expected::Screen& want = expected::screenOf(expected::Picture::antialiased);
    EXPECT_EQ(expected::describeDifference(fb.pixels(), want.data(), SCREEN_PIXELS), "");
    EXPECT_TRUE(fb.guardsIntact());
}

// The pair's two levels sum to 31, so a full white upper pixel leaves level 0 below it. That black
// pixel is still stored, and the last one lies at row 161, one below the segment's end.
TEST(DemoAntiAliased, WritesTwoPixelsPerColumnSevenOfThemBlack) {
    const GuardedFramebuffer fb = drawnAA(kUntouched);
    const std::vector<expected::Pixel> touched = written(fb);
    EXPECT_EQ(touched.size(), 392u);
    std::vector<expected::Pixel> black;
    for (expected::Pixel p : touched)
        if (fb.at(p.x, p.y) == 0)
            black.push_back(p);
    // written() lists by row; the expected list is ordered by column.
    std::sort(black.begin(), black.end(), [](auto a, auto b) { return a.x < b.x; });
    EXPECT_EQ(black,
              (std::vector<expected::Pixel>{
                  {31, 27}, {60, 50}, {89, 73}, {118, 96}, {142, 115}, {171, 138}, {200, 161}}));
}

TEST(DemoAntiAliased, HasTheListedLevels) {
    const GuardedFramebuffer fb = drawnAA(0);
    struct Level {
        int x, y, level;
    };
    // Both halves of a pair are listed for most columns here: 19 + 12, 26 + 5 and 1 + 30 each give
    // 31.
    for (Level l : std::vector<Level>{{5, 5, 19},
                                      {5, 6, 12},
                                      {6, 6, 26},
                                      {6, 7, 5},
                                      {7, 6, 1},
                                      {7, 7, 30},
                                      {200, 160, 31},
                                      {147, 117, 1},
                                      {147, 118, 30}})
        EXPECT_EQ(fb.at(l.x, l.y), greyOf(l.level)) << l.x << "," << l.y;

    std::vector<int> whiteUpper, lower30;
    // c.y is the upper row of the pair in column c.x, so c.y + 1 is the lower one.
    for (expected::Column c : expected::antialiasedColumns()) {
        if (fb.at(c.x, c.y) == kWhite)
            whiteUpper.push_back(c.x);
        if (fb.at(c.x, c.y + 1) == greyOf(30))
            lower30.push_back(c.x);
    }
    // These are the columns of the seven black lower pixels in the test above.
    EXPECT_EQ(whiteUpper, (std::vector<int>{31, 60, 89, 118, 142, 171, 200}));
    EXPECT_EQ(lower30, (std::vector<int>{7, 36, 65, 94, 147, 176}));
}

TEST(DemoAntiAliased, HoldsTheAliasedPixelInEveryColumn) {
    const GuardedFramebuffer aa = drawnAA(kUntouched), plain = drawnNormal(kUntouched);
    int upper = 0, lower = 0;
    for (int x = 5; x <= 200; ++x) {
        int pairTop = -1, plainRow = -1;
        // Scanning upwards lets the topmost written row overwrite the ones below it, so pairTop
        // ends as the upper pixel of the pair.
        for (int y = 191; y >= 0; --y) {
            if (aa.at(x, y) != kUntouched)
                pairTop = y;
            if (plain.at(x, y) != kUntouched)
                plainRow = y;
        }
        // Column 5 has its pair at rows 5 and 6 and the plain pixel at 5, so it counts as upper;
        // column 7 has its pair at 6 and 7 and the plain pixel at 7, so it counts as lower. The
        // totals 140 + 56 cover the 196 columns.
        if (plainRow == pairTop)
            ++upper;
        else if (plainRow == pairTop + 1)
            ++lower;
        else
            ADD_FAILURE() << "column " << x << ": plain row " << plainRow << ", pair at "
                          << pairTop;
    }
    EXPECT_EQ(upper, 140);
    EXPECT_EQ(lower, 56);
}

// Holds only if a drawing stores its colours outright; blending with what is already there would
// change the second pass.
TEST(DemoLines, DrawingTwiceEqualsDrawingOnce) {
    GuardedFramebuffer once = drawnNormal(0), twice = drawnNormal(0);
    drawNormalLine(5, 200, 5, 160, kWhite, twice.pixels());
    EXPECT_TRUE(std::equal(once.pixels(), once.pixels() + SCREEN_PIXELS, twice.pixels()));
    GuardedFramebuffer aaOnce = drawnAA(0), aaTwice = drawnAA(0);
    drawAALine(5, 200, 5, 160, aaTwice.pixels());
    EXPECT_TRUE(std::equal(aaOnce.pixels(), aaOnce.pixels() + SCREEN_PIXELS, aaTwice.pixels()));
}

TEST(DemoAntiAliased, DividesOnceThroughTheDividerRegisters) {
    sim::RegisterFile& regs = sim::Console::bound().registers();
    regs.reset();
    const sim::AccessRecording recording(regs);
    std::vector<sim::Access>& log = regs.log();
    // The second call must program the divider again in full, not rely on what the first left in
    // the registers. Clearing the log gives each call its own record.
    for (int call = 0; call < 2; ++call) {
        log.clear();
        drawnAA(0);
        std::vector<sim::Access> writes;
        for (const sim::Access& a : log)
            if (a.write)
                writes.push_back(a);
        // Order matters in this comparison: control first, then numerator, then denominator. The
        // numerator is the height scaled by 256, 155 * 256 = 39680, and the denominator is the
        // width, 200 - 5 = 195.
        EXPECT_EQ(writes, (std::vector<sim::Access>{{DIVCNT.address, 2, true, 0},
                                                    {DIV_NUMER_L.address, 4, true, 39680},
                                                    {DIV_DENOM_L.address, 4, true, 195}}));
        ASSERT_FALSE(log.empty());
        // 39680 / 195 is 203.48, which the integer division cuts to 203. Being the last entry,
        // this read shows that no register is accessed after the quotient is fetched.
        EXPECT_EQ(log.back(), (sim::Access{DIV_RESULT_L.address, 4, false, 203}));
    }
    drawnNormal(0);
    // The log is deliberately not cleared before the plain line, so an access of its own would
    // normally displace this entry from the end.
    EXPECT_TRUE(log.back() == (sim::Access{DIV_RESULT_L.address, 4, false, 203}))
        << "the plain line touches no register";
}

} // namespace
