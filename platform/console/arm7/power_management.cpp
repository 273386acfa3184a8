#include "power_management.h"
#include "nds/registers.h"
#include "spi.h"

namespace {

constexpr u16 kSelectPower =
    SPICNT_ENABLE | SPICNT_RATE_1MHZ | (SPICNT_DEVICE_POWER << SPICNT_DEVICE_SHIFT);
// A loop step takes a few bus cycles even from WRAM: this is well over 2,500.
constexpr int kSettleSteps = 1500;

// The index byte with the chip held selected, then the value byte with it released, as the chip
// reads a command. Returns what the chip sent back during the second byte.
u8 transfer(u8 index, u8 value) {
    spiTransfer(static_cast<u16>(kSelectPower | SPICNT_HOLD), index);
    return spiTransfer(kSelectPower, value);
}

void settle() {
    for (int step = 0; step < kSettleSteps; ++step)
        asm volatile(""); // a step the compiler may not remove
}

} // namespace

u8 readPowerRegister(u8 index) {
    return transfer(static_cast<u8>(index | POWER_READ), 0);
}

void writePowerRegister(u8 index, u8 value) {
    transfer(index, value);
}

void setBacklights(bool on) {
    constexpr u8 kBoth = POWER_BACKLIGHT_LOWER | POWER_BACKLIGHT_UPPER;
    const u8 control = static_cast<u8>(readPowerRegister(POWER_CONTROL) & ~POWER_OFF);
    writePowerRegister(POWER_CONTROL, static_cast<u8>(on ? control | kBoth : control & ~kBoth));
    settle();
}
