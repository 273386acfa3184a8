#include "pictures.h"
#include "read_file.h"
#include "screens.h"
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <stdexcept>

namespace expected {

namespace {

std::string picturePath(const std::string& name) {
    return std::string(VEXLO_PICTURES_DIR) + "/" + name;
}

std::ifstream openList(const char* name) {
    const std::string path = picturePath(name);
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error("cannot read the expected picture " + path);
    return in;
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

// Both screens of each picture, as make_pictures.py wrote them.
static const ::Screens& screensOf(Picture p) {
    static const std::vector<::Screens> all = [] {
        std::vector<::Screens> screens;
        for (const Named& n : kNames) {
            const std::string path = picturePath(std::string(n.name) + ".screens");
            const std::vector<uint8_t> bytes = readRegularFile(path, "expected picture");
            if (bytes.size() != sizeof(::Screens))
                throw std::runtime_error(path + ": not both screens (" +
                                         std::to_string(bytes.size()) + " bytes)");
            screens.push_back(readDump(bytes.data()));
        }
        return screens;
    }();
    return all[size_t(p)];
}

const Screen& screenOf(Picture p) {
    static const std::vector<Screen> lower = [] {
        std::vector<Screen> screens;
        for (Picture q : kPictures) {
            Screen s;
            std::copy_n(lowerScreen(screensOf(q)), s.size(), s.begin());
            screens.push_back(s);
        }
        return screens;
    }();
    return lower[size_t(p)];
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
    std::ifstream in = openList("aliased.txt");
    std::vector<Pixel> pixels;
    for (Pixel p; in >> p.x >> p.y;)
        pixels.push_back(p);
    return pixels;
}

std::vector<Column> antialiasedColumns() {
    std::ifstream in = openList("antialiased.txt");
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
