#include "pictures.h"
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

} // namespace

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

Picture aliasedPicture() {
    Picture p{};
    for (Pixel px : aliasedPixels())
        p[px.y * kWidth + px.x] = 0x7FFF;
    return p;
}

Picture antialiasedPicture() {
    Picture p{};
    for (Column c : antialiasedColumns()) {
        p[c.y * kWidth + c.x] = grey(c.upper);
        p[(c.y + 1) * kWidth + c.x] = grey(c.lower);
    }
    return p;
}

char classify(const uint16_t* pixels) {
    static const Picture plain = aliasedPicture(), aa = antialiasedPicture();
    if (std::equal(plain.begin(), plain.end(), pixels))
        return 'p';
    if (std::equal(aa.begin(), aa.end(), pixels))
        return 'w';
    return '?';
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
