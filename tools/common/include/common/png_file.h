#pragma once
// PNG images through libpng: 8-bit RGB or RGBA written into an OutputFile, and any PNG read as
// 8-bit RGBA.
#include "common/output_file.h"
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Row y of a width-pixel image, as width * 3 bytes of red, green and blue.
typedef std::function<void(int y, uint8_t* rgb)> PngRow;

// Throws std::runtime_error naming the file.
void writeRgbPng(OutputFile& out, int width, int height, const PngRow& row);
// The same with width * 4 bytes a row: red, green, blue and alpha.
void writeRgbaPng(OutputFile& out, int width, int height, const PngRow& row);

struct RgbaImage {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels; // width * height * 4 bytes, row by row
};
// A PNG file as 8-bit RGBA, whatever its own format, with the samples it stores (no gamma or
// colour profile applied; 16 bits scaled to 8 exactly). Throws std::runtime_error naming what and
// path: unreadable, not a PNG, damaged, larger than maxWidth by maxHeight, or carrying more image
// data than such a picture can need (a decompression bomb).
RgbaImage readPng(const std::string& path, const std::string& what, uint32_t maxWidth = 4096,
                  uint32_t maxHeight = 4096);

// A console colour's 5-bit channel as 8 bits: (v << 3) | (v >> 2), so that 31 becomes 255.
inline uint8_t widenChannel(unsigned v) {
    return uint8_t((v << 3) | (v >> 2));
}

// A console pixel's three channels widened so, into rgb[0..2].
inline void widenPixel(uint16_t p, uint8_t* rgb) {
    rgb[0] = widenChannel(p & 31);
    rgb[1] = widenChannel((p >> 5) & 31);
    rgb[2] = widenChannel((p >> 10) & 31);
}

// An 8-bit channel as the console's 5 bits, rounded: the inverse of widenChannel, so that a
// picture made of widened pixels reads back exactly.
inline uint16_t narrowChannel(uint8_t v) {
    return uint16_t((v * 31 + 127) / 255);
}

// The console's 15-bit pixel of rgb[0..2].
inline uint16_t narrowPixel(const uint8_t* rgb) {
    return uint16_t(narrowChannel(rgb[0]) | narrowChannel(rgb[1]) << 5 |
                    narrowChannel(rgb[2]) << 10);
}
