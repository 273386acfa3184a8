#include "pictures.h"
#include "lines.h"
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <stdexcept>

namespace expected {

namespace {

std::ifstream openFixture(const char* name) {
    const std::string path = std::string(VEXLO_FIXTURES_DIR) + "/" + name;
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error("cannot read fixture " + path);
    return in;
}

Screen aliasedScreen() {
    Screen s{};
    for (Pixel px : aliasedPixels())
        s[px.y * kWidth + px.x] = kWhite;
    return s;
}

Screen antialiasedScreen() {
    Screen s{};
    for (Column c : antialiasedColumns()) {
        s[c.y * kWidth + c.x] = greyOf(c.upper);
        s[(c.y + 1) * kWidth + c.x] = greyOf(c.lower);
    }
    return s;
}

struct Named {
    Picture picture;
    const char* name;
    char letter;
};
constexpr Named kNames[] = {{Picture::aliased, "aliased", 'p'},
                            {Picture::antialiased, "antialiased", 'w'},
                            {Picture::blank, "blank", '-'}};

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
    static const Screen screens[] = {aliasedScreen(), antialiasedScreen(), Screen{}};
    return screens[int(p)];
}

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

std::vector<Pixel> aliasedPixels() {
    std::ifstream in = openFixture("aliased.txt");
    std::vector<Pixel> pixels;
    for (Pixel p; in >> p.x >> p.y;)
        pixels.push_back(p);
    return pixels;
}

std::vector<Column> antialiasedColumns() {
    std::ifstream in = openFixture("antialiased.txt");
    std::vector<Column> columns;
    for (Column c; in >> c.x >> c.y >> c.upper >> c.lower;)
        columns.push_back(c);
    return columns;
}

std::string describeDifference(const uint16_t* actual, const uint16_t* wanted, int count) {
    std::string text;
    int shown = 0, total = 0;
    for (int i = 0; i < count; ++i) {
        if (actual[i] == wanted[i])
            continue;
        ++total;
        if (shown++ < 8) {
            char line[96];
            std::snprintf(line, sizeof line, "  (%d, %d): 0x%04X, want 0x%04X\n", i % kWidth,
                          i / kWidth, actual[i], wanted[i]);
            text += line;
        }
    }
    return total ? std::to_string(total) + " pixels differ:\n" + text : "";
}

} // namespace expected
