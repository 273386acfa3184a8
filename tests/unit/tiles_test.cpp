// The picture converter: what it stores once, where a map puts each tile, and what it refuses,
// each refusal naming the pixel or the limit.
#include "tiles/convert.h"
#include <functional>
#include <gtest/gtest.h>

namespace {

struct Rgb {
    uint8_t r, g, b, a;
};

// A picture of w by h pixels coloured by colour(x, y).
RgbaImage picture(int w, int h, const std::function<Rgb(int, int)>& colour) {
    RgbaImage p;
    p.width = w;
    p.height = h;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Rgb c = colour(x, y);
            p.pixels.insert(p.pixels.end(), {c.r, c.g, c.b, c.a});
        }
    return p;
}

const Rgb kClear{0, 0, 0, 0}, kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255};

// One tile that no flip leaves as it is: red in its top left corner's 3x2 pixels, blue elsewhere.
Rgb corner(int x, int y) {
    return x < 3 && y < 2 ? kRed : kBlue;
}

tiles::Request background(int colours = 16) {
    return tiles::Request{tiles::Kind::background, colours, 0, 0};
}

TEST(Tiles, StoresATileOnceWhateverItsFlipsAndMapsEachWithItsFlips) {
    // Each 8x8 cell is the corner tile flipped by the cell's column and row parity.
    const RgbaImage p = picture(256, 256, [](int x, int y) {
        const int u = (x / 8) % 2 ? 7 - x % 8 : x % 8, v = (y / 8) % 2 ? 7 - y % 8 : y % 8;
        return corner(u, v);
    });
    const tiles::Converted t = tiles::convert(p, background());
    EXPECT_EQ(t.tileCount, 2) << "the clear tile 0 and the corner tile";
    ASSERT_EQ(t.tiles.size(), 2u * 32);
    EXPECT_EQ(t.palette, (std::vector<uint16_t>{0, 31, 31 << 10}));
    // Tile 1's first row: two red pixels (index 1) then blue (2), 4 bits a pixel, left first.
    EXPECT_EQ(t.tiles[32], 0x11);
    EXPECT_EQ(t.tiles[33], 0x21);
    EXPECT_EQ(t.map[0], 1);
    EXPECT_EQ(t.map[1], 1 | 1 << 10);
    EXPECT_EQ(t.map[32], 1 | 1 << 11);
    EXPECT_EQ(t.map[33], 1 | 1 << 10 | 1 << 11);
    EXPECT_EQ(t.mapSize, 0);
    // Named a palette of the 16, every entry carries it.
    tiles::Request inPalette = background();
    inPalette.palette = 15;
    const tiles::Converted named = tiles::convert(p, inPalette);
    EXPECT_EQ(named.map[33], 1 | 1 << 10 | 1 << 11 | 15 << 12);
}

TEST(Tiles, LaysAWideMapOutInBlocksOf32By32) {
    // A 512x256 picture clear but for the corner tile at map column 40, row 3.
    const RgbaImage p = picture(512, 256, [](int x, int y) {
        return x / 8 == 40 && y / 8 == 3 ? corner(x % 8, y % 8) : kClear;
    });
    const tiles::Converted t = tiles::convert(p, background(256));
    EXPECT_EQ(t.mapSize, 1);
    EXPECT_EQ(t.mapWidth, 64);
    EXPECT_EQ(t.tiles.size(), 2u * 64) << "a byte a pixel";
    for (size_t i = 0; i < t.map.size(); ++i)
        EXPECT_EQ(t.map[i], i == 1024 + 3 * 32 + 8 ? 1 : 0) << "entry " << i;
}

TEST(Tiles, CutsASheetIntoFramesOfTilesRowByRow) {
    // Two 16x8 frames; frame 1's second tile is the corner, every other one clear.
    const RgbaImage p =
        picture(32, 8, [](int x, int y) { return x >= 24 ? corner(x % 8, y) : kClear; });
    const tiles::Converted t = tiles::convert(p, tiles::Request{tiles::Kind::sprite, 16, 16, 8});
    EXPECT_EQ(t.frames, 2);
    EXPECT_EQ(t.frameTiles, 2);
    EXPECT_EQ(t.spriteSize, 4) << "SPRITE_SIZE_16x8";
    ASSERT_EQ(t.tiles.size(), 4u * 32);
    for (size_t i = 0; i < 3 * 32; ++i)
        ASSERT_EQ(t.tiles[i], 0) << "byte " << i;
    EXPECT_EQ(t.tiles[3 * 32], 0x11);
}

TEST(Tiles, RefusesWhatTheEnginesCannotShowNamingThePixelOrTheLimit) {
    struct Case {
        const char* what;
        RgbaImage picture;
        tiles::Request request;
        const char* said;
    };
    // Sixteen colours, one a pixel from (0, 0) along the top row.
    const RgbaImage many = picture(256, 256, [](int x, int y) {
        return y == 0 && x < 16 ? Rgb{uint8_t(8 * x), 0, 0, 255} : kClear;
    });
    // 1,025 different tiles: each cell's 8 top pixels spell its number in two colours.
    const RgbaImage varied = picture(512, 512, [](int x, int y) {
        const int n = (y / 8) * 64 + x / 8;
        return y % 8 == 0 && (n >> (x % 8)) & 1       ? kRed
               : y % 8 == 1 && (n >> (8 + x % 8)) & 1 ? kBlue
                                                      : kClear;
    });
    const Case cases[] = {
        {"16 colours in 16-colour tiles", many, background(),
         "pixel (15, 0) is a colour #780000 past the 15"},
        {"a size of no whole tiles", picture(250, 256, corner), background(),
         "250x256 pixels, which is no whole"},
        {"a background of no map's size", picture(320, 256, corner), background(),
         "256 or 512 pixels each way"},
        {"a sprite of no console size", picture(24, 24, corner),
         tiles::Request{tiles::Kind::sprite, 16, 24, 24}, "24x24 is none of the console's sizes"},
        {"a sheet of no whole frames", picture(40, 16, corner),
         tiles::Request{tiles::Kind::sprite, 16, 16, 16},
         "40x16 pixels is no whole number of 16x16 frames"},
        {"more tiles than a map names", varied, background(), "a map names at most 1,024 tiles"},
        {"a depth of no tiles", picture(8, 8, corner), tiles::Request{tiles::Kind::sprite, 8, 8, 8},
         "16 or 256 colours, not 8"},
        {"a palette past the 16", picture(256, 256, corner),
         tiles::Request{tiles::Kind::background, 16, 0, 0, 16}, "a palette is 0 to 15"},
        {"a palette for 256-colour tiles", picture(256, 256, corner),
         tiles::Request{tiles::Kind::background, 256, 0, 0, 3}, "for a 16-colour background only"},
    };
    for (const Case& c : cases) {
        try {
            tiles::convert(c.picture, c.request);
            ADD_FAILURE() << c.what << ": converted";
        } catch (const tiles::Refused& e) {
            EXPECT_NE(std::string(e.what()).find(c.said), std::string::npos)
                << c.what << ": " << e.what();
        }
    }
}

} // namespace
