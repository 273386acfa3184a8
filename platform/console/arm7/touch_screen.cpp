#include "touch_screen.h"
#include "nds/registers.h"
#include "spi.h"

namespace {

constexpr u16 kSelectTouch =
    SPICNT_ENABLE | SPICNT_RATE_2MHZ | (SPICNT_DEVICE_TOUCH << SPICNT_DEVICE_SHIFT);
// Readings of one axis; the middle three of them sorted are kept, the outliers either side go.
constexpr int kSamples = 5;
// The most the kept readings of one axis may differ by, in the controller's units (a pixel is
// about 14 of them across and 19 down): a panel still settling differs by more.
constexpr int kSteadySpread = 32;

bool penDown() {
    return !(readReg(EXTKEYIN) & EXTKEYIN_PEN_UP);
}

// One 12-bit conversion of channel: the control byte, then the two bytes that carry it, the
// device released before the last.
u16 convert(u8 channel) {
    const u8 control = static_cast<u8>(TOUCH_START | channel << TOUCH_CHANNEL_SHIFT);
    spiTransfer(static_cast<u16>(kSelectTouch | SPICNT_HOLD), control);
    const u8 high = spiTransfer(static_cast<u16>(kSelectTouch | SPICNT_HOLD), 0);
    const u8 low = spiTransfer(kSelectTouch, 0);
    return static_cast<u16>((high << 5 | low >> 3) & TOUCH_READING_MASK);
}

// The mean of the middle readings of channel, or -1 where they differ by more than a steady pen's.
int steadyReading(u8 channel) {
    u16 samples[kSamples];
    for (int i = 0; i < kSamples; ++i) {
        u16 v = convert(channel);
        int j = i;
        for (; j > 0 && samples[j - 1] > v; --j)
            samples[j] = samples[j - 1];
        samples[j] = v;
    }
    if (samples[kSamples - 2] - samples[1] > kSteadySpread)
        return -1;
    return (samples[1] + samples[2] + samples[3]) / 3;
}

} // namespace

TouchReading readTouchScreen() {
    if (!penDown())
        return {false, 0, 0};
    const int x = steadyReading(TOUCH_CHANNEL_X), y = steadyReading(TOUCH_CHANNEL_Y);
    if (x < 0 || y < 0 || !penDown())
        return {false, 0, 0};
    return {true, static_cast<u16>(x), static_cast<u16>(y)};
}
