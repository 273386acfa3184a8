// The simulated register file, row by row: what a write leaves and what a read returns.
#include "nds.h"
#include "nds/division.h"
#include "sim/console.h"
#include "sim/register_file.h"
#include "support/test_names.h"
#include <climits>
#include <gtest/gtest.h>

namespace {

using sim::Behaviour;
using sim::RegisterFile;

// One register's case: name must match a row of the simulator's table, and both values are taken
// at that row's width.
struct RowCase {
    const char* name;
    u32 written;
    u32 readBack;
};

class RegisterRows : public ::testing::TestWithParam<RowCase> {};

// Looks a row up by its text in the simulated table. A name that is not there throws, so a
// misspelt or outdated case fails its test instead of being passed over.
const sim::RegisterRow& rowNamed(const std::string& name) {
    for (const sim::RegisterRow& r : sim::registerTable())
        if (name == r.name)
            return r;
    throw std::logic_error("no row " + name);
}

// Each case gets a new register file, so nothing written for one row can show in another. The
// value read back is the first read after the write, which matters for registers that change when
// read, such as DIVCNT and VCOUNT.
TEST_P(RegisterRows, KeepWhatTheirWritableBitsAllow) {
    const RowCase& c = GetParam();
    const sim::RegisterRow& row = rowNamed(c.name);
    RegisterFile regs;
    regs.write(row.address, row.width, c.written);
    EXPECT_EQ(regs.read(row.address, row.width), c.readBack);
}

// The value read back shows which bits a register keeps: 0xFFFF in POWCNT1 leaves 0x820F, bits
// 0-3, 9 and 15, and 0xFF in a VRAMCNT leaves 0x9F, without bits 5 and 6. DIVCNT reads busy
// because the write starts a division, and by zero because no denominator was written. This list
// also feeds the completeness and reset tests below, so a row added to the simulator needs a case
// here.
const std::vector<RowCase> kRowCases = {
    RowCase{"DISPCNT", 0x12345678, 0x12345678},
    RowCase{"DISPSTAT", 0xFFFF, 0xFFB8}, // status bits 0-2 are read-only
    RowCase{"DISPCNT_SUB", 0x00010000, 0x00010000}, RowCase{"POWCNT1", 0xFFFF, 0x820F},
    RowCase{"VRAMCNT_A", 0xFF, 0x9F}, RowCase{"KEYINPUT", 0x0000, 0x03FF}, // read-only: no key down
    RowCase{"IME", 0xFFFF, 0x0001}, RowCase{"IE", 0xFFFFFFFF, 0xFFFFFFFF},
    RowCase{"IF", 0xFFFFFFFF, 0x00000000}, // nothing pending to clear
    RowCase{"DIVCNT", 0xFFFF, 0x0003 | DIVCNT_BY_ZERO | DIVCNT_BUSY},
    RowCase{"DIV_NUMER_L", 0x89ABCDEF, 0x89ABCDEF}, RowCase{"DIV_NUMER_H", 0x01234567, 0x01234567},
    RowCase{"DIV_DENOM_L", 0x89ABCDEF, 0x89ABCDEF}, RowCase{"DIV_DENOM_H", 0x01234567, 0x01234567},
    RowCase{"DIV_RESULT_L", 0xFFFFFFFF, 0}, // read-only
    RowCase{"DIV_RESULT_H", 0xFFFFFFFF, 0}, RowCase{"DIVREM_RESULT_L", 0xFFFFFFFF, 0},
    RowCase{"DIVREM_RESULT_H", 0xFFFFFFFF, 0}, RowCase{"BIOS_IRQ_FLAGS", 0x00000001, 0x00000001},
    RowCase{"BIOS_IRQ_HANDLER", 0x01FF8000, 0x01FF8000},
    RowCase{"VCOUNT", 0xFFFF, 0}, // read-only: the first read is line 0
    RowCase{"MASTER_BRIGHT", 0xFFFF, 0xC01F}, RowCase{"MASTER_BRIGHT_SUB", 0xFFFF, 0xC01F},
    RowCase{"VRAMCNT_B", 0xFF, 0x9F}, RowCase{"VRAMCNT_C", 0xFF, 0x9F},
    RowCase{"VRAMCNT_D", 0xFF, 0x9F}, RowCase{"VRAMCNT_E", 0xFF, 0x9F},
    RowCase{"VRAMCNT_F", 0xFF, 0x9F}, RowCase{"VRAMCNT_G", 0xFF, 0x9F},
    RowCase{"VRAMCNT_H", 0xFF, 0x9F}, RowCase{"VRAMCNT_I", 0xFF, 0x9F},
    RowCase{"DMA0SAD", 0x06800000, 0x06800000}, RowCase{"DMA0DAD", 0x06800200, 0x06800200},
    RowCase{"DMA0CNT", 0x82000010, 0x82000010}, RowCase{"DMA1SAD", 1, 1}, RowCase{"DMA1DAD", 2, 2},
    RowCase{"DMA1CNT", 3, 3}, RowCase{"DMA2SAD", 4, 4}, RowCase{"DMA2DAD", 5, 5},
    RowCase{"DMA2CNT", 6, 6}, RowCase{"DMA3SAD", 7, 7}, RowCase{"DMA3DAD", 8, 8},
    RowCase{"DMA3CNT", 9, 9}, RowCase{"TM0CNT_L", 0x1234, 0x1234},
    RowCase{"TM0CNT_H", 0x00C3, 0x00C3}, RowCase{"TM1CNT_L", 1, 1}, RowCase{"TM1CNT_H", 2, 2},
    RowCase{"TM2CNT_L", 3, 3}, RowCase{"TM2CNT_H", 4, 4}, RowCase{"TM3CNT_L", 5, 5},
    RowCase{"TM3CNT_H", 6, 6},
    // The companion echoes the nibble written: it reads back in bits 0-3.
    RowCase{"IPCSYNC", 0xFFFF, 0x4F0F},
    // Both FIFOs empty: the companion sends nothing on the host.
    RowCase{"IPCFIFOCNT", 0xFFFF,
            IPCFIFOCNT_ENABLE | IPCFIFOCNT_SEND_EMPTY | IPCFIFOCNT_RECV_EMPTY},
    RowCase{"IPCFIFOSEND", 0x12345678, 0},  // write-only
    RowCase{"IPCFIFORECV", 0xFFFFFFFF, 0}}; // read-only: nothing received

INSTANTIATE_TEST_SUITE_P(Table, RegisterRows, ::testing::ValuesIn(kRowCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Checks the table against the cases; the opposite direction, a case without a row, is caught by
// the throw in rowNamed.
TEST(RegisterTable, HasACaseForEveryRow) {
    for (const sim::RegisterRow& r : sim::registerTable())
        EXPECT_TRUE(std::any_of(kRowCases.begin(), kRowCases.end(), [&](const RowCase& c) {
            // Made a std::string so that the texts are compared and not two pointers.
            return std::string(c.name) == r.name;
        })) << r.name;
}

// Takes one register file through both directions in sequence, receiving first and then sending,
// so each step depends on the state the one before left.
TEST(RegisterFileBehaviour, TheFifosHoldSixteenWordsInOrderAndAnEmptyOneRepeatsItsLast) {
    RegisterFile regs;
    regs.write(IPCFIFOCNT.address, 2, IPCFIFOCNT_ENABLE);
    // Seventeen words are offered to a FIFO with room for sixteen; the last is dropped and the
    // words already queued stay in order.
    for (u32 w = 1; w <= 17; ++w)
        regs.receiveWord(w);
    for (u32 w = 1; w <= 16; ++w)
        ASSERT_EQ(regs.read(IPCFIFORECV.address, 4), w) << "the 17th word found no room";
    EXPECT_TRUE(regs.read(IPCFIFOCNT.address, 2) & IPCFIFOCNT_RECV_EMPTY);
    // Reading past the end gives the last word again, 16, and raises the error flag that the next
    // line looks for.
    EXPECT_EQ(regs.read(IPCFIFORECV.address, 4), 16u);
    EXPECT_TRUE(regs.read(IPCFIFOCNT.address, 2) & IPCFIFOCNT_ERROR);
    // The error flag is cleared by writing a 1 to it. The enable bit has to be repeated in the
    // same write, because leaving it out would switch the FIFO off before the sending half.
    regs.write(IPCFIFOCNT.address, 2, IPCFIFOCNT_ENABLE | IPCFIFOCNT_ERROR);
    EXPECT_FALSE(regs.read(IPCFIFOCNT.address, 2) & IPCFIFOCNT_ERROR) << "acknowledged";

    for (u32 w = 0; w < 16; ++w)
        regs.write(IPCFIFOSEND.address, 4, w);
    EXPECT_TRUE(regs.read(IPCFIFOCNT.address, 2) & IPCFIFOCNT_SEND_FULL);
    // A seventeenth word to a full send FIFO is discarded, so the count stays at 16.
    regs.write(IPCFIFOSEND.address, 4, 99);
    EXPECT_EQ(regs.sentWords().size(), 16u);
    regs.write(IPCFIFOCNT.address, 2, IPCFIFOCNT_ENABLE | IPCFIFOCNT_SEND_CLEAR);
    EXPECT_TRUE(regs.sentWords().empty());
    regs.write(IPCFIFOCNT.address, 2, 0);
    regs.write(IPCFIFOSEND.address, 4, 1);
    EXPECT_TRUE(regs.sentWords().empty()) << "a disabled FIFO takes nothing";
}

// Reading VCOUNT has a side effect: it returns the current line and moves on to the next, wrapping
// to 0 after the last. Code that waits for a line therefore comes to an end without a clock, and
// an extra read in a test shifts the lines that follow.
TEST(RegisterFileBehaviour, LinesCountOnAtEveryRead) {
    RegisterFile regs;
    for (u32 line = 0; line < LINES_PER_FRAME; ++line)
        ASSERT_EQ(regs.read(VCOUNT.address, 2), line);
    EXPECT_EQ(regs.read(VCOUNT.address, 2), 0u) << LINES_PER_FRAME << " lines a frame";
}

TEST(RegisterFileBehaviour, ACompanionThatAnswersEchoesTheNibbleAndASilentOneDoesNot) {
    RegisterFile regs;
    regs.write(IPCSYNC.address, 2, 0x9 << IPCSYNC_OUT_SHIFT);
    EXPECT_EQ(regs.read(IPCSYNC.address, 2) & IPCSYNC_IN_MASK, 0x9u);
    // From here the same write no longer changes the incoming nibble, so it keeps the 0x6 set by
    // hand, where an echo would give 0x9.
    regs.setCompanionAnswers(false);
    regs.setOtherSync(0x6); // a loader's leftover stays as it was
    regs.write(IPCSYNC.address, 2, 0x9 << IPCSYNC_OUT_SHIFT);
    EXPECT_EQ(regs.read(IPCSYNC.address, 2) & IPCSYNC_IN_MASK, 0x6u);
}

TEST(RegisterFileBehaviour, KeysReadActiveLow) {
    RegisterFile regs;
    regs.setKeysHeld(KEY_R | KEY_A);
    // R is bit 8 and A bit 0, so 0x03FF loses 0x0101 and reads 0x02FE.
    EXPECT_EQ(regs.read(KEYINPUT.address, 2), 0x03FFu & ~u32(KEY_R | KEY_A));
}

// A reset is a console switched on again: every row reads as in a new register file, with no key
// down, nothing pending and the divider idle, whatever the run before left.
TEST(RegisterFileBehaviour, AResetReadsAsANewFile) {
    RegisterFile used, fresh;
    for (const RowCase& c : kRowCases) {
        const sim::RegisterRow& row = rowNamed(c.name);
        used.write(row.address, row.width, c.written);
    }
    // These four steps leave behind state that the register writes above cannot: keys, the
    // blanking status, a pending interrupt and a line counter that has moved on from 0.
    used.setKeysHeld(KEY_L | KEY_R);
    used.setInVBlank(true);
    used.raiseInterrupt(IRQ_VBLANK);
    used.read(VCOUNT.address, 2);
    used.reset();
    // Both files are read in the same order and equally often, so registers that change on being
    // read, such as VCOUNT and the busy bit of DIVCNT, step alike in the two.
    for (const sim::RegisterRow& row : sim::registerTable())
        EXPECT_EQ(used.read(row.address, row.width), fresh.read(row.address, row.width))
            << row.name;
}

// The ARM7's serial bus: its transfers end at once, so it never reads busy, and only the
// power-management chip is there to answer; a command given up after its index byte leaves the
// chip ready for the next.
TEST(RegisterFileBehaviour, TheArm7sSerialBusReachesOnlyThePowerChip) {
    RegisterFile regs(sim::arm7RegisterTable());
    // Sets each bit except the device field, which stays 0 and so selects the power chip. The busy
    // bit is among those written, yet it must not read back as set.
    regs.write(SPICNT_ADDR, 2, 0xFFFF & ~u32(SPICNT_DEVICE_MASK));
    EXPECT_EQ(regs.read(SPICNT_ADDR, 2) & SPICNT_BUSY, 0u);
    // Sends one two-byte command. HOLD keeps the chip selected after the index byte, so the next
    // byte is taken as its value; dropping HOLD before that second byte makes it the last of the
    // command. What is returned is the data register after the value byte, which for a read
    // command is the chip's answer.
    const auto command = [&](u8 index, u8 value) {
        regs.write(SPICNT_ADDR, 2, SPICNT_ENABLE | SPICNT_HOLD);
        regs.write(SPIDATA_ADDR, 2, index);
        regs.write(SPICNT_ADDR, 2, SPICNT_ENABLE);
        regs.write(SPIDATA_ADDR, 2, value);
        return regs.read(SPIDATA_ADDR, 2);
    };
    command(POWER_CONTROL, POWER_SOUND_AMP);
    regs.write(SPICNT_ADDR, 2, SPICNT_ENABLE); // an index byte released at once: given up
    regs.write(SPIDATA_ADDR, 2, POWER_CONTROL);
    // If the abandoned index byte were still waiting for its value, the index sent here would be
    // taken as that value and the answer would not be the amplifier bit written earlier.
    EXPECT_EQ(command(POWER_READ | POWER_CONTROL, 0), u32(POWER_SOUND_AMP));
    regs.write(SPICNT_ADDR, 2, SPICNT_ENABLE | 1 << SPICNT_DEVICE_SHIFT); // the firmware
    // Selecting an absent device is accepted; the fault comes with the first byte sent to it.
    EXPECT_THROW(regs.write(SPIDATA_ADDR, 2, POWER_CONTROL), sim::Fault);
}

// Pending 0x5 is bits 0 and 2; writing 0x1 acknowledges bit 0 and leaves 0x4. A register that
// stored the written value would read 0x1.
TEST(RegisterFileBehaviour, InterruptFlagsClearOnlyWhereOnesAreWritten) {
    RegisterFile regs;
    regs.raiseInterrupt(0x5);
    regs.write(IF.address, 4, 0x1);
    EXPECT_EQ(regs.read(IF.address, 4), 0x4u);
}

// The blanking flag is among the read-only status bits, so the test sets it through the simulator
// and not by a register write.
TEST(RegisterFileBehaviour, StatusShowsTheVerticalBlank) {
    RegisterFile regs;
    regs.setInVBlank(true);
    EXPECT_EQ(regs.read(DISPSTAT.address, 2) & DISPSTAT_IN_VBLANK, DISPSTAT_IN_VBLANK);
}

// An access must have exactly the width of the register's row: POWCNT1 takes 2 bytes, DISPCNT 4
// and VRAMCNT_A 1. The last address has no row in the default table.
TEST(RegisterFileBehaviour, WrongWidthsAndUnmappedAddressesFault) {
    RegisterFile regs;
    EXPECT_THROW(regs.read(POWCNT1.address, 4), sim::Fault);
    EXPECT_THROW(regs.write(DISPCNT.address, 2, 0), sim::Fault);
    EXPECT_THROW(regs.write(VRAMCNT_A.address, 2, 0x80), sim::Fault);
    EXPECT_THROW(regs.read(0x04000136, 2), sim::Fault);
}

// The divider's results stay as they were until DIVCNT has been read busy once.
TEST(RegisterFileDivider, ResultsAppearAfterTheBusyPoll) {
    RegisterFile regs;
    regs.write(DIVCNT.address, 2, 0);
    regs.write(DIV_NUMER_L.address, 4, 100);
    regs.write(DIV_DENOM_L.address, 4, 7);
    EXPECT_EQ(regs.read(DIV_RESULT_L.address, 4), 0u) << "still busy";
    // The first poll reports busy and completes the division; the second finds it done, with 100 /
    // 7 = 14, remainder 2.
    EXPECT_TRUE(regs.read(DIVCNT.address, 2) & DIVCNT_BUSY);
    EXPECT_FALSE(regs.read(DIVCNT.address, 2) & DIVCNT_BUSY);
    EXPECT_EQ(regs.read(DIV_RESULT_L.address, 4), 14u);
    EXPECT_EQ(regs.read(DIVREM_RESULT_L.address, 4), 2u);
    // Both halves of both results, in 64/64 mode with a negative quotient and remainder.
    regs.write(DIVCNT.address, 2, 2);
    // In 64-bit mode the numerator -100 needs its sign carried into the high word, hence all ones
    // there. The denominator's low word is still the 7 written above.
    regs.write(DIV_NUMER_L.address, 4, u32(-100));
    regs.write(DIV_NUMER_H.address, 4, ~0u);
    regs.write(DIV_DENOM_H.address, 4, 0);
    // Read for its effect alone: this is the one busy poll after which the results appear.
    regs.read(DIVCNT.address, 2);
    EXPECT_EQ(regs.read(DIV_RESULT_L.address, 4), u32(-14));
    EXPECT_EQ(regs.read(DIV_RESULT_H.address, 4), ~0u);
    EXPECT_EQ(regs.read(DIVREM_RESULT_L.address, 4), u32(-2));
    EXPECT_EQ(regs.read(DIVREM_RESULT_H.address, 4), ~0u);
}

struct DivisionCase {
    u16 mode;
    s64 num, den, quotient, remainder;
};

class Divisions : public ::testing::TestWithParam<DivisionCase> {};

// Calls the arithmetic directly, with no registers or busy time, so a wrong answer here lies in
// the division and not in the simulated sequence around it.
TEST_P(Divisions, GiveTheHardwaresAnswers) {
    const DivisionCase& c = GetParam();
    const DivisionResult r = hardwareDivide(c.mode, c.num, c.den);
    EXPECT_EQ(r.quotient, c.quotient);
    EXPECT_EQ(r.remainder, c.remainder);
}

// Division by zero gives the numerator as remainder and a quotient of -1, or 1 for a negative
// numerator. INT_MIN by -1 in mode 0 gives plus 2^31, which fits since the quotient is 64 bits
// wide; the same case in mode 2 wraps back to LLONG_MIN. In the low-words row, 0x10 / 0x4 = 4.
INSTANTIATE_TEST_SUITE_P(
    Cases, Divisions,
    ::testing::Values(DivisionCase{0, 39680, 195, 203, 95}, DivisionCase{0, -7, 2, -3, -1},
                      DivisionCase{0, 7, -2, -3, 1}, DivisionCase{0, 5, 0, -1, 5},
                      DivisionCase{0, 0, 0, -1, 0}, DivisionCase{0, -5, 0, 1, -5},
                      DivisionCase{0, INT_MIN, -1, s64(INT_MAX) + 1, 0},
                      // 32/32 takes the low words only
                      DivisionCase{0, 0x100000010, 0x100000004, 4, 0},
                      DivisionCase{1, 0x100000000, 2, 0x80000000, 0},
                      DivisionCase{2, LLONG_MIN, -1, LLONG_MIN, 0}),
    [](const auto& info) {
        const DivisionCase& c = info.param;
        // Test names cannot hold a minus sign, so it is spelled out. The value is negated as
        // unsigned because -LLONG_MIN does not fit in a signed 64-bit number.
        const auto number = [](s64 n) {
            return n < 0 ? "minus" + std::to_string(0 - uint64_t(n)) : std::to_string(n);
        };
        return "Mode" + std::to_string(c.mode) + "_" + number(c.num) + "_by_" + number(c.den);
    });

TEST(Div32, RunsTheRegisterSequenceOnTheSimulatedDivider) {
    sim::Console console;
    sim::RegisterFile& regs = console.registers();
    regs.reset();
    EXPECT_EQ(div32(39680, 195), 203);
    // The true quotient, plus 2^31, does not fit in 32 signed bits; its low word, 0x80000000,
    // reads as INT_MIN.
    EXPECT_EQ(div32(INT_MIN, -1), INT_MIN);
    EXPECT_EQ(div32(12, 0), -1);
    EXPECT_EQ(div32(-12, 0), 1);
    EXPECT_EQ(div32(-9, 4), -2) << "rounds toward zero";
}

} // namespace
