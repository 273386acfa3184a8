/*
 * Reduces a PNG to the icon's sixteen palette entries, and expands an icon back to RGBA.
 * iconFromPng goes over the pixels twice: first to count the colours, then, with the palette
 * chosen, to give each pixel its index.
 */
#include "pack/icon_picture.h"
#include "common/png_file.h"
#include <algorithm>
#include <map>

namespace {

// Squared distance over the three 5-bit channels, from 0 to 3 * 31 * 31 = 2883; only comparisons
// use it, so no root is taken.
int distance(uint16_t a, uint16_t b) {
    int d = 0;
    for (int shift : {0, 5, 10}) {
        const int x = (a >> shift & 31) - (b >> shift & 31);
        d += x * x;
    }
    return d;
}

} // namespace

PictureIcon iconFromPng(const std::string& path) {
    RgbaImage image;
    try {
        image = readPng(path, "icon", banner::kIconSide, banner::kIconSide);
    } catch (const std::runtime_error& e) {
        throw PackError(e.what());
    }
    if (image.width != banner::kIconSide || image.height != banner::kIconSide)
        throw PackError("icon " + path + " is " + std::to_string(image.width) + "x" +
                        std::to_string(image.height) + " pixels, not 32x32");
    // Outside the range of a 16-bit colour, so it cannot be mistaken for one.
    constexpr int kTransparent = -1;
    std::vector<int> colours(size_t(banner::kIconSide * banner::kIconSide));
    std::map<uint16_t, int> uses;
    int partlySeen = 0;
    for (size_t i = 0; i < colours.size(); ++i) {
        const uint8_t* p = &image.pixels[4 * i];
        partlySeen += p[3] != 0 && p[3] != 255;
        // Alpha 127 becomes transparent and 128 opaque; transparent pixels add nothing to the
        // colour counts.
        if (p[3] < 128) {
            colours[i] = kTransparent;
            continue;
        }
        const uint16_t c = narrowPixel(p);
        colours[i] = c;
        ++uses[c];
    }
    // The most used first; ties by colour, so that the same picture always gives the same icon.
    std::vector<std::pair<uint16_t, int>> byUse(uses.begin(), uses.end());
    // The map hands over its colours in ascending order, and the stable sort keeps that order
    // among equal counts.
    std::stable_sort(byUse.begin(), byUse.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    PictureIcon out{{}, int(uses.size()), partlySeen};
    const int kept = std::min(kIconColours, int(byUse.size()));
    // Shifted by one, since entry 0 stands for transparency.
    for (int n = 0; n < kept; ++n)
        out.icon.palette[size_t(n + 1)] = byUse[size_t(n)].first;
    for (size_t i = 0; i < colours.size(); ++i) {
        if (colours[i] == kTransparent)
            continue;
        // An opaque pixel means at least one colour was kept, so entry 1 is filled. On equal
        // distance the lower entry, the more used colour, wins. Transparent pixels keep index 0.
        int best = 1;
        for (int n = 1; n <= kept; ++n)
            if (distance(uint16_t(colours[i]), out.icon.palette[size_t(n)]) <
                distance(uint16_t(colours[i]), out.icon.palette[size_t(best)]))
                best = n;
        out.icon.pixels[i] = uint8_t(best);
    }
    return out;
}

std::vector<uint8_t> iconRgba(const banner::Icon& icon) {
    std::vector<uint8_t> rgba;
    for (uint8_t index : icon.pixels) {
        // Indices must be below 16, the palette's size. Red is in the lowest five bits, and index
        // 0 gets alpha 0 whatever its colour.
        const uint16_t c = icon.palette[index];
        rgba.insert(rgba.end(), {widenChannel(c & 31), widenChannel((c >> 5) & 31),
                                 widenChannel((c >> 10) & 31), uint8_t(index ? 255 : 0)});
    }
    return rgba;
}
