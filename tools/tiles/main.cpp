// vexlo-tiles: a PNG turned into tiles, a palette and a map (a background) or a sheet of frames
// (sprites), as C source and a header naming their sizes, for a program of the kit to link.
//   vexlo-tiles PICTURE --name NAME --output-dir DIR (--background | --sprite WxH)
//               [--colours 16|256] [--palette 0-15]
#include "common/output_file.h"
#include "common/png_file.h"
#include "common/terminal_text.h"
#include "tiles/convert.h"
#include <CLI/CLI.hpp>
#include <cctype>
#include <cstdio>
#include <sstream>

namespace {

// Exit status for a command line that cannot be used. A failure in the work itself gives 1, and
// success 0.
constexpr int kUsageError = 2;

// Accepts ASCII C identifiers: a digit may not come first, and an empty name is refused before
// name[0] is looked at. The name becomes the stem of both files as well as the prefix of the
// arrays, so the same test keeps slashes and dots out of the path that run builds.
bool isCName(const std::string& name) {
    if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0])))
        return false;
    // The cast matters: a char may be negative, and isalnum is undefined for negative values other
    // than EOF.
    for (char ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != '_')
            return false;
    return true;
}

// "WxH" with each side of one to three digits, or false.
bool parseSize(const std::string& text, int& w, int& h) {
    // The first x splits the text, so "16x16x8" leaves "16x8" as the second part and is refused
    // for its x.
    const size_t x = text.find('x');
    // Digits alone are let through because stoi would also take a sign or leading spaces, and
    // three of them at most keep it from overflowing. Zero passes here; whether the size exists is
    // left to convert.
    const auto digits = [](const std::string& part) {
        return !part.empty() && part.size() <= 3 &&
               part.find_first_not_of("0123456789") == std::string::npos;
    };
    if (x == std::string::npos || !digits(text.substr(0, x)) || !digits(text.substr(x + 1)))
        return false;
    // Both parts have passed by now, so on a false return w and h keep the caller's values.
    w = std::stoi(text.substr(0, x));
    h = std::stoi(text.substr(x + 1));
    return true;
}

// An array of halfwords as C, 12 a line, aligned for DMA's words.
void array(std::ostringstream& c, const std::string& name, const std::vector<uint16_t>& values) {
    c << "__attribute__((aligned(4))) const uint16_t " << name << "[" << values.size() << "] = {";
    for (size_t i = 0; i < values.size(); ++i) {
        // Breaks the line before entries 0, 12, 24 and so on, so the first entry also starts on a
        // line of its own.
        if (i % 12 == 0)
            c << "\n   ";
        // A space, 0x, four digits and a comma make 8 characters, 9 with the closing zero; a
        // uint16_t never needs a fifth digit.
        char hex[10];
        std::snprintf(hex, sizeof hex, " 0x%04X,", values[i]);
        c << hex;
    }
    c << "\n};\n";
}

// Joins bytes in pairs, the lower one first: 0x34, 0x12 becomes 0x1234, which a little-endian
// console stores as the same two bytes. Tiles are 32 or 64 bytes, so no odd byte is left over.
std::vector<uint16_t> halfwords(const std::vector<uint8_t>& bytes) {
    std::vector<uint16_t> out(bytes.size() / 2);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = uint16_t(bytes[2 * i] | bytes[2 * i + 1] << 8);
    return out;
}

// The commit comes after the whole text is handed over, so an exception from the write skips it.
void write(const std::string& path, const std::string& text) {
    OutputFile out(path);
    out.write(text.data(), text.size());
    out.commit();
}

// Reads, converts and builds both texts in memory before the first file is opened, so a picture
// that is refused leaves nothing written.
int run(const std::string& picturePath, const std::string& name, const std::string& dir,
        const tiles::Request& request) {
    const RgbaImage picture = readPng(picturePath, "picture", 1024, 1024);
    tiles::Converted t;
    try {
        t = tiles::convert(picture, request);
    } catch (const tiles::Refused& e) {
        // Refused names only the pixel or the limit, so the path is put in front here. It goes on
        // as a plain runtime_error, which main reports with status 1.
        throw std::runtime_error(picturePath + ": " + e.what());
    }
    // The macros take the name in capitals, the arrays take it as given.
    std::string upper = name;
    for (char& ch : upper)
        ch = char(std::toupper(static_cast<unsigned char>(ch)));
    // The picture's name in the files' comments, escaped: no line break of a name ends a comment.
    const std::string shown =
        escapeForTerminal(picturePath.substr(picturePath.find_last_of('/') + 1), kMessageLimit);
    std::ostringstream h, c;
    h << "#pragma once\n// Made by vexlo-tiles from " << shown << "; never edit it.\n"
      << "#include <stdint.h>\n\n"
      << "#define " << upper << "_PALETTE_COLOURS " << t.palette.size()
      << " /* entry 0 is transparent */\n"
      << "#define " << upper << "_TILES_BYTES " << t.tiles.size() << "\n"
      << "#define " << upper << "_TILE_COUNT " << t.tileCount << "\n";
    // Only the macros of the asked kind are written. Map entries are halfwords, so _MAP_BYTES is
    // twice their count: 1024 entries give 2048.
    if (request.kind == tiles::Kind::background)
        h << "#define " << upper << "_MAP_WIDTH " << t.mapWidth << " /* in tiles */\n"
          << "#define " << upper << "_MAP_HEIGHT " << t.mapHeight << "\n"
          << "#define " << upper << "_MAP_BYTES " << 2 * t.map.size() << "\n"
          << "#define " << upper << "_MAP_SIZE " << t.mapSize << " /* a BgMapSize */\n"
          << "#define " << upper << "_PALETTE " << request.palette
          << " /* its colours go to BG_PALETTE + 16 * this (16-colour tiles) */\n";
    else
        h << "#define " << upper << "_FRAMES " << t.frames << "\n"
          << "#define " << upper << "_FRAME_TILES " << t.frameTiles
          << " /* sprite tile numbers from one frame to the next */\n"
          << "#define " << upper << "_SPRITE_SIZE " << t.spriteSize << " /* a SpriteSize */\n";
    // The arrays are defined in a C file, so a C++ program must see them declared with C linkage.
    // _tiles is sized in halfwords, half of _TILES_BYTES: one 32-byte tile gives [16].
    h << "\n#ifdef __cplusplus\nextern \"C\" {\n#endif\n"
      << "extern const uint16_t " << name << "_palette[" << t.palette.size() << "];\n"
      << "extern const uint16_t " << name << "_tiles[" << t.tiles.size() / 2 << "];\n";
    if (request.kind == tiles::Kind::background)
        h << "extern const uint16_t " << name << "_map[" << t.map.size() << "];\n";
    h << "#ifdef __cplusplus\n}\n#endif\n";
    // Including its own header gives the source uint16_t and lets the compiler check each
    // definition against its extern declaration.
    c << "// Made by vexlo-tiles from " << shown << "; never edit it.\n#include \"" << name
      << ".h\"\n\n";
    array(c, name + "_palette", t.palette);
    array(c, name + "_tiles", halfwords(t.tiles));
    if (request.kind == tiles::Kind::background)
        array(c, name + "_map", t.map);
    write(dir + "/" + name + ".h", h.str());
    write(dir + "/" + name + ".c", c.str());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"vexlo-tiles: a PNG as tiles, a palette and a map or frames, in C"};
    std::string picture, name, dir, sprite;
    bool background = false;
    tiles::Request request;
    app.add_option("picture", picture, "the PNG")->required();
    app.add_option("--name", name, "the C name of what is made (NAME_tiles, NAME.h)")->required();
    app.add_option("--output-dir", dir, "where NAME.c and NAME.h go")->required();
    app.add_flag("--background", background, "a background: tiles stored once, and a map");
    app.add_option("--sprite", sprite, "a sprite sheet of frames WxH (16x16, say)");
    app.add_option("--colours", request.colours, "16 or 256")->check(CLI::IsMember({16, 256}));
    app.add_option("--palette", request.palette,
                   "a 16-colour background's palette of the 16 (0-15), which its map names");
    try {
        app.parse(argc, argv);
        // These checks sit inside the parser's try and throw its own error type, so they are
        // reported just as a bad option is, with status 2.
        if (!isCName(name))
            throw CLI::ValidationError("--name", "'" + name + "' is no C name");
        // The two sides are equal when both kinds are named or neither is, and both cases are
        // refused.
        if (background == !sprite.empty())
            throw CLI::ValidationError("--background, --sprite", "name one of the two");
        if (!sprite.empty()) {
            if (!parseSize(sprite, request.frameWidth, request.frameHeight))
                throw CLI::ValidationError("--sprite", "'" + sprite + "' is no WxH");
            request.kind = tiles::Kind::sprite;
        }
    } catch (const CLI::CallForHelp& e) {
        // CallForHelp is itself a ParseError, so it must be caught first, or --help would be
        // reported as a mistake.
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        printMessage("vexlo-tiles", e.what());
        return kUsageError;
    }
    try {
        return run(picture, name, dir, request);
    } catch (const std::exception& e) {
        printMessage("vexlo-tiles", e.what());
        return 1;
    }
}
