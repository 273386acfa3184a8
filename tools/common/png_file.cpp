#include "common/png_file.h"
#include "common/read_file.h"
#include <algorithm>
#include <png.h>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

// libpng writes into memory and says nothing on its own: the file is written by OutputFile, whose
// errors name the path and the reason ("No space left on device").
void append(png_structp png, png_bytep data, png_size_t length) {
    auto* bytes = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    bytes->insert(bytes->end(), data, data + length);
}
void flush(png_structp) {}
void fail(png_structp png, png_const_charp message) {
    *static_cast<std::string*>(png_get_error_ptr(png)) = message;
    png_longjmp(png, 1);
}
void ignore(png_structp, png_const_charp) {}

void writePng(OutputFile& out, int width, int height, int colorType, int channels,
              const PngRow& row) {
    std::string problem;
    std::vector<uint8_t> bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &problem, fail, ignore);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        throw std::runtime_error("cannot write " + out.path() + ": libpng could not start");
    }
    std::vector<uint8_t> pixels(size_t(width) * size_t(channels));
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("cannot write " + out.path() + ": " + problem);
    }
    png_set_write_fn(png, &bytes, append, flush);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, colorType,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        row(y, pixels.data());
        png_write_row(png, pixels.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    out.write(bytes.data(), bytes.size());
}

} // namespace

void writeRgbPng(OutputFile& out, int width, int height, const PngRow& row) {
    writePng(out, width, height, PNG_COLOR_TYPE_RGB, 3, row);
}

void writeRgbaPng(OutputFile& out, int width, int height, const PngRow& row) {
    writePng(out, width, height, PNG_COLOR_TYPE_RGBA, 4, row);
}

namespace {

struct Source {
    const std::vector<uint8_t>* bytes;
    size_t at;
};
void take(png_structp png, png_bytep data, png_size_t length) {
    auto* source = static_cast<Source*>(png_get_io_ptr(png));
    if (length > source->bytes->size() - source->at)
        png_error(png, "the file ends early");
    std::copy_n(source->bytes->data() + source->at, length, data);
    source->at += length;
}

uint32_t bigEndian(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// The compressed image data a PNG carries (every IDAT chunk's length), before anything of it is
// inflated.
uint64_t imageDataBytes(const std::vector<uint8_t>& bytes) {
    uint64_t total = 0;
    for (size_t at = 8; at + 8 <= bytes.size();) {
        const uint32_t length = bigEndian(&bytes[at]);
        if (std::equal(&bytes[at + 4], &bytes[at + 8], "IDAT"))
            total += length;
        at += 12 + uint64_t(length);
    }
    return total;
}

// The highest palette index a palette PNG's pixels use, and its palette's size: the picture read
// again, as its indices, one byte each (a file readPng has already read whole).
std::pair<int, int> paletteUse(const std::vector<uint8_t>& bytes) {
    std::string problem;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &problem, fail, ignore);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        throw std::runtime_error("libpng could not start");
    }
    Source source{&bytes, 8};
    std::vector<uint8_t> pixels;
    std::vector<png_bytep> rows;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        throw std::runtime_error(problem);
    }
    png_set_read_fn(png, &source, take);
    png_set_sig_bytes(png, 8);
    png_read_info(png, info);
    png_set_packing(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info),
                      height = png_get_image_height(png, info);
    pixels.resize(size_t(width) * height);
    for (png_uint_32 y = 0; y < height; ++y)
        rows.push_back(pixels.data() + size_t(y) * width);
    png_read_image(png, rows.data());
    png_colorp palette = nullptr;
    int colours = 0;
    png_get_PLTE(png, info, &palette, &colours);
    png_destroy_read_struct(&png, &info, nullptr);
    const int highest = pixels.empty() ? 0 : *std::max_element(pixels.begin(), pixels.end());
    return {highest, colours};
}

} // namespace

RgbaImage readPng(const std::string& path, const std::string& what, uint32_t maxWidth,
                  uint32_t maxHeight) {
    // Pictures of ours are small; a larger file is refused before it is read.
    const std::vector<uint8_t> bytes = readRegularFile(path, what, size_t(16) << 20);
    auto refusal = [&](const std::string& why) {
        return std::runtime_error("cannot read " + what + " " + path + ": " + why);
    };
    if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0)
        throw refusal("not a PNG file");
    // The most compressed data the largest picture allowed can need: every row's filter byte in
    // each of interlacing's seven passes and 8 bytes a pixel, stored uncompressed (5 bytes a
    // block of 65,535), with the stream's header and check. More is a decompression bomb.
    const uint64_t raw = uint64_t(maxHeight) * 7 + uint64_t(maxWidth) * maxHeight * 8;
    const uint64_t most = raw + 5 * (raw / 65535 + 1) + 6;
    const uint64_t data = imageDataBytes(bytes);
    if (data > most)
        throw refusal("its image data is " + std::to_string(data) + " bytes, more than a " +
                      std::to_string(maxWidth) + "x" + std::to_string(maxHeight) +
                      " picture can need (" + std::to_string(most) + ")");

    std::string problem;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &problem, fail, ignore);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        throw refusal("libpng could not start");
    }
    RgbaImage out;
    std::vector<png_bytep> rows;
    Source source{&bytes, 8};
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        throw refusal(problem);
    }
    png_set_read_fn(png, &source, take);
    png_set_sig_bytes(png, 8);
    // Text and colour-profile chunks are read a bounded amount, and never decide the colours.
    png_set_chunk_malloc_max(png, 1 << 20);
    png_read_info(png, info);
    png_uint_32 width, height;
    int depth, type, interlace;
    png_get_IHDR(png, info, &width, &height, &depth, &type, &interlace, nullptr, nullptr);
    if (width > maxWidth || height > maxHeight) {
        png_destroy_read_struct(&png, &info, nullptr);
        throw refusal("it is " + std::to_string(width) + "x" + std::to_string(height) +
                      " pixels, more than " + std::to_string(maxWidth) + "x" +
                      std::to_string(maxHeight));
    }
    // The samples as stored, only widened to 8-bit RGBA: no gamma (gAMA, sRGB, iCCP and cHRM are
    // left alone, so that a colour written as 66 reads as 66), 16 bits scaled exactly to 8.
    png_set_expand(png);
    png_set_scale_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != size_t(width) * 4)
        png_error(png, "its pixels do not come out as 8-bit RGBA");
    out.width = int(width);
    out.height = int(height);
    out.pixels.resize(size_t(width) * height * 4);
    for (png_uint_32 y = 0; y < height; ++y)
        rows.push_back(out.pixels.data() + size_t(y) * width * 4);
    // The rows alone: whatever follows the picture is never inflated.
    png_read_image(png, rows.data());
    png_destroy_read_struct(&png, &info, nullptr);
    // An index past the palette (PLTE) names no colour, and libpng shows it black: refused.
    if (type == PNG_COLOR_TYPE_PALETTE) {
        const auto [highest, colours] = paletteUse(bytes);
        if (highest >= colours)
            throw refusal("a pixel has palette index " + std::to_string(highest) +
                          ", past its palette of " + std::to_string(colours) + " colours");
    }
    return out;
}
