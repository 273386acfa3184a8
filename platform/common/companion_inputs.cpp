// The companion's inputs, kept from its newest word, and the touch as a pixel through the
// firmware's calibration.
#include "companion_inputs.h"
#include "nds/backend.h"
#include "nds/companion_link.h"
#include "nds/divider.h"
#include "nds/io.h"
#include "nds/registers.h"
#include "nds/touch.h"

namespace {

// The FIFO holds 16 words: more reads than that would only read the last word again.
constexpr int kFifoWords = 16;

u32 newest = 0;

void drain(bool keep) {
    for (int n = 0; n < kFifoWords && !(readReg(IPCFIFOCNT) & IPCFIFOCNT_RECV_EMPTY); ++n) {
        const u32 word = readReg(IPCFIFORECV);
        if (keep)
            newest = word;
    }
}

// One axis of the calibration: the controller's reading at two pixels, counted from 1 as the
// firmware documents them. A pixel of 0 can only be counted from 0, as melonDS's own firmware
// writes its points (0 and 255 across): such an axis is taken so, or every touch on it would be
// a pixel short.
struct Axis {
    int adc1, pixel1, adc2, pixel2;
    int firstPixel() const { return pixel1 == 0 || pixel2 == 0 ? 0 : 1; }
};

// From the user settings' two points: ADC x and y (16 bits each), then pixel x and y (8 bits
// each), for the first point and then the second.
Axis calibrationAxis(int axis) {
    const u8* at = memoryAt<const u8>(FIRMWARE_TOUCH_CALIBRATION_ADDR);
    auto adc = [&](int point) {
        return at[point * 6 + axis * 2] | at[point * 6 + axis * 2 + 1] << 8;
    };
    auto pixel = [&](int point) { return int(at[point * 6 + 4 + axis]); };
    return {adc(0), pixel(0), adc(1), pixel(1)};
}

// The pixel at reading raw, clamped to 0..size - 1; 0 where the two points do not differ.
u16 toPixel(int raw, const Axis& a, int size) {
    if (a.adc2 == a.adc1)
        return 0;
    const int pixel =
        div32((raw - a.adc1) * (a.pixel2 - a.pixel1), a.adc2 - a.adc1) + a.pixel1 - a.firstPixel();
    return static_cast<u16>(pixel < 0 ? 0 : pixel >= size ? size - 1 : pixel);
}

} // namespace

void openCompanionLink() {
    writeReg(IPCFIFOCNT, static_cast<u16>(COMPANION_FIFO_OPEN));
    // Whatever a loader's programs left in the companion's FIFO.
    drain(false);
    newest = 0;
}

void receiveCompanionInputs() {
    drain(true);
}

u16 companionKeys() {
    return static_cast<u16>((newest & COMPANION_KEYS_MASK) << COMPANION_KEYS_SHIFT);
}

void touchRead(touchPosition* data) {
    if (!(newest & COMPANION_TOUCH)) {
        *data = touchPosition{0, 0, 0, 0};
        return;
    }
    data->rawx = static_cast<u16>(newest >> COMPANION_RAW_X_SHIFT & TOUCH_READING_MASK);
    data->rawy = static_cast<u16>(newest >> COMPANION_RAW_Y_SHIFT & TOUCH_READING_MASK);
    data->px = toPixel(data->rawx, calibrationAxis(0), SCREEN_WIDTH);
    data->py = toPixel(data->rawy, calibrationAxis(1), SCREEN_HEIGHT);
}
