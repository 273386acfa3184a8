// The simulated console itself: what main finds, the screens it shows, and the faults it reports
// instead of hanging.
#include "nds.h"
#include "sim/console.h"
#include <algorithm>
#include <gtest/gtest.h>

namespace {

using sim::Console;

// What main finds of what the start-up does not touch (the loader-state rows check the rest):
// no key counted as down, VRAM as it was.
struct EntryState {
    uint32 keys;
    u16 firstBankPixel;
};
EntryState seen;

int probeEntryState() {
    seen.keys = keysDown();
    vramSetBankA(VRAM_A_LCD);
    seen.firstBankPixel = VRAM_A[1];
    return 0;
}

TEST(SimStartUp, CountsNoKeyAndLeavesVramAsItWasThenIdlesAfterMain) {
    Console console;
    console.boot(probeEntryState);
    EXPECT_EQ(seen.keys, 0u);
    EXPECT_EQ(seen.firstBankPixel, sim::uninitialisedVramPixel(1)) << "VRAM is not cleared";
    EXPECT_TRUE(console.programReturned());
    // After main returns the console idles and frames change nothing.
    const sim::BothScreens before = console.screens();
    console.runFrame(KEY_R);
    console.runFrame(0);
    EXPECT_EQ(console.screens(), before);
    EXPECT_TRUE(console.programReturned());
    console.shutdown();
}

// The demo's free functions reach exactly one console: a second one while the first is in use is
// refused, and a platform call with none in use faults instead of inventing one.
TEST(SimConsole, IsInUseOneAtATime) {
    {
        Console first;
        EXPECT_THROW(Console second, sim::Fault);
        EXPECT_EQ(&Console::bound(), &first);
    }
    EXPECT_THROW(readReg(KEYINPUT), sim::Fault);
    Console again;
    EXPECT_EQ(&Console::bound(), &again);
}

int waitWithoutInterrupts() {
    writeReg(IME, 0);
    swiWaitForVBlank();
    return 0;
}

int touchUnmappedBank() {
    VRAM_A[0] = 1;
    return 0;
}

int readWrongWidth() {
    return int(readReg(Register<u32>{POWCNT1.address}));
}

TEST(SimFaults, AreReportedInsteadOfHanging) {
    Console console;
    EXPECT_THROW(console.boot(waitWithoutInterrupts), sim::Fault);
    EXPECT_THROW(console.boot(touchUnmappedBank), sim::Fault);
    EXPECT_THROW(console.boot(readWrongWidth), sim::Fault);
    EXPECT_THROW(console.runFrame(0), sim::Fault) << "a fault persists";
    console.shutdown();
}

int swapAndShow() {
    lcdSwap();
    videoSetMode(MODE_FB0);
    vramSetBankA(VRAM_A_LCD);
    for (;;)
        swiWaitForVBlank();
}

TEST(SimScreens, FollowTheSwapBitTheModeAndTheBankMapping) {
    Console console;
    console.boot(swapAndShow);
    sim::BothScreens s = console.screens();
    EXPECT_EQ(s[0], kWhite) << "upper: the idle sub engine";
    EXPECT_EQ(s[SCREEN_PIXELS], sim::uninitialisedVramPixel(0) & RGB15_MASK) << "lower: bank A";

    console.registers().poke(VRAMCNT_A.address, 0x81); // bank A moved away from LCDC
    s = console.screens();
    EXPECT_EQ(s[SCREEN_PIXELS], 0) << "an unmapped bank shows black";

    console.registers().poke(POWCNT1.address, 0x8203); // swap back: main engine on top
    console.registers().poke(VRAMCNT_A.address, 0x80);
    s = console.screens();
    EXPECT_EQ(s[0], sim::uninitialisedVramPixel(0) & RGB15_MASK);
    EXPECT_EQ(s[SCREEN_PIXELS], kWhite);

    console.registers().poke(DISPCNT.address, 0); // display mode 0
    s = console.screens();
    EXPECT_EQ(s[0], kWhite);

    // A VRAM pixel's bit 15 is no colour; with the screens' power off both are black.
    console.registers().poke(DISPCNT.address, 0x00020000);
    *static_cast<u16*>(console.memory(VRAM_A_ADDR, 2)) = 0x8000 | 0x1234;
    EXPECT_EQ(console.screens()[0], 0x1234);
    console.registers().poke(POWCNT1.address, 0x8202);
    s = console.screens();
    EXPECT_TRUE(std::all_of(s.begin(), s.end(), [](u16 p) { return p == 0; }));
    console.registers().poke(POWCNT1.address, 0x8203);

    // The sub engine shows only display mode 0 here: another is refused, not drawn as white.
    console.registers().poke(DISPCNT_SUB.address, 0x00010000);
    EXPECT_THROW(console.screens(), sim::Fault);
    console.shutdown();
}

// Master brightness on each engine's picture, every channel: towards white (mode 1) or black
// (mode 2) by factor/16, a factor above 16 taken as 16.
TEST(SimScreens, FadeByTheMasterBrightness) {
    Console console;
    console.boot(swapAndShow);
    console.registers().poke(POWCNT1.address, 0x8203); // main engine on the upper screen
    const u16 colour = 10 | 20 << 5 | 4 << 10;
    *static_cast<u16*>(console.memory(VRAM_A_ADDR, 2)) = colour;
    const auto faded = [&](u32 mode, u32 factor) {
        console.registers().poke(MASTER_BRIGHT.address, mode << MASTER_BRIGHT_MODE_SHIFT | factor);
        return console.screens()[0];
    };
    EXPECT_EQ(faded(0, 16), colour) << "mode 0: as it is";
    EXPECT_EQ(faded(1, 8), u16(20 | 25 << 5 | 17 << 10)) << "halfway to white, rounded down";
    EXPECT_EQ(faded(1, 16), kWhite);
    EXPECT_EQ(faded(1, 31), kWhite) << "a factor above 16 is 16";
    EXPECT_EQ(faded(2, 8), u16(5 | 10 << 5 | 2 << 10)) << "halfway to black";
    EXPECT_EQ(faded(2, 3), u16(9 | 17 << 5 | 4 << 10)) << "c - c * 3 / 16, rounded down";
    EXPECT_EQ(faded(2, 16), 0);
    console.registers().poke(MASTER_BRIGHT_SUB.address, 2 << MASTER_BRIGHT_MODE_SHIFT | 16);
    EXPECT_EQ(console.screens()[SCREEN_PIXELS], 0) << "the sub engine's white, faded to black";
    console.shutdown();
}

// Bank A is memory only at its LCDC address, mapped exactly so, and no byte past its end.
TEST(SimMemory, IsBankAAtItsLcdcAddressOnly) {
    Console console;
    console.boot(swapAndShow);
    EXPECT_NO_THROW(console.memory(VRAM_A_ADDR + VRAM_A_SIZE - 2, 2));
    EXPECT_THROW(console.memory(VRAM_A_ADDR + VRAM_A_SIZE - 2, 3), sim::Fault);
    EXPECT_THROW(console.memory(VRAM_A_ADDR - 2, 2), sim::Fault);
    console.registers().poke(VRAMCNT_A.address, VRAMCNT_ENABLE | 2); // enabled, for sprites
    EXPECT_THROW(console.memory(VRAM_A_ADDR, 2), sim::Fault);
    console.shutdown();
}

} // namespace
