#pragma once
// 8-bit RGB PNG images, written with libpng into an OutputFile.
#include "output_file.h"
#include <cstdint>
#include <functional>

// Row y of a width-pixel image, as width * 3 bytes of red, green and blue.
typedef std::function<void(int y, uint8_t* rgb)> PngRow;

// Throws std::runtime_error naming the file.
void writeRgbPng(OutputFile& out, int width, int height, const PngRow& row);

// A console colour's 5-bit channel as 8 bits: (v << 3) | (v >> 2), so that 31 becomes 255.
inline uint8_t widenChannel(unsigned v) {
    return uint8_t((v << 3) | (v >> 2));
}
