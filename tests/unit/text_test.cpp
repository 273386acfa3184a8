// The kit's text: its formatting against the C library's printf over a table of formats, and its
// drawing of whole cells, clipped at the screen's edges.
#include "nds.h"
#include <climits>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

template <typename... Args>
void expectAsPrintf(const char* format, Args... args) {
    char want[128], got[128];
    const int wantLength = std::snprintf(want, sizeof want, format, args...);
    const int gotLength = textFormat(got, sizeof got, format, args...);
    EXPECT_EQ(std::string(got), std::string(want)) << format;
    EXPECT_EQ(gotLength, wantLength) << format;
}

} // namespace

TEST(TextFormat, MatchesTheCLibrarysPrintf) {
    expectAsPrintf("SCORE %05d", 42);
    expectAsPrintf("%d %i %d", 0, -7, INT_MIN);
    expectAsPrintf("%u %u", 0u, 4000000000u);
    expectAsPrintf("%x %X %08x %#x %#X %#06x", 255u, 0xBEEFu, 0x1Fu, 0u, 0xABu, 0x1Fu);
    expectAsPrintf("%-6d|%6d|%-06d|", 42, -42, 7);
    expectAsPrintf("%+d % d %+d % d", 5, 5, -5, -5);
    expectAsPrintf("%.3d %.0d %5.3d %-5.2d|", 7, 0, -4, 9);
    expectAsPrintf("%*d|%-*d|%*d|", 6, 42, 6, 42, -4, 1);
    expectAsPrintf("%s|%8s|%-8s|%.3s|%*.*s|", "vexlo", "ab", "ab", "vexlo", 5, 2, "vexlo");
    expectAsPrintf("%c%c %3c|%-3c|", 'o', 'k', 'x', 'y');
    expectAsPrintf("100%% %ld %lu %lld", 123456789L, 4000000000UL, -9000000000LL);
    expectAsPrintf("%hd %hhu %zu", 12, 250, static_cast<size_t>(99));
}

TEST(TextFormat, CutsAtItsBufferAndSaysWhatItWouldHaveWritten) {
    char out[8];
    std::fill(std::begin(out), std::end(out), 'X');
    EXPECT_EQ(textFormat(out, sizeof out, "%s-%d", "ABCDEFGHIJ", 12), 13);
    EXPECT_STREQ(out, "ABCDEFG");
    char one[1] = {'X'};
    EXPECT_EQ(textFormat(one, 1, "%d", 12345), 5);
    EXPECT_EQ(one[0], 0);
    EXPECT_EQ(textFormat(nullptr, 0, "%d", 12345), 5);
}

TEST(TextDraw, PaintsWholeCellsAndClipsAtTheEdges) {
    std::vector<u16> screen(SCREEN_PIXELS, 0x1234);
    const u16 ink = 0x7FFF, paper = 0;
    // "I" in the last column, then cut off; nothing drawn off the screen.
    EXPECT_EQ(textDraw(screen.data(), TEXT_COLUMNS - 1, TEXT_ROWS - 1, ink, paper, "IJ"), 1);
    EXPECT_EQ(textDraw(screen.data(), 0, TEXT_ROWS, ink, paper, "A"), 0);
    EXPECT_EQ(textDraw(screen.data(), -2, 0, ink, paper, "ABi"), 1);
    // The cells drawn are whole: 6x8 pixels each, the glyph in ink, the rest paper; 'i' is 'I'.
    auto cellOf = [&](int column, int row) {
        std::string cell;
        for (int y = 0; y < TEXT_CELL_HEIGHT; ++y)
            for (int x = 0; x < TEXT_CELL_WIDTH; ++x) {
                const u16 p = screen[size_t((row * TEXT_CELL_HEIGHT + y) * SCREEN_WIDTH +
                                            column * TEXT_CELL_WIDTH + x)];
                cell += p == ink ? '#' : p == paper ? '.' : '?';
            }
        return cell;
    };
    const std::string letterI = ".###.."
                                "..#..."
                                "..#..."
                                "..#..."
                                "..#..."
                                "..#..."
                                ".###.."
                                "......";
    EXPECT_EQ(cellOf(TEXT_COLUMNS - 1, TEXT_ROWS - 1), letterI);
    EXPECT_EQ(cellOf(0, 0), letterI);
    // Outside the drawn cells the screen is as it was.
    EXPECT_EQ(screen[size_t(TEXT_CELL_WIDTH)], 0x1234);
    EXPECT_EQ(screen[size_t((TEXT_ROWS - 1) * TEXT_CELL_HEIGHT * SCREEN_WIDTH +
                            TEXT_COLUMNS * TEXT_CELL_WIDTH)],
              0x1234);
}
