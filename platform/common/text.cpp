#include "nds/text.h"
#include "font.h"
#include "nds/io.h"
#include <limits.h>
#include <stdarg.h>
#include <stddef.h>
#include <stdint.h>

static_assert(TEXT_COLUMNS * TEXT_CELL_WIDTH <= SCREEN_WIDTH &&
              TEXT_ROWS * TEXT_CELL_HEIGHT <= SCREEN_HEIGHT);

namespace {

int glyphOf(char c) {
    if (c >= 'a' && c <= 'z')
        c = static_cast<char>(c - 'a' + 'A');
    const int g = static_cast<unsigned char>(c) - font::kFirst;
    return g >= 0 && g < font::kCount ? g : '?' - font::kFirst;
}

// A growing text in a buffer of size bytes: what does not fit is counted, not written. The count
// is 64 bits, so that no width, precision or number of conversions can overflow it; a text longer
// than INT_MAX is what snprintf refuses too.
struct Out {
    char* text;
    int size;
    long long length = 0;
    void put(char c) {
        if (length + 1 < size)
            text[length] = c;
        ++length;
    }
    // n copies of c: those that fit are written, the rest only counted.
    void repeat(char c, long long n) {
        if (n <= 0)
            return;
        const long long room = length + 1 < size ? size - 1 - length : 0;
        for (long long i = 0; i < n && i < room; ++i)
            text[length + i] = c;
        length += n;
    }
};

// A width or precision far beyond any text's: larger ones are held here, which is still too long.
constexpr long long kFieldLimit = 1LL << 40;

struct Conversion {
    bool left = false, zero = false, plus = false, space = false, alternate = false;
    long long width = 0, precision = -1;
};

// digits of value in base, with sign (or none, and for an unsigned conversion never one), padded
// as conversion says.
void number(Out& out, const Conversion& conversion, unsigned long long value, bool negative,
            bool isSigned, int base, bool upper) {
    char digits[24];
    int n = 0;
    const char* set = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    do {
        digits[n++] = set[value % static_cast<unsigned>(base)];
        value /= static_cast<unsigned>(base);
    } while (value != 0);
    const bool zeroValue = n == 1 && digits[0] == '0';
    if (conversion.precision == 0 && zeroValue)
        n = 0;
    const char sign = !isSigned          ? 0
                      : negative         ? '-'
                      : conversion.plus  ? '+'
                      : conversion.space ? ' '
                                         : 0;
    // # before a hexadecimal number other than 0: 0x or 0X; before an octal one, a 0 unless the
    // digits already begin with one.
    const bool prefix = conversion.alternate && base == 16 && n > 0 && !zeroValue;
    long long zeros = conversion.precision > n ? conversion.precision - n : 0;
    if (conversion.alternate && base == 8 && zeros == 0 && !(n > 0 && digits[n - 1] == '0'))
        zeros = 1;
    const long long body = n + zeros + (sign ? 1 : 0) + (prefix ? 2 : 0);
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

// n characters of s, padded to the conversion's width.
void field(Out& out, const Conversion& conversion, const char* s, long long n) {
    if (!conversion.left)
        out.repeat(' ', conversion.width - n);
    for (long long i = 0; i < n; ++i)
        out.put(s[i]);
    if (conversion.left)
        out.repeat(' ', conversion.width - n);
}

void string(Out& out, const Conversion& conversion, const char* s) {
    if (!s)
        s = "(null)";
    long long n = 0;
    while (s[n] && (conversion.precision < 0 || n < conversion.precision))
        ++n;
    field(out, conversion, s, n);
}

// A width or precision's digits, from f on; f is left after them.
long long digitsAt(const char*& f) {
    long long value = 0;
    for (; *f >= '0' && *f <= '9'; ++f)
        value = value < kFieldLimit ? value * 10 + (*f - '0') : kFieldLimit;
    return value;
}

// The length modifiers C knows, as the argument each reads.
enum class Length { plain, hh, h, l, ll, j, z, t };

Length lengthAt(const char*& f) {
    switch (*f) {
    case 'h':
        return *++f == 'h' ? (++f, Length::hh) : Length::h;
    case 'l':
        return *++f == 'l' ? (++f, Length::ll) : Length::l;
    case 'j':
        return ++f, Length::j;
    case 'z':
        return ++f, Length::z;
    case 't':
        return ++f, Length::t;
    default:
        return Length::plain;
    }
}

long long signedArgument(Length length, va_list& args) {
    switch (length) {
    case Length::hh:
        return static_cast<signed char>(va_arg(args, int));
    case Length::h:
        return static_cast<short>(va_arg(args, int));
    case Length::l:
        return va_arg(args, long);
    case Length::ll:
    case Length::j:
        return va_arg(args, long long);
    case Length::z:
    case Length::t:
        return va_arg(args, ptrdiff_t);
    default:
        return va_arg(args, int);
    }
}

unsigned long long unsignedArgument(Length length, va_list& args) {
    switch (length) {
    case Length::hh:
        return static_cast<unsigned char>(va_arg(args, unsigned));
    case Length::h:
        return static_cast<unsigned short>(va_arg(args, unsigned));
    case Length::l:
        return va_arg(args, unsigned long);
    case Length::ll:
    case Length::j:
        return va_arg(args, unsigned long long);
    case Length::z:
    case Length::t:
        return va_arg(args, size_t);
    default:
        return va_arg(args, unsigned);
    }
}

// A conversion outside the subset reads an argument whose size only its own rules know: the
// floating-point ones take a double, shown as their conversion; %n writes nothing; any other the
// kit cannot know the argument of, so the rest of the format is copied as it is and no further
// argument is read.
bool skipUnknown(Out& out, char c, const char* from, va_list& args) {
    if (c == 'f' || c == 'F' || c == 'e' || c == 'E' || c == 'g' || c == 'G' || c == 'a' ||
        c == 'A') {
        static_cast<void>(va_arg(args, double));
        out.put('%');
        out.put(c);
        return true;
    }
    if (c == 'n') {
        static_cast<void>(va_arg(args, void*));
        return true;
    }
    for (const char* p = from; *p; ++p)
        out.put(*p);
    return false;
}

int format(char* text, int size, const char* f, va_list args) {
    Out out{text, size};
    va_list ap;
    va_copy(ap, args);
    // Until the end, or a conversion after which no argument can be known.
    bool going = true;
    for (; going && *f; ++f) {
        if (*f != '%') {
            out.put(*f);
            continue;
        }
        const char* from = f;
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
            // In 64 bits: -INT_MIN is a width too.
            conversion.width = va_arg(ap, int);
            if (conversion.width < 0) {
                conversion.left = true;
                conversion.width = -conversion.width;
            }
            ++f;
        } else {
            conversion.width = digitsAt(f);
        }
        if (*f == '.') {
            ++f;
            if (*f == '*') {
                const long long precision = va_arg(ap, int);
                conversion.precision = precision < 0 ? -1 : precision; // as if none was given
                ++f;
            } else {
                conversion.precision = digitsAt(f);
            }
        }
        const Length length = lengthAt(f);
        // A wide character or string is outside the subset.
        const char kind = length == Length::l && (*f == 'c' || *f == 's') ? '?' : *f;
        switch (kind) {
        case 'd':
        case 'i': {
            const long long v = signedArgument(length, ap);
            const unsigned long long magnitude = v < 0 ? 0ull - static_cast<unsigned long long>(v)
                                                       : static_cast<unsigned long long>(v);
            number(out, conversion, magnitude, v < 0, true, 10, false);
            break;
        }
        case 'u':
        case 'o':
        case 'x':
        case 'X':
            number(out, conversion, unsignedArgument(length, ap), false, false,
                   *f == 'u'   ? 10
                   : *f == 'o' ? 8
                               : 16,
                   *f == 'X');
            break;
        case 'p': {
            // As glibc writes one, 0x and lower-case digits, in the conversion's field.
            char digits[2 + 16 + 1];
            Out hex{digits, sizeof digits};
            Conversion plain;
            plain.alternate = true;
            const auto address = reinterpret_cast<uintptr_t>(va_arg(ap, void*));
            if (address == 0) {
                hex.put('0');
                hex.put('x');
            }
            number(hex, plain, address, false, false, 16, false);
            field(out, conversion, digits, hex.length);
            break;
        }
        case 'c': {
            // The character itself, even a NUL, in its field.
            const char c = static_cast<char>(va_arg(ap, int));
            field(out, conversion, &c, 1);
            break;
        }
        case 's':
            string(out, conversion, va_arg(ap, const char*));
            break;
        case '%':
            out.put('%');
            break;
        case 0:
            --f; // a format that ends in '%' ends there
            break;
        default:
            going = skipUnknown(out, kind, from, ap);
        }
    }
    va_end(ap);
    if (size > 0)
        text[out.length < size ? out.length : size - 1] = 0;
    return out.length > INT_MAX ? -1 : static_cast<int>(out.length);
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

int(textFormat)(char* out, int size, const char* f, ...) {
    va_list args;
    va_start(args, f);
    const int n = format(out, size, f, args);
    va_end(args);
    return n;
}

int(textPrintf)(u16* screen, int column, int row, u16 colour, u16 background, const char* f, ...) {
    char line[TEXT_COLUMNS + 1];
    va_list args;
    va_start(args, f);
    format(line, sizeof line, f, args);
    va_end(args);
    return textDraw(screen, column, row, colour, background, line);
}
