// The ARM7 companion's own code, run on the host over a simulated ARM7 register file with the
// power-management chip behind its serial bus: neither emulator shows the backlights, so this is
// where they are seen.
#include "arm7/companion.h"
#include "nds.h"
#include "nds/handshake.h"
#include "sim/register_file.h"
#include <gtest/gtest.h>

namespace {

constexpr u8 kBacklights = POWER_BACKLIGHT_LOWER | POWER_BACKLIGHT_UPPER;

// Each test gets its own register file and power chip, so nothing carries over between tests. The
// member on is built from arm7 and therefore has to be declared after it.
class Companion : public ::testing::Test {
  protected:
    sim::RegisterFile arm7{sim::arm7RegisterTable()};
    sim::OnRegisters on{arm7};

    u8 control() { return arm7.powerChip().reg(POWER_CONTROL); }
    // What wakes the companion from its halt, then its step.
    void wake(u32 interrupts) {
        arm7.raiseInterrupt(interrupts);
        // A halt ends only when a requested interrupt is also enabled, so this checks that the
        // real companion would have got as far as its step. On failure the assertion leaves wake,
        // not the calling test.
        ASSERT_NE(arm7.peek(IE_ADDR) & arm7.peek(IF_ADDR), 0u) << "IE would not wake the halt";
        companionStep();
        EXPECT_EQ(arm7.peek(IF_ADDR), 0u) << "left pending: the next halt returns at once";
    }
    // Replaces the whole register, so its other bits become 0.
    void setLid(bool closed) { arm7.poke(EXTKEYIN_ADDR, closed ? EXTKEYIN_LID_CLOSED : 0); }
};

TEST_F(Companion, SwitchesBothBacklightsOnAtStartAndKeepsTheOtherBits) {
    arm7.powerChip().setReg(POWER_CONTROL, POWER_SOUND_AMP); // a loader left them off
    // Puts a nibble in the outgoing half beforehand, to show that companionStart clears it.
    arm7.poke(IPCSYNC_ADDR, IPC_HANDSHAKE_SECOND << IPCSYNC_OUT_SHIFT);
    companionStart();
    EXPECT_EQ(control(), POWER_SOUND_AMP | kBacklights);
    EXPECT_EQ(arm7.peek(IE_ADDR), u32(IRQ_VBLANK | IRQ_IPC_SYNC));
    EXPECT_EQ(arm7.peek(DISPSTAT_ADDR) & DISPSTAT_VBLANK_IRQ, DISPSTAT_VBLANK_IRQ);
    EXPECT_EQ(arm7.read(IPCSYNC_ADDR, 2) & IPCSYNC_OUT_MASK, 0u) << "the leftover nibble stays";
    EXPECT_FALSE(arm7.powerChip().powerOffWritten());
}

TEST_F(Companion, EchoesTheArm9sNibbleWheneverItWakes) {
    companionStart();
    // Zero and 0xF are not handshake values, and the first nibble returns at the end: the echo
    // must depend on neither the value nor the order.
    for (u16 nibble : {IPC_HANDSHAKE_FIRST, IPC_HANDSHAKE_SECOND, 0, 0xF, IPC_HANDSHAKE_FIRST}) {
        arm7.setOtherSync(nibble);
        wake(IRQ_IPC_SYNC);
        EXPECT_EQ((arm7.read(IPCSYNC_ADDR, 2) & IPCSYNC_OUT_MASK) >> IPCSYNC_OUT_SHIFT, nibble);
    }
}

TEST_F(Companion, WithTheLidClosedTurnsTheBacklightsOffAndWaitsForItToOpen) {
    companionStart();
    wake(IRQ_VBLANK);
    // Counted after one ordinary frame, so the writes made at start-up stay out of the sums below.
    const int writesAtStart = arm7.powerChip().controlWrites();

    setLid(true);
    wake(IRQ_VBLANK); // the lid is looked at once a frame
    EXPECT_EQ(control() & kBacklights, 0);
    EXPECT_EQ(arm7.peek(IE_ADDR), u32(IRQ_LID_OPEN)) << "only the lid's opening wakes it";

    // Raised without a step: with only the lid interrupt enabled, these requests stay pending but
    // would not end the halt.
    arm7.raiseInterrupt(IRQ_VBLANK | IRQ_IPC_SYNC);
    EXPECT_EQ(arm7.peek(IE_ADDR) & arm7.peek(IF_ADDR), 0u) << "frames and the ARM9 pass by";
    // Writing ones to IF acknowledges the requests, so the wake below starts with the lid's alone.
    arm7.write(IF_ADDR, 4, ~0u);

    setLid(false);
    wake(IRQ_LID_OPEN);
    EXPECT_EQ(control() & kBacklights, kBacklights);
    EXPECT_EQ(arm7.peek(IE_ADDR), u32(IRQ_VBLANK | IRQ_IPC_SYNC));
    // Two more writes: one for the lights going off, one for them coming back.
    EXPECT_EQ(arm7.powerChip().controlWrites(), writesAtStart + 2) << "one change each way";

    wake(IRQ_VBLANK);
    EXPECT_EQ(arm7.powerChip().controlWrites(), writesAtStart + 2) << "nothing while it stays open";
    EXPECT_FALSE(arm7.powerChip().powerOffWritten());
}

TEST_F(Companion, ClosedAgainAfterOpeningTurnsThemOffAgain) {
    companionStart();
    // Several rounds show that opening the lid brings back everything the next closing relies on.
    for (int round = 0; round < 3; ++round) {
        setLid(true);
        wake(IRQ_VBLANK);
        EXPECT_EQ(control() & kBacklights, 0) << "round " << round;
        setLid(false);
        wake(IRQ_LID_OPEN);
        EXPECT_EQ(control() & kBacklights, kBacklights) << "round " << round;
    }
}

} // namespace
