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
    // The lengths cut and widen as C's do.
    expectAsPrintf("%hhd %hu %hhx %zu %td %jd", 300, 70000, 0x1FF, static_cast<size_t>(1) << 40,
                   static_cast<ptrdiff_t>(-5), static_cast<intmax_t>(-1) << 40);
    // Unsigned conversions take no sign; a NUL character is one; %p takes its field.
    expectAsPrintf("%+u % x %+X % o|", 5u, 10u, 11u, 8u);
    expectAsPrintf("[%c] [%3c] [%-2c]", 0, 0, 0);
    expectAsPrintf("%o %#o %#o %5.3o %#x", 8u, 8u, 0u, 9u, 0u);
    expectAsPrintf("%05.3d|%-05d|%05s|%.0s|", 7, 7, "ab", "ab");
    expectAsPrintf("%10p|%-14p|%p|", reinterpret_cast<void*>(0xBEEF),
                   reinterpret_cast<void*>(0x1234), reinterpret_cast<void*>(0xABCDEF));
    expectAsPrintf("%*d|%.*d|%-*s|", INT_MIN + 1 + INT_MAX - 7, 3, -1, 42, -3, "a");
}

// The compiler checks these calls' formats as printf's (the format attribute) and says, rightly,
// that they would be too long: here that is the point.
#if defined(__clang__)
#pragma clang diagnostic ignored "-Wformat"
#else
#pragma GCC diagnostic ignored "-Wformat-overflow"
#endif

TEST(TextFormat, NeverWritesPastItsBufferWhateverTheWidthOrArgument) {
    // Each with a guard after the buffer that must stay, the text cut and ended, and the length
    // what snprintf gives: -1 where it is over INT_MAX.
    struct Case {
        const char* what;
        int length;
        std::string text;
    };
    char out[9];
    auto check = [&](const Case& c, int got) {
        EXPECT_EQ(got, c.length) << c.what;
        EXPECT_EQ(std::string(out), c.text) << c.what;
        EXPECT_EQ(out[8], '#') << c.what << ": written past the buffer";
    };
    auto fresh = [&] { std::fill(std::begin(out), std::end(out), '#'); };
    fresh();
    check({"%*d of INT_MIN", -1, "5      "}, textFormat(out, 8, "%*d", INT_MIN, 5));
    fresh();
    check({"%-*d of INT_MIN + 1", INT_MAX, "5      "}, textFormat(out, 8, "%*d", INT_MIN + 1, 5));
    fresh();
    check({"two widths of 2^30", -1, "       "},
          textFormat(out, 8, "%1073741824s%1073741824s", "", ""));
    fresh();
    check({"a width of INT_MAX - 1 and more", -1, "       "},
          textFormat(out, 8, "%2147483646d%s", 1, "ab"));
    fresh();
    check({"a width past INT_MAX", -1, "       "}, textFormat(out, 8, "%2147483648d", 1));
    fresh();
    check({"a width of eleven digits", -1, "       "}, textFormat(out, 8, "%99999999999d", 1));
    fresh();
    check({"a precision past INT_MAX", -1, "0000000"}, textFormat(out, 8, "%.2147483648d", 1));
    fresh();
    check({"a text exactly as long as the buffer", 8, "1234567"},
          textFormat(out, 8, "%s", "12345678"));
    fresh();
    check({"one shorter", 7, "1234567"}, textFormat(out, 8, "%s", "1234567"));
}

// Which formats C++ refuses when compiling; nds_text::takes is what the check runs.
static_assert(nds_text::takes("%d %i %u %o %x %X %c %s %p %% and text"));
static_assert(nds_text::takes("%-+ #05.3d %*.*s %hhd %hu %ld %lld %jd %zu %td %lx"));
static_assert(!nds_text::takes("%f") && !nds_text::takes("%5.2e") && !nds_text::takes("%g"));
static_assert(!nds_text::takes("%a") && !nds_text::takes("%n") && !nds_text::takes("%ls"));
static_assert(!nds_text::takes("%lc") && !nds_text::takes("%q") && !nds_text::takes("ends in %"));

// What a C program (which has no such check) meets, called here past the macro's check.
TEST(TextFormat, AConversionOutsideTheSubsetReadsNoWrongArgument) {
    char out[64];
    // Octal is in the subset now; a floating-point conversion takes its double.
    EXPECT_EQ(textFormat(out, sizeof out, "%o %s", 8u, "abc"), 6);
    EXPECT_STREQ(out, "10 abc");
    EXPECT_EQ((textFormat)(out, sizeof out, "%f %s %e", 1.5, "abc", 2.0), 9);
    EXPECT_STREQ(out, "%f abc %e");
    int n = 7;
    EXPECT_EQ((textFormat)(out, sizeof out, "ab%n%s", &n, "cd"), 4);
    EXPECT_STREQ(out, "abcd");
    EXPECT_EQ(n, 7) << "%n writes nothing";
    // One the kit cannot know the argument of: the rest as it is, no argument read.
    EXPECT_EQ((textFormat)(out, sizeof out, "%d %ls %s", 3, L"x", "no"), 8);
    EXPECT_STREQ(out, "3 %ls %s");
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
    const u16 ink = kWhite, paper = 0;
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
