// What a loader may leave behind, row by row: each row leaves its state in the simulated
// registers, the console's own start-up runs over them, and the state main relies on must follow,
// then the demo's first picture and a switch. A start-up that forgets a leftover fails here, on
// the host, before any emulator runs.
#include "nds.h"
#include "nds/handshake.h"
#include "sim/console.h"
#include "sim/demo_entry.h"
#include "support/pictures.h"
#include <gtest/gtest.h>

namespace {

using sim::Console;
using sim::RegisterFile;

// A row of 16-bit units, source fixed, repeating: what a loader's fill DMA aimed at VRAM looks
// like.
constexpr u32 kRepeatingFill =
    DMA_CONTROL_ENABLE | DMA_CONTROL_REPEAT | DMA_CONTROL_SOURCE_FIXED | SCREEN_WIDTH;
// The address of a row of bank A.
constexpr u32 rowOfBankA(int y) {
    return VRAM_A_ADDR + 2 * SCREEN_WIDTH * u32(y);
}

void dmaRunning(RegisterFile& r) {
    r.poke(VRAMCNT_A.address, VRAMCNT_ENABLE); // so that the DMA reaches bank A
    r.poke(dmaSource(0).address, VRAM_A_ADDR);
    r.poke(dmaDestination(0).address, rowOfBankA(100));
    r.poke(dmaControl(0).address, kRepeatingFill);
    r.poke(dmaSource(3).address, VRAM_A_ADDR);
    r.poke(dmaDestination(3).address, rowOfBankA(150));
    r.poke(dmaControl(3).address, kRepeatingFill | DMA_CONTROL_32_BIT);
}
void timersRunning(RegisterFile& r) {
    for (int n : {0, 3})
        r.poke(timerControl(n).address, TIMER_ENABLE | TIMER_IRQ | 2);
    r.poke(IE.address, IRQ_VBLANK | IRQ_TIMER0 | IRQ_TIMER0 << 3);
    r.poke(IME.address, 1);
}
void everyInterrupt(RegisterFile& r) {
    r.poke(IE.address, ~0u);
    r.poke(IME.address, 1);
    r.raiseInterrupt(~0u);
    r.poke(DISPSTAT.address, DISPSTAT_VBLANK_IRQ | DISPSTAT_VCOUNT_IRQ);
}
void subEngineShowing(RegisterFile& r) {
    r.poke(DISPCNT_SUB.address, DISPCNT_MODE_NORMAL << DISPCNT_MODE_SHIFT);
}
void banksAnywhere(RegisterFile& r) {
    for (Register<u8> bank :
         {VRAMCNT_A, VRAMCNT_B, VRAMCNT_E, VRAMCNT_F, VRAMCNT_G, VRAMCNT_H, VRAMCNT_I})
        r.poke(bank.address, VRAMCNT_ENABLE | 1);
    r.poke(VRAMCNT_C.address, 0x82); // both at the ARM7's, where a loader's stub may run
    r.poke(VRAMCNT_D.address, 0x8A);
}
void faded(RegisterFile& r) {
    r.poke(MASTER_BRIGHT.address, 1 << MASTER_BRIGHT_MODE_SHIFT | 16);     // towards white
    r.poke(MASTER_BRIGHT_SUB.address, 2 << MASTER_BRIGHT_MODE_SHIFT | 16); // towards black
}
// The value the handshake waits for first, already in the companion's nibble, and a companion
// that never answers: the start-up must give up after its limit and clear its own nibble.
void staleHandshakeSilentCompanion(RegisterFile& r) {
    r.poke(IPCSYNC.address, IPC_HANDSHAKE_SECOND << IPCSYNC_OUT_SHIFT);
    r.setOtherSync(IPC_HANDSHAKE_FIRST);
    r.setCompanionAnswers(false);
}
void staleHandshake(RegisterFile& r) {
    r.poke(IPCSYNC.address, IPC_HANDSHAKE_FIRST << IPCSYNC_OUT_SHIFT);
    r.setOtherSync(IPC_HANDSHAKE_SECOND);
}
void screensTheOtherWay(RegisterFile& r) {
    r.poke(POWCNT1.address, POWCNT1_2D_A | POWCNT1_RENDER_3D); // LCDs off, no swap
}
void everything(RegisterFile& r) {
    for (auto leave : {dmaRunning, timersRunning, everyInterrupt, subEngineShowing, banksAnywhere,
                       faded, screensTheOtherWay, staleHandshakeSilentCompanion})
        leave(r);
}

struct LoaderRow {
    const char* name;
    void (*leave)(RegisterFile&);
};

void PrintTo(const LoaderRow& row, std::ostream* os) {
    *os << row.name;
}

class LoaderStates : public ::testing::TestWithParam<LoaderRow> {};

TEST_P(LoaderStates, LeaveMainTheStateItReliesOnAndTheDemoItsPictures) {
    Console console;
    console.boot(vexloMain, GetParam().leave);
    const RegisterFile& s = console.afterStartUp();
    EXPECT_EQ(s.peek(POWCNT1.address), 0x8203u) << "both screens on, main engine on the upper";
    EXPECT_EQ(s.peek(DISPCNT.address), 0u);
    EXPECT_EQ(s.peek(DISPCNT_SUB.address), 0u) << "the sub engine's display register";
    EXPECT_EQ(s.peek(MASTER_BRIGHT.address), 0u);
    EXPECT_EQ(s.peek(MASTER_BRIGHT_SUB.address), 0u);
    for (Register<u8> bank : {VRAMCNT_A, VRAMCNT_B, VRAMCNT_C, VRAMCNT_D, VRAMCNT_E, VRAMCNT_F,
                              VRAMCNT_G, VRAMCNT_H, VRAMCNT_I})
        EXPECT_EQ(s.peek(bank.address), 0u) << "VRAM bank at " << bank.address;
    for (int n = 0; n < 4; ++n) {
        EXPECT_EQ(s.peek(dmaControl(n).address) & DMA_CONTROL_ENABLE, 0u) << "DMA " << n;
        EXPECT_EQ(s.peek(timerControl(n).address) & TIMER_ENABLE, 0u) << "timer " << n;
    }
    EXPECT_EQ(s.peek(IE.address), u32(IRQ_VBLANK)) << "only the vertical blank enabled";
    EXPECT_EQ(s.peek(IME.address), 1u);
    EXPECT_EQ(s.peek(DISPSTAT.address) & DISPSTAT_VBLANK_IRQ, u32(DISPSTAT_VBLANK_IRQ));
    EXPECT_EQ(s.peek(BIOS_IRQ_HANDLER.address), kHostDispatcherAddress);
    EXPECT_EQ(s.peek(IPCSYNC.address) & IPCSYNC_OUT_MASK, 0u) << "our handshake nibble cleared";

    // The demo: the plain picture, R switches it, and it stays while R is held.
    const expected::Screen& aliased = expected::screenOf(expected::Picture::aliased);
    const expected::Screen& smooth = expected::screenOf(expected::Picture::antialiased);
    auto lowerIs = [&](const expected::Screen& want, const char* when) {
        const sim::BothScreens screens = console.screens();
        EXPECT_EQ(expected::describeDifference(screens.data() + SCREEN_PIXELS, want.data(),
                                               SCREEN_PIXELS),
                  "")
            << when;
        EXPECT_TRUE(std::all_of(screens.begin(), screens.begin() + SCREEN_PIXELS,
                                [](u16 p) { return p == kWhite; }))
            << "the upper screen is white " << when;
    };
    for (int frame = 0; frame < 3; ++frame)
        console.runFrame(0);
    lowerIs(aliased, "after three frames");
    console.runFrame(KEY_R);
    console.runFrame(KEY_R);
    lowerIs(smooth, "after R");
    console.runFrame(0);
    console.runFrame(KEY_L);
    lowerIs(aliased, "after L");
    console.shutdown();
}

INSTANTIATE_TEST_SUITE_P(
    Rows, LoaderStates,
    ::testing::Values(LoaderRow{"PowerOn", [](RegisterFile&) {}},
                      LoaderRow{"DmaRunningIntoVram", dmaRunning},
                      LoaderRow{"TimersRunningWithInterrupts", timersRunning},
                      LoaderRow{"EveryInterruptEnabledAndPending", everyInterrupt},
                      LoaderRow{"SubEngineShowingSomething", subEngineShowing},
                      LoaderRow{"VramBanksMappedAnywhere", banksAnywhere},
                      LoaderRow{"BothEnginesFaded", faded},
                      LoaderRow{"StaleHandshake", staleHandshake},
                      LoaderRow{"StaleHandshakeSilentCompanion", staleHandshakeSilentCompanion},
                      LoaderRow{"ScreensPoweredAndSwappedTheOtherWay", screensTheOtherWay},
                      LoaderRow{"AllOfThem", everything}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
