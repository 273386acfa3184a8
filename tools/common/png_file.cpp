#include "png_file.h"
#include <cstdio>
#include <png.h>
#include <stdexcept>
#include <unistd.h>
#include <vector>

void writeRgbPng(OutputFile& out, int width, int height, const PngRow& row) {
    FILE* file = fdopen(dup(out.descriptor()), "wb");
    if (!file)
        throw std::runtime_error("cannot write " + out.path());
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        std::fclose(file);
        throw std::runtime_error("libpng could not start");
    }
    std::vector<uint8_t> pixels(size_t(width) * 3);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        throw std::runtime_error("cannot write " + out.path() + ": libpng failed");
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        row(y, pixels.data());
        png_write_row(png, pixels.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    if (std::fclose(file) != 0)
        throw std::runtime_error("cannot write " + out.path());
}
