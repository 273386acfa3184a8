#include "screenshot.h"
#include "png_file.h"

void writePng(OutputFile& out, const Screens& screens, int scale) {
    writeRgbPng(out, kScreenWidth * scale, 2 * kScreenHeight * scale, [&](int y, uint8_t* rgb) {
        const uint16_t* source = &screens[size_t(y / scale) * kScreenWidth];
        for (int x = 0; x < kScreenWidth * scale; ++x) {
            const uint16_t p = source[x / scale];
            rgb[3 * x] = widenChannel(p & 31);
            rgb[3 * x + 1] = widenChannel((p >> 5) & 31);
            rgb[3 * x + 2] = widenChannel((p >> 10) & 31);
        }
    });
}
