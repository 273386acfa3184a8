// The simulated console itself: what main finds, the screens it shows, and the faults it reports
// instead of hanging.
#include "nds.h"
#include "sim/console.h"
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
    console.shutdown();
}

} // namespace
