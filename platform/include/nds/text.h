#pragma once
// Text and numbers on a screen of 16-bit pixels (VRAM_A, another bank, VRAM_SUB), with no heap:
// a font of our own, 5 by 7 pixels in cells of 6 by 8, so that a screen holds TEXT_COLUMNS by
// TEXT_ROWS cells. It shows ' ' to '_' of ASCII; lower case shows as upper case, anything else as
// '?'. Each cell drawn is painted whole, its glyph in colour on background, so that a number
// drawn again over itself needs no erasing.
#include "nds/types.h"

#define TEXT_CELL_WIDTH 6
#define TEXT_CELL_HEIGHT 8
#define TEXT_COLUMNS 42 /* SCREEN_WIDTH / TEXT_CELL_WIDTH */
#define TEXT_ROWS 24    /* SCREEN_HEIGHT / TEXT_CELL_HEIGHT */

// text from cell (column, row) rightwards, clipped at the screen's edge; the cells drawn.
NDS_C_LINKAGE int textDraw(u16* screen, int column, int row, u16 colour, u16 background,
                           const char* text);

// printf's formatting into out (at most size bytes, always ended by a 0 when size > 0): %d %i
// %u %o %x %X %c %s %p %%, the flags - 0 + # and space, a width and a precision (or *), and the
// lengths hh h l ll j z t. Returns what it would have written, as snprintf does, or -1 where that
// is more than INT_MAX characters (snprintf's EOVERFLOW); nothing is ever written past size. A
// floating-point conversion takes its double and shows as itself (%f), %n writes nothing, and at
// any other conversion the rest of the format is copied as it is, reading no further argument.
NDS_C_LINKAGE int textFormat(char* out, int size, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
// textFormat, then textDraw: at most TEXT_COLUMNS characters.
NDS_C_LINKAGE int textPrintf(u16* screen, int column, int row, u16 colour, u16 background,
                             const char* format, ...) __attribute__((format(printf, 6, 7)));

// The compiler checks each argument against its conversion (the format attribute, -Wformat in
// -Wall). In C++ a format known when compiling is also refused there if it holds a conversion
// outside the ones above (floating point, %n, %lc, %ls, or none at all), with "textFormat: a
// conversion it does not take"; a format known only when running is taken as above. C has no way
// to read a string when compiling: there such a conversion is handled as above.
#ifdef __cplusplus
namespace nds_text {
// Past a width or a precision: '*', or its digits.
constexpr const char* pastNumber(const char* f) {
    if (*f == '*')
        return f + 1;
    while (*f >= '0' && *f <= '9')
        ++f;
    return f;
}
// Whether every conversion of format is one textFormat takes.
constexpr bool takes(const char* f) {
    for (; *f; ++f) {
        if (*f != '%')
            continue;
        ++f;
        while (*f == '-' || *f == '0' || *f == '+' || *f == '#' || *f == ' ')
            ++f;
        f = pastNumber(f);
        if (*f == '.')
            f = pastNumber(f + 1);
        bool wide = false;
        if (*f == 'h') {
            f += f[1] == 'h' ? 2 : 1;
        } else if (*f == 'l') {
            wide = f[1] != 'l';
            f += wide ? 1 : 2;
        } else if (*f == 'j' || *f == 'z' || *f == 't') {
            ++f;
        }
        switch (*f) {
        case 'd':
        case 'i':
        case 'u':
        case 'o':
        case 'x':
        case 'X':
        case 'p':
        case '%':
            break;
        case 'c':
        case 's':
            if (wide)
                return false;
            break;
        default:
            return false;
        }
    }
    return true;
}
template <bool taken>
struct Format {
    static_assert(taken, "textFormat: a conversion it does not take");
    static constexpr int checked = 0;
};
} // namespace nds_text
#define NDS_TEXT_FORMAT_CHECKED(format)                                                            \
    (void)::nds_text::Format<__builtin_constant_p(format) ? ::nds_text::takes(format)              \
                                                          : true>::checked
#define textFormat(out, size, format, ...)                                                         \
    (NDS_TEXT_FORMAT_CHECKED(format), textFormat(out, size, format __VA_OPT__(, ) __VA_ARGS__))
#define textPrintf(screen, column, row, colour, background, format, ...)                           \
    (NDS_TEXT_FORMAT_CHECKED(format),                                                              \
     textPrintf(screen, column, row, colour, background, format __VA_OPT__(, ) __VA_ARGS__))
#endif
