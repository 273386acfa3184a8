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
