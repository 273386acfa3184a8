/*
 * Converts an RGBA picture into palette, tile and map data for the console's 2D engines. convert
 * checks the request, index reduces the picture to palette indices, and then either background or
 * sheet cuts it into 8x8 tiles. A background keeps one copy of tiles that are equal or mirrored
 * and refers to them from a map; a sheet keeps every tile, in order, so that each frame is one
 * unbroken run. Whatever the hardware's formats cannot express is thrown as Refused.
 */
#include "tiles/convert.h"
#include "nds/io.h"
#include <array>
#include <cstdio>
#include <map>

namespace tiles {

namespace {

constexpr int kTile = 8;
// A map entry names tiles 0-1023.
constexpr int kMapTiles = MAP_TILE_MASK + 1;

std::string sizeText(int w, int h) {
    return std::to_string(w) + "x" + std::to_string(h);
}

// Every sprite size, as SpriteSize numbers them (shape << 2 | size).
int spriteSizeOf(int w, int h) {
    // The position in the table is the value returned, so the order is fixed: four sizes for each
    // shape. 32x16 is at 6, which is shape 1, size 2.
    static const std::array<std::array<int, 2>, 12> sizes = {{{8, 8},
                                                              {16, 16},
                                                              {32, 32},
                                                              {64, 64},
                                                              {16, 8},
                                                              {32, 8},
                                                              {32, 16},
                                                              {64, 32},
                                                              {8, 16},
                                                              {8, 32},
                                                              {16, 32},
                                                              {32, 64}}};
    for (size_t i = 0; i < sizes.size(); ++i)
        if (sizes[i][0] == w && sizes[i][1] == h)
            return int(i);
    // No such size; sheet turns this into a refusal.
    return -1;
}

// The picture's colour indices, row by row, and its palette.
struct Indexed {
    // One byte a pixel at either colour depth; append does the packing later.
    std::vector<uint8_t> pixels;
    // Slot 0 is taken from the start for transparency, so the picture's own colours are numbered
    // from 1.
    std::vector<uint16_t> palette{0};
};

// Numbers colours in the order they first appear, reading left to right and top to bottom. The
// limit given as colours includes the transparent slot.
Indexed index(const RgbaImage& picture, int colours) {
    Indexed out;
    out.pixels.resize(size_t(picture.width) * picture.height);
    std::map<uint16_t, uint8_t> seen;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const uint8_t* p = &picture.pixels[(size_t(y) * picture.width + x) * 4];
            // Pixels less than half opaque keep the 0 that resize gave them and use up no palette
            // entry.
            if (p[3] < 128)
                continue;
            // Colours are looked up after narrowing, so pixels that differ in the PNG but narrow
            // to the same value share one entry.
            const uint16_t colour = narrowPixel(p);
            auto found = seen.find(colour);
            if (found == seen.end()) {
                // The size counts slot 0, so with 16 colours the sixteenth different opaque colour
                // is refused. This also keeps indices below 16 or 256, as append and the uint8_t
                // need.
                if (int(out.palette.size()) == colours) {
                    char hex[8];
                    std::snprintf(hex, sizeof hex, "#%02x%02x%02x", p[0], p[1], p[2]);
                    throw Refused("pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                                  ") is a colour " + hex + " past the " +
                                  std::to_string(colours - 1) + " that " + std::to_string(colours) +
                                  "-colour tiles take beside transparency: use fewer colours, or "
                                  "256-colour tiles");
                }
                found = seen.emplace(colour, uint8_t(out.palette.size())).first;
                out.palette.push_back(colour);
            }
            out.pixels[size_t(y) * picture.width + x] = found->second;
        }
    return out;
}

typedef std::array<uint8_t, kTile * kTile> Tile;

// tx and ty count tiles, so tile (1, 2) starts at pixel (8, 16); width is the whole picture's, in
// pixels. The tile must lie inside the picture, which convert ensures by taking only multiples of
// 8.
Tile tileAt(const Indexed& in, int width, int tx, int ty) {
    Tile t;
    for (int y = 0; y < kTile; ++y)
        for (int x = 0; x < kTile; ++x)
            t[y * kTile + x] = in.pixels[size_t(ty * kTile + y) * width + tx * kTile + x];
    return t;
}

// Mirrors by reading from the opposite column or row. Doing the same flip twice gives back the
// original, which background's search depends on.
Tile flipped(const Tile& t, bool hflip, bool vflip) {
    Tile out;
    for (int y = 0; y < kTile; ++y)
        for (int x = 0; x < kTile; ++x)
            out[y * kTile + x] =
                t[(vflip ? kTile - 1 - y : y) * kTile + (hflip ? kTile - 1 - x : x)];
    return out;
}

// Adds 64 bytes for a 256-colour tile and 32 for a 16-colour one.
void append(std::vector<uint8_t>& bytes, const Tile& t, int colours) {
    if (colours == 256) {
        bytes.insert(bytes.end(), t.begin(), t.end());
        return;
    }
    // Two pixels share a byte, the left one in the low half: indices 3 and 10 become 0xA3. An
    // index above 15 would spill into its neighbour.
    for (int i = 0; i < kTile * kTile; i += 2)
        bytes.push_back(uint8_t(t[i] | t[i + 1] << 4));
}

void background(const Indexed& in, const RgbaImage& picture, int colours, int palette,
                Converted& out) {
    const int w = picture.width, h = picture.height;
    if ((w != 256 && w != 512) || (h != 256 && h != 512))
        throw Refused("a background is 256 or 512 pixels each way, as the engines' maps are, not " +
                      sizeText(w, h));
    out.mapWidth = w / kTile;
    out.mapHeight = h / kTile;
    // Bit 0 says twice as wide, bit 1 twice as high: 512x256 gives 1, 256x512 gives 2.
    out.mapSize = (w == 512 ? 1 : 0) | (h == 512 ? 2 : 0);
    out.map.assign(size_t(out.mapWidth) * out.mapHeight, 0);
    // Tile 0 is clear, so that a map of zeros shows nothing.
    std::map<Tile, int> stored{{Tile{}, 0}};
    // stored and out.tiles must grow together, because a tile's number is its position in
    // out.tiles.
    append(out.tiles, Tile{}, colours);
    int count = 1;
    const int blocksAcross = out.mapWidth / 32;
    for (int ty = 0; ty < out.mapHeight; ++ty)
        for (int tx = 0; tx < out.mapWidth; ++tx) {
            const Tile t = tileAt(in, w, tx, ty);
            uint16_t entry = 0;
            bool found = false;
            // Bit 0 of f flips across, bit 1 down, and the unflipped tile is tried first, so a
            // plain match carries no flip bits. If t flipped is a stored tile, that stored tile
            // flipped the same way shows t, so the same bits go into the entry.
            for (int f = 0; f < 4 && !found; ++f) {
                auto it = stored.find(flipped(t, f & 1, f & 2));
                if (it != stored.end()) {
                    entry =
                        uint16_t(it->second | (f & 1 ? MAP_HFLIP : 0) | (f & 2 ? MAP_VFLIP : 0));
                    found = true;
                }
            }
            if (!found) {
                // count is both the number of tiles held and the next free number. The clear tile
                // is one of the 1,024, which leaves 1,023 for the rest.
                if (count == kMapTiles)
                    throw Refused("the tile at pixel (" + std::to_string(tx * kTile) + ", " +
                                  std::to_string(ty * kTile) +
                                  ") is the 1,025th different one: a " +
                                  "map names at most 1,024 tiles (flips of one count as one)");
                // Only the orientation met first is stored; later mirrored copies find it through
                // the search above.
                stored.emplace(t, count);
                append(out.tiles, t, colours);
                entry = uint16_t(count++);
            }
            // The map is stored as blocks of 32x32 entries, one whole block after another, not as
            // full-width rows. In a 512x512 picture, tile (40, 33) is in block 1 + 1 * 2 = 3, at
            // entry 3 * 1024 + 1 * 32 + 8 = 3112.
            const int block = tx / 32 + (ty / 32) * blocksAcross;
            out.map[size_t(block) * 1024 + (ty % 32) * 32 + tx % 32] =
                uint16_t(entry | palette << MAP_PALETTE_SHIFT);
        }
    out.tileCount = count;
}

void sheet(const Indexed& in, const RgbaImage& picture, const Request& r, Converted& out) {
    // Checked first, since it rules out a frame width or height of zero before the divisions
    // below.
    out.spriteSize = spriteSizeOf(r.frameWidth, r.frameHeight);
    if (out.spriteSize < 0)
        throw Refused("a sprite of " + sizeText(r.frameWidth, r.frameHeight) +
                      " is none of the console's sizes: 8x8, 16x16, 32x32, 64x64, 16x8, 32x8, "
                      "32x16, 64x32, 8x16, 8x32, 16x32 or 32x64");
    if (picture.width % r.frameWidth || picture.height % r.frameHeight)
        throw Refused("a sheet of " + sizeText(picture.width, picture.height) +
                      " pixels is no whole number of " + sizeText(r.frameWidth, r.frameHeight) +
                      " frames");
    const int across = picture.width / r.frameWidth, down = picture.height / r.frameHeight;
    out.frames = across * down;
    // Counted in units of 32 bytes, so a 256-colour tile counts twice: a 16x16 frame is 4 at 16
    // colours and 8 at 256.
    out.frameTiles = (r.frameWidth / kTile) * (r.frameHeight / kTile) * (r.colours == 256 ? 2 : 1);
    // Frames go left to right, then down, and the tiles within each frame likewise, so frame n
    // starts at n * frameTiles. Repeated tiles are kept: dropping one would shift all that follow.
    for (int fy = 0; fy < down; ++fy)
        for (int fx = 0; fx < across; ++fx)
            for (int ty = 0; ty < r.frameHeight / kTile; ++ty)
                for (int tx = 0; tx < r.frameWidth / kTile; ++tx)
                    append(out.tiles,
                           tileAt(in, picture.width, fx * (r.frameWidth / kTile) + tx,
                                  fy * (r.frameHeight / kTile) + ty),
                           r.colours);
    // Whole 8x8 tiles at either depth, unlike frameTiles, so at 256 colours this is half of frames
    // * frameTiles.
    out.tileCount = out.frames * (r.frameWidth / kTile) * (r.frameHeight / kTile);
    // Sprite tile numbers count 32 bytes, 1,024 of them.
    if (out.tiles.size() > size_t(kMapTiles) * 32)
        throw Refused("the sheet's " + std::to_string(out.frames) + " frames take " +
                      std::to_string(out.tiles.size()) +
                      " bytes of tiles, past the 32,768 a sprite's tile number reaches");
}

} // namespace

Converted convert(const RgbaImage& picture, const Request& request) {
    if (request.colours != 16 && request.colours != 256)
        throw Refused("tiles are of 16 or 256 colours, not " + std::to_string(request.colours));
    // Needed before any tile is cut: a partial tile at the right or bottom edge would read beyond
    // its row or the picture.
    if (picture.width % kTile || picture.height % kTile)
        throw Refused("the picture is " + sizeText(picture.width, picture.height) +
                      " pixels, which is no whole number of 8x8 tiles");
    const Indexed in = index(picture, request.colours);
    Converted out;
    // Holds slot 0 and the colours actually used, not padded to 16 or 256 entries.
    out.palette = in.palette;
    if (request.palette < 0 || request.palette > 15)
        throw Refused("a palette is 0 to 15 of the engine's 16, not " +
                      std::to_string(request.palette));
    // Palette 0 is accepted for every kind, being the value that leaves the map's palette bits
    // clear; only a non-zero choice is limited to 16-colour backgrounds.
    if (request.palette && (request.kind != Kind::background || request.colours != 16))
        throw Refused("a palette of the 16 is named for a 16-colour background only: 256-colour "
                      "tiles take the whole palette, and a sprite's is given to oamSet");
    if (request.kind == Kind::background)
        background(in, picture, request.colours, request.palette, out);
    else
        sheet(in, picture, request, out);
    return out;
}

} // namespace tiles
