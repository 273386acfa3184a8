/*
 * Fills each enlarged PNG row on request, straight from the screens' pixels.
 */
#include "screenshot.h"
#include "common/png_file.h"

void writePng(OutputFile& out, const Screens& screens, int scale) {
    writeRgbPng(out, SCREEN_WIDTH * scale, 2 * SCREEN_HEIGHT * scale, [&](int y, uint8_t* rgb) {
        // Integer division repeats rows: at scale 3, y 3 to 5 read row 1.
        const uint16_t* source = &screens[size_t(y / scale) * SCREEN_WIDTH];
        for (int x = 0; x < SCREEN_WIDTH * scale; ++x)
            widenPixel(source[x / scale], rgb + 3 * x);
    });
}
