/*
 * Draws the demo's pictures from the closed forms in reference and matches captured pixels against
 * them. The screens are computed once, on the first call of screenOf, and classify, bothScreensOf
 * and the pixel form of letterOf all read that one cached set. Both the name table and the cached
 * screens are indexed by the value of a Picture, so their order has to follow the enum.
 */
#include "support/pictures.h"
#include "nds/video.h"
#include "support/reference_lines.h"
#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace expected {

namespace {

struct Named {
    Picture picture;
    const char* name;
    char letter;
};
constexpr Named kNames[] = {{Picture::aliased, "aliased", 'p'},
                            {Picture::antialiased, "antialiased", 'w'},
                            {Picture::blank, "blank", '-'}};

// The value of p is the row number, so a new picture needs its row in kNames at the matching
// place.
const Named& named(Picture p) {
    return kNames[int(p)];
}

} // namespace

const char* nameOf(Picture p) {
    return named(p).name;
}

char letterOf(Picture p) {
    return named(p).letter;
}

Picture pictureNamed(const std::string& name) {
    for (const Named& n : kNames)
        if (name == n.name)
            return n.picture;
    throw std::invalid_argument("'" + name + "' is not a picture (aliased, antialiased, blank)");
}

const Screen& screenOf(Picture p) {
    static const std::vector<Screen> lower = [] {
        std::vector<Screen> screens;
        for (Picture q : kPictures) {
            // Zeroed, so all pixels off the line are black; blank has no branch below and stays
            // that way.
            Screen s{};
            std::vector<reference::Write> drawn;
            if (q == Picture::aliased)
                drawn = reference::normalLine(kDemoX0, kDemoX1, kDemoY0, kDemoY1, kWhite);
            else if (q == Picture::antialiased)
                drawn = reference::aaLine(kDemoX0, kDemoX1, kDemoY0, kDemoY1);
            for (const reference::Write& w : drawn)
                s[size_t(w.y) * SCREEN_WIDTH + size_t(w.x)] = w.value;
            screens.push_back(s);
        }
        return screens;
    }();
    return lower[size_t(p)];
}

Screens bothScreensOf(Picture p) {
    Screens both;
    // The first half is the upper screen, all white; the picture fills the second half.
    std::fill_n(both.begin(), SCREEN_PIXELS, kWhite);
    std::copy(screenOf(p).begin(), screenOf(p).end(), both.begin() + SCREEN_PIXELS);
    return both;
}

// Reads a whole screen from pixels, and a single differing pixel rules a picture out.
std::optional<Picture> classify(const uint16_t* pixels) {
    for (Picture p : kPictures) {
        const Screen& s = screenOf(p);
        if (std::equal(s.begin(), s.end(), pixels))
            return p;
    }
    return std::nullopt;
}

char letterOf(const uint16_t* pixels) {
    const std::optional<Picture> p = classify(pixels);
    return p ? letterOf(*p) : '?';
}

// Pairing by position works only while both rows of each column are on the screen, since aaLine
// leaves out a pixel that is not. The first column of the segment from (5, 5) to (200, 160) gives
// {5, 5, 19, 12}.
std::vector<Column> antialiasedColumns() {
    const std::vector<reference::Write> drawn =
        reference::aaLine(kDemoX0, kDemoX1, kDemoY0, kDemoY1);
    std::vector<Column> columns;
    // The upper pixel of each pair, then the lower; a grey's level is any one channel's.
    for (size_t i = 0; i + 1 < drawn.size(); i += 2)
        columns.push_back({drawn[i].x, drawn[i].y, drawn[i].value & 31, drawn[i + 1].value & 31});
    return columns;
}

std::string describeDifference(const uint16_t* actual, const uint16_t* wanted, int count) {
    std::string text;
    int shown = 0, total = 0;
    for (int i = 0; i < count; ++i) {
        if (actual[i] == wanted[i])
            continue;
        ++total;
        // Lists the first eight differences, while total goes on counting the rest.
        if (shown++ < 8) {
            char line[96];
            std::snprintf(line, sizeof line, "  (%d, %d): 0x%04X, want 0x%04X\n", i % SCREEN_WIDTH,
                          i / SCREEN_WIDTH, actual[i], wanted[i]);
            text += line;
        }
    }
    return total ? std::to_string(total) + " pixels differ:\n" + text : "";
}

} // namespace expected
