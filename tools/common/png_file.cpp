#include "png_file.h"
#include "read_file.h"
#include <png.h>
#include <stdexcept>
#include <string>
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

RgbaImage readPng(const std::string& path, const std::string& what) {
    // Pictures of ours are small; a larger file is refused before it is read.
    const std::vector<uint8_t> bytes = readRegularFile(path, what, size_t(16) << 20);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    auto refuse = [&](const std::string& why) {
        png_image_free(&image);
        return std::runtime_error("cannot read " + what + " " + path + ": " + why);
    };
    if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0)
        throw refuse("not a PNG file");
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        throw refuse(image.message);
    image.format = PNG_FORMAT_RGBA;
    RgbaImage out{int(image.width), int(image.height), {}};
    if (uint64_t(image.width) * image.height > (uint64_t(1) << 24))
        throw refuse("its " + std::to_string(image.width) + "x" + std::to_string(image.height) +
                     " pixels are too many");
    out.pixels.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr))
        throw refuse(image.message);
    png_image_free(&image);
    return out;
}
