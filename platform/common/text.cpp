#include "nds/text.h"
#include "font.h"
#include "nds/io.h"
#include <stdarg.h>

static_assert(TEXT_COLUMNS * TEXT_CELL_WIDTH <= SCREEN_WIDTH &&
              TEXT_ROWS * TEXT_CELL_HEIGHT <= SCREEN_HEIGHT);

namespace {

int glyphOf(char c) {
    if (c >= 'a' && c <= 'z')
        c = static_cast<char>(c - 'a' + 'A');
    const int g = static_cast<unsigned char>(c) - font::kFirst;
    return g >= 0 && g < font::kCount ? g : '?' - font::kFirst;
}

// A growing text in a buffer of size bytes: what does not fit is counted, not written.
struct Out {
    char* text;
    int size;
    int length = 0;
    void put(char c) {
        if (length + 1 < size)
            text[length] = c;
        ++length;
    }
    void repeat(char c, int n) {
        for (; n > 0; --n)
            put(c);
    }
};

struct Conversion {
    bool left = false, zero = false, plus = false, space = false, alternate = false;
    int width = 0, precision = -1;
};

// digits of value in base, with sign (or none), padded as conversion says.
void number(Out& out, const Conversion& conversion, unsigned long long value, bool negative,
            int base, bool upper) {
    char digits[24];
    int n = 0;
    const char* set = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    do {
        digits[n++] = set[value % static_cast<unsigned>(base)];
        value /= static_cast<unsigned>(base);
    } while (value != 0);
    if (conversion.precision == 0 && n == 1 && digits[0] == '0')
        n = 0;
    const char sign = negative ? '-' : conversion.plus ? '+' : conversion.space ? ' ' : 0;
    // # before a hexadecimal number other than 0: 0x or 0X.
    const bool prefix =
        conversion.alternate && base == 16 && n > 0 && !(n == 1 && digits[0] == '0');
    const int zeros = conversion.precision > n ? conversion.precision - n : 0;
    const int body = n + zeros + (sign ? 1 : 0) + (prefix ? 2 : 0);
    const bool padZero = conversion.zero && !conversion.left && conversion.precision < 0;
    if (!conversion.left && !padZero)
        out.repeat(' ', conversion.width - body);
    if (sign)
        out.put(sign);
    if (prefix) {
        out.put('0');
        out.put(upper ? 'X' : 'x');
    }
    if (padZero)
        out.repeat('0', conversion.width - body);
    out.repeat('0', zeros);
    while (n > 0)
        out.put(digits[--n]);
    if (conversion.left)
        out.repeat(' ', conversion.width - body);
}

void string(Out& out, const Conversion& conversion, const char* s) {
    if (!s)
        s = "(null)";
    int n = 0;
    while (s[n] && (conversion.precision < 0 || n < conversion.precision))
        ++n;
    if (!conversion.left)
        out.repeat(' ', conversion.width - n);
    for (int i = 0; i < n; ++i)
        out.put(s[i]);
    if (conversion.left)
        out.repeat(' ', conversion.width - n);
}

int format(char* text, int size, const char* f, va_list args) {
    Out out{text, size};
    for (; *f; ++f) {
        if (*f != '%') {
            out.put(*f);
            continue;
        }
        Conversion conversion;
        for (;; ++f) {
            const char c = f[1];
            if (c == '-')
                conversion.left = true;
            else if (c == '0')
                conversion.zero = true;
            else if (c == '+')
                conversion.plus = true;
            else if (c == ' ')
                conversion.space = true;
            else if (c == '#')
                conversion.alternate = true;
            else
                break;
        }
        ++f;
        if (*f == '*') {
            conversion.width = va_arg(args, int);
            if (conversion.width < 0) {
                conversion.left = true;
                conversion.width = -conversion.width;
            }
            ++f;
        } else {
            for (; *f >= '0' && *f <= '9'; ++f)
                conversion.width = conversion.width * 10 + (*f - '0');
        }
        if (*f == '.') {
            ++f;
            conversion.precision = 0;
            if (*f == '*') {
                conversion.precision = va_arg(args, int);
                ++f;
            } else {
                for (; *f >= '0' && *f <= '9'; ++f)
                    conversion.precision = conversion.precision * 10 + (*f - '0');
            }
        }
        int longs = 0;
        for (; *f == 'l' || *f == 'h' || *f == 'z' || *f == 'j'; ++f)
            longs += *f == 'l' ? 1 : *f == 'j' ? 2 : 0;
        const bool big = longs >= 2, isLong = longs == 1;
        switch (*f) {
        case 'd':
        case 'i': {
            const long long v = big      ? va_arg(args, long long)
                                : isLong ? va_arg(args, long)
                                         : va_arg(args, int);
            const unsigned long long magnitude = v < 0 ? 0ull - static_cast<unsigned long long>(v)
                                                       : static_cast<unsigned long long>(v);
            number(out, conversion, magnitude, v < 0, 10, false);
            break;
        }
        case 'u':
        case 'x':
        case 'X': {
            const unsigned long long v = big      ? va_arg(args, unsigned long long)
                                         : isLong ? va_arg(args, unsigned long)
                                                  : va_arg(args, unsigned);
            number(out, conversion, v, false, *f == 'u' ? 10 : 16, *f == 'X');
            break;
        }
        case 'p': {
            out.put('0');
            out.put('x');
            number(out, Conversion{}, reinterpret_cast<unsigned long long>(va_arg(args, void*)),
                   false, 16, false);
            break;
        }
        case 'c': {
            const char c[2] = {static_cast<char>(va_arg(args, int)), 0};
            Conversion whole = conversion;
            whole.precision = -1;
            string(out, whole, c);
            break;
        }
        case 's':
            string(out, conversion, va_arg(args, const char*));
            break;
        case '%':
            out.put('%');
            break;
        case 0:
            --f; // a format that ends in '%' ends there
            break;
        default:
            out.put('%');
            out.put(*f);
        }
    }
    if (size > 0)
        text[out.length < size ? out.length : size - 1] = 0;
    return out.length;
}

} // namespace

int textDraw(u16* screen, int column, int row, u16 colour, u16 background, const char* text) {
    if (row < 0 || row >= TEXT_ROWS)
        return 0;
    int drawn = 0;
    for (; *text && column < TEXT_COLUMNS; ++text, ++column) {
        if (column < 0)
            continue;
        const u8* rows = font::kBits.rows[glyphOf(*text)];
        u16* cell = screen + row * TEXT_CELL_HEIGHT * SCREEN_WIDTH + column * TEXT_CELL_WIDTH;
        for (int y = 0; y < TEXT_CELL_HEIGHT; ++y) {
            const u8 bits = y < font::kRows ? rows[y] : 0;
            for (int x = 0; x < TEXT_CELL_WIDTH; ++x)
                cell[y * SCREEN_WIDTH + x] =
                    x < font::kColumns && bits & (1 << (font::kColumns - 1 - x)) ? colour
                                                                                 : background;
        }
        ++drawn;
    }
    return drawn;
}

int textFormat(char* out, int size, const char* f, ...) {
    va_list args;
    va_start(args, f);
    const int n = format(out, size, f, args);
    va_end(args);
    return n;
}

int textPrintf(u16* screen, int column, int row, u16 colour, u16 background, const char* f, ...) {
    char line[TEXT_COLUMNS + 1];
    va_list args;
    va_start(args, f);
    format(line, sizeof line, f, args);
    va_end(args);
    return textDraw(screen, column, row, colour, background, line);
}
