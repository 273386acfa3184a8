/*
 * Builds GoogleTest case names, which may hold only letters, digits and underscores, from
 * arbitrary text. testName spells punctuation out through wordFor or as a hex code, while
 * identifier swaps each such character for one underscore and keeps the length. Neither makes
 * names unique, so a suite's texts must still differ after the change.
 */
#include "support/test_names.h"
#include <cstdio>

namespace expected {

namespace {

const char* wordFor(char c) {
    switch (c) {
    case '@':
        return "at";
    case '-':
        return "to";
    case '+':
        return "plus";
    case ',':
        return "comma";
    case ' ':
        return "space";
    case '.':
        return "dot";
    case '/':
        return "slash";
    case ';':
        return "semicolon";
    default:
        return nullptr;
    }
}

} // namespace

std::string testName(std::string_view text) {
    if (text.empty())
        return "none";
    std::string name;
    const auto word = [&name](const std::string& w) {
        // Neighbouring words share one underscore: "R@1,," becomes R_at_1_comma_comma once the
        // last one is trimmed.
        if (!name.empty() && name.back() != '_')
            name += '_';
        name += w;
        name += '_';
    };
    for (const char c : text) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
            name += c;
        } else if (const char* w = wordFor(c)) {
            word(w);
        } else {
            // Without the cast a negative char would widen to eight hex digits; '=' gives x3D.
            char hex[8];
            std::snprintf(hex, sizeof hex, "x%02X", unsigned(static_cast<unsigned char>(c)));
            word(hex);
        }
    }
    while (!name.empty() && name.back() == '_')
        name.pop_back();
    return name;
}

std::string identifier(std::string_view text) {
    std::string name(text);
    for (char& c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            c = '_';
    return name;
}

} // namespace expected
