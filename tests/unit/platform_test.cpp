// The platform layer's operations on their own, row by row, over the simulated register file:
// what each reads and writes, and what the key state makes of two samples of KEYINPUT.
#include "common/hex.h"
#include "nds.h"
#include "nds/key_state.h"
#include "sim/console.h"
#include <gtest/gtest.h>

namespace {

using sim::Access;
using sim::Console;

// A console of the test's own, its registers at power-on.
struct Fresh {
    Console console;
    // Declared after console because members are initialised in declaration order, and this
    // reference is taken from the finished console.
    sim::RegisterFile& regs = console.registers();
    Fresh() { regs.reset(); }
};

struct KeyRow {
    const char* name;
    u16 previous, current; // KEYINPUT as read by two scans
    uint32 down, held;
};

// GoogleTest finds this overload by argument type and prints the row's name in a failure where it
// would otherwise dump the struct's bytes.
void PrintTo(const KeyRow& row, std::ostream* os) {
    *os << row.name;
}

class KeyScans : public ::testing::TestWithParam<KeyRow> {};

// The first scan sets what the second is compared with. For LBesideRHeld, 0x02FF has bit 8 clear,
// so R is down; 0x00FF clears bit 9 as well, so L alone is newly down while both are held.
TEST_P(KeyScans, GiveTheKeysDownAndHeld) {
    const KeyRow& row = GetParam();
    Fresh fresh;
    sim::RegisterFile& regs = fresh.regs;
    // The key functions take no console, so their state is cleared here apart from the registers;
    // keys left from an earlier row would otherwise count as held before the first scan.
    resetKeyState();
    regs.setKeyInput(row.previous);
    scanKeys();
    regs.setKeyInput(row.current);
    scanKeys();
    EXPECT_EQ(keysDown(), row.down);
    EXPECT_EQ(keysHeld(), row.held);
    EXPECT_EQ(keysDown(), row.down) << "a second query without a scan answers the same";
}

// A 0 bit is a key down. For DirectionsAndStart, 0x0307 inverted within ten bits is 0x00F8: bit 3
// for Start and bits 4-7 for the directions. EveryKeyAtOnce shows why the mask matters: 0x0000
// inverted would give 0xFFFF, but 0x03FF is expected.
INSTANTIATE_TEST_SUITE_P(
    Rows, KeyScans,
    ::testing::Values(
        KeyRow{"NothingDown", 0x03FF, 0x03FF, 0, 0},
        KeyRow{"APressed", 0x03FF, 0x03FE, KEY_A, KEY_A}, KeyRow{"AHeld", 0x03FE, 0x03FE, 0, KEY_A},
        KeyRow{"AReleased", 0x03FE, 0x03FF, 0, 0}, KeyRow{"RPressed", 0x03FF, 0x02FF, KEY_R, KEY_R},
        KeyRow{"LPressed", 0x03FF, 0x01FF, KEY_L, KEY_L},
        KeyRow{"LAndRTogether", 0x03FF, 0x00FF, KEY_L | KEY_R, KEY_L | KEY_R},
        KeyRow{"LBesideRHeld", 0x02FF, 0x00FF, KEY_L, KEY_L | KEY_R},
        // Bits 10-15 read 0 on the ARM9 and are no keys of its.
        KeyRow{"EveryKeyAtOnce", 0x03FF, 0x0000, 0x03FF, 0x03FF},
        KeyRow{"EveryKeyHeld", 0x0000, 0x0000, 0, 0x03FF},
        KeyRow{"HighBitsSetAreNoKeys", 0xFFFF, 0xFDFF, KEY_L, KEY_L},
        KeyRow{"DirectionsAndStart", 0x03FF, 0x0307, KEY_START | 0xF0, KEY_START | 0xF0}),
    [](const auto& info) { return std::string(info.param.name); });

// After a reset the state compares with no key down, so bit 9 clear in the very first sample,
// 0x01FF, is reported as a new press.
TEST(KeyState, CountsAKeyHeldAtTheFirstScanAsNewlyDown) {
    Fresh fresh;
    sim::RegisterFile& regs = fresh.regs;
    resetKeyState();
    EXPECT_EQ(keysDown(), 0u);
    EXPECT_EQ(keysHeld(), 0u);
    regs.setKeyInput(0x01FF);
    scanKeys();
    EXPECT_EQ(keysDown(), uint32(KEY_L));
}

struct SwapRow {
    u16 before, after;
};

class LcdSwaps : public ::testing::TestWithParam<SwapRow> {};

TEST_P(LcdSwaps, InvertBit15WithOneReadAndOneWrite) {
    Fresh fresh;
    sim::RegisterFile& regs = fresh.regs;
    regs.poke(POWCNT1.address, GetParam().before);
    // Recording starts after the poke, so the log holds what lcdSwap does and not the setup. The
    // peek further down must stay out of the log too, since exactly two entries are expected.
    const sim::AccessRecording recording(regs);
    lcdSwap();
    EXPECT_EQ(regs.peek(POWCNT1.address), GetParam().after);
    // An access lists address, width in bytes, whether it is a write, and value.
    EXPECT_EQ(regs.log(), (std::vector<Access>{{POWCNT1.address, 2, false, GetParam().before},
                                               {POWCNT1.address, 2, true, GetParam().after}}));
}

INSTANTIATE_TEST_SUITE_P(StartValues, LcdSwaps,
                         ::testing::Values(SwapRow{0x8203, 0x0203}, SwapRow{0x0203, 0x8203},
                                           SwapRow{0x820F, 0x020F}, SwapRow{0x0001, 0x8001},
                                           SwapRow{0x8000, 0x0000}, SwapRow{0x0000, 0x8000}),
                         [](const auto& info) { return "From" + hex(info.param.before, 4); });

struct BankRow {
    VRAM_A_TYPE type;
    u8 control;
};

class BankASettings : public ::testing::TestWithParam<BankRow> {};

// The log must hold a lone write: the setting replaces the whole byte, with no read of the old one
// before it.
TEST_P(BankASettings, WriteOneByteToVramcntA) {
    Fresh fresh;
    sim::RegisterFile& regs = fresh.regs;
    const sim::AccessRecording recording(regs);
    vramSetBankA(GetParam().type);
    EXPECT_EQ(regs.log(), (std::vector<Access>{{VRAMCNT_A.address, 1, true, GetParam().control}}));
    EXPECT_EQ(regs.peek(VRAMCNT_A.address), GetParam().control);
}

INSTANTIATE_TEST_SUITE_P(Types, BankASettings,
                         ::testing::Values(BankRow{VRAM_A_LCD, 0x80}, BankRow{VRAM_A_MAIN_BG, 0x81},
                                           BankRow{VRAM_A_MAIN_SPRITE, 0x82},
                                           BankRow{VRAM_A_TEXTURE, 0x83}),
                         [](const auto& info) { return "Control" + hex(info.param.control, 2); });

// The second value lacks the first one's bit 17, so a mode replaces the register's contents and is
// not merged into them.
TEST(VideoSetMode, WritesTheModeToDispcntOnce) {
    Fresh fresh;
    sim::RegisterFile& regs = fresh.regs;
    const sim::AccessRecording recording(regs);
    videoSetMode(MODE_FB0);
    videoSetMode(MODE_0_2D);
    EXPECT_EQ(regs.log(), (std::vector<Access>{{DISPCNT.address, 4, true, 0x00020000},
                                               {DISPCNT.address, 4, true, 0x00010000}}));
}

// Several sources enabled and pending at once, one pending but not enabled, and a flag the BIOS
// already holds: each enabled one acknowledged and added to the BIOS's flags, where
// VBlankIntrWait and IntrWait look; the others left as they were.
TEST(InterruptDispatcher, AcknowledgesEveryEnabledSourceAndKeepsTheBiosFlags) {
    Fresh fresh;
    sim::RegisterFile& regs = fresh.regs;
    constexpr u32 kTimer1 = IRQ_TIMER0 << 1, kTimer2 = IRQ_TIMER0 << 2;
    regs.poke(IE.address, IRQ_VBLANK | IRQ_TIMER0 | IRQ_IPC_SYNC);
    regs.raiseInterrupt(IRQ_VBLANK | IRQ_TIMER0 | IRQ_IPC_SYNC | kTimer1);
    // This flag is neither enabled nor pending here, so it survives only if the dispatcher ORs
    // into the BIOS word; a plain store would lose it.
    regs.poke(BIOS_IRQ_FLAGS.address, kTimer2);
    irqDispatch();
    EXPECT_EQ(hex(regs.peek(IF.address)), hex(kTimer1)) << "only the enabled sources acknowledged";
    EXPECT_EQ(hex(regs.peek(BIOS_IRQ_FLAGS.address)),
              hex(kTimer2 | IRQ_VBLANK | IRQ_TIMER0 | IRQ_IPC_SYNC))
        << "every enabled source added to what the BIOS held";
}

} // namespace
