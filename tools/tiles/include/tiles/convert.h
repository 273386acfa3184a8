#pragma once
// A picture turned into what the 2D engines show: a palette, tiles and, for a background, a map
// with each repeated tile stored once (found flipped too); for sprites, a sheet cut into frames,
// each frame's tiles one after another. Pixels at least half transparent are colour 0, which the
// engines leave transparent; every other colour (narrowed to the console's as the packer's icon
// is, narrowPixel) takes the next palette entry, in the order the picture first shows it (rows
// top to bottom, left to right).
#include "common/png_file.h"
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace tiles {

enum class Kind { background, sprite };

struct Request {
    Kind kind = Kind::background;
    int colours = 16;                    // 16 or 256: the tiles' depth
    int frameWidth = 0, frameHeight = 0; // a sprite's size
    // A 16-colour background's palette of the engine's 16, which its map entries name, so that
    // its colours go to BG_PALETTE + 16 * palette beside another background's.
    int palette = 0;
};

struct Converted {
    std::vector<uint16_t> palette; // entry 0 transparent (0), then the picture's colours
    std::vector<uint8_t> tiles;    // 32 or 64 bytes a tile, as the engines read them
    int tileCount = 0;
    // A background's map, laid out as the engine reads it (32 by 32 entries to each 2 KB block,
    // the blocks left to right, then top to bottom), its size in tiles, and BgMapSize's value.
    std::vector<uint16_t> map;
    int mapWidth = 0, mapHeight = 0, mapSize = 0;
    // A sprite sheet's frames, row by row of the sheet, and SpriteSize's value.
    int frames = 0, frameTiles = 0, spriteSize = 0;
};

// The refusal of a picture, its message naming the pixel or the limit.
struct Refused : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Throws Refused: too many colours for the depth, a size the engines have none of, a sheet that is
// no whole number of frames, more tiles than a map can name.
Converted convert(const RgbaImage& picture, const Request& request);

} // namespace tiles
