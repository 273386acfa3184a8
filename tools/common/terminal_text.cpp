#include "common/terminal_text.h"
#include <cstdio>

namespace {

std::string escaped(const char* format, unsigned value) {
    char text[8];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// The length of the UTF-8 sequence at text[i] and its code point, or 0 if it is not one.
size_t sequenceAt(std::string_view text, size_t i, char32_t& c) {
    const unsigned char b = static_cast<unsigned char>(text[i]);
    size_t n;
    if (b < 0x80) {
        c = b;
        return 1;
    } else if (b >= 0xC2 && b < 0xE0) {
        n = 2, c = b & 0x1F;
    } else if (b >= 0xE0 && b < 0xF0) {
        n = 3, c = b & 0x0F;
    } else if (b >= 0xF0 && b < 0xF5) {
        n = 4, c = b & 0x07;
    } else {
        return 0;
    }
    if (i + n > text.size())
        return 0;
    for (size_t k = 1; k < n; ++k) {
        const unsigned char t = static_cast<unsigned char>(text[i + k]);
        if ((t & 0xC0) != 0x80)
            return 0;
        c = c << 6 | (t & 0x3F);
    }
    static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < kSmallest[n] || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000))
        return 0;
    return n;
}

// Characters that change how a terminal shows the text around them without being controls of
// its own: the bidirectional marks, embeddings, overrides and isolates (a path can be made to
// read backwards), and the line and paragraph separators.
bool reordersOrBreaks(char32_t c) {
    return c == 0x061C || (c >= 0x200E && c <= 0x200F) || (c >= 0x2028 && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

} // namespace

std::string escapeForTerminal(std::string_view text, size_t limit) {
    std::string out;
    size_t i = 0;
    while (i < text.size() && i < limit) {
        char32_t c;
        const size_t n = sequenceAt(text, i, c);
        if (n == 0 || c < 0x20 || c == 0x7F) {
            out += escaped("\\x%02X", static_cast<unsigned char>(text[i]));
            ++i;
        } else if ((c >= 0x80 && c < 0xA0) || reordersOrBreaks(c)) {
            out += escaped("\\u%04X", unsigned(c));
            i += n;
        } else {
            out.append(text.substr(i, n));
            i += n;
        }
    }
    if (i < text.size())
        out += "... (" + std::to_string(text.size() - i) + " more bytes)";
    return out;
}

void printMessage(const char* tool, const std::string& message) {
    std::fprintf(stderr, "%s: %s\n", tool, escapeForTerminal(message, kMessageLimit).c_str());
}
