// The ARM7 companion's own code, run on the host over a simulated ARM7 register file with the
// power-management chip behind its serial bus: neither emulator shows the backlights, so this is
// where they are seen.
#include "arm7/companion.h"
#include "nds.h"
#include "nds/companion_link.h"
#include "nds/handshake.h"
#include "sim/register_file.h"
#include <gtest/gtest.h>

namespace {

constexpr u8 kBacklights = POWER_BACKLIGHT_LOWER | POWER_BACKLIGHT_UPPER;
constexpr u32 kAwake = IRQ_VBLANK | IRQ_VCOUNT | IRQ_IPC_SYNC;
// EXTKEYIN with nothing pressed and the lid open: its bits read 1 while released.
constexpr u16 kReleased = EXTKEYIN_X | EXTKEYIN_Y | EXTKEYIN_PEN_UP;

// Each test gets a fresh register file and calls companionStart itself, after planting any
// leftover state it wants. The order of the two members matters: on is built from arm7, so arm7
// must be declared first and outlive it.
class Companion : public ::testing::Test {
  protected:
    sim::RegisterFile arm7{sim::arm7RegisterTable()};
    sim::OnRegisters on{arm7};

    u8 control() { return arm7.powerChip().reg(POWER_CONTROL); }
    // What wakes the companion from its halt, then its step.
    void wake(u32 interrupts) {
        arm7.raiseInterrupt(interrupts);
        // A raised interrupt ends the halt only if IE enables it, so a step taken without a common
        // bit would test a wake that cannot happen. A failed ASSERT leaves this helper only; the
        // calling test goes on.
        ASSERT_NE(arm7.peek(IE_ADDR) & arm7.peek(IF_ADDR), 0u) << "IE would not wake the halt";
        companionStep();
        EXPECT_EQ(arm7.peek(IF_ADDR), 0u) << "left pending: the next halt returns at once";
    }
    void setLid(bool closed) {
        // Overwrites the whole register, so X, Y and the pen are released too. It raises no
        // interrupt: a test must call wake before the companion can notice the lid.
        arm7.poke(EXTKEYIN_ADDR, kReleased | (closed ? EXTKEYIN_LID_CLOSED : 0));
    }
};

// The amplifier bit and the handshake nibble are planted before the start, so the test shows that
// the first survives the backlight change and the second is cleared.
TEST_F(Companion, SwitchesBothBacklightsOnAtStartAndKeepsTheOtherBits) {
    arm7.powerChip().setReg(POWER_CONTROL, POWER_SOUND_AMP); // a loader left them off
    arm7.poke(IPCSYNC_ADDR, IPC_HANDSHAKE_SECOND << IPCSYNC_OUT_SHIFT);
    companionStart();
    EXPECT_EQ(control(), POWER_SOUND_AMP | kBacklights);
    EXPECT_EQ(arm7.peek(IE_ADDR), kAwake);
    EXPECT_EQ(arm7.peek(DISPSTAT_ADDR) & DISPSTAT_VBLANK_IRQ, DISPSTAT_VBLANK_IRQ);
    EXPECT_EQ(arm7.read(IPCSYNC_ADDR, 2) & IPCSYNC_OUT_MASK, 0u) << "the leftover nibble stays";
    EXPECT_FALSE(arm7.powerChip().powerOffWritten());
}

TEST_F(Companion, EchoesTheArm9sNibbleWheneverItWakes) {
    companionStart();
    // 0 and 0xF are sent besides the handshake's own values, so the echo has to be a plain copy
    // and not an answer to known nibbles.
    for (u16 nibble : {IPC_HANDSHAKE_FIRST, IPC_HANDSHAKE_SECOND, 0, 0xF, IPC_HANDSHAKE_FIRST}) {
        arm7.setOtherSync(nibble);
        wake(IRQ_IPC_SYNC);
        EXPECT_EQ((arm7.read(IPCSYNC_ADDR, 2) & IPCSYNC_OUT_MASK) >> IPCSYNC_OUT_SHIFT, nibble);
    }
}

TEST_F(Companion, WithTheLidClosedTurnsTheBacklightsOffAndWaitsForItToOpen) {
    companionStart();
    wake(IRQ_VBLANK);
    // The baseline is taken after a frame with the lid open, so that the counts below see only the
    // writes the lid causes.
    const int writesAtStart = arm7.powerChip().controlWrites();

    setLid(true);
    wake(IRQ_VBLANK); // the lid is looked at once a frame
    EXPECT_EQ(control() & kBacklights, 0);
    EXPECT_EQ(arm7.peek(IE_ADDR), u32(IRQ_LID_OPEN)) << "only the lid's opening wakes it";

    // Raised directly because wake asserts that IE lets the interrupt through, and here it must
    // not.
    arm7.raiseInterrupt(IRQ_VBLANK | IRQ_IPC_SYNC);
    EXPECT_EQ(arm7.peek(IE_ADDR) & arm7.peek(IF_ADDR), 0u) << "frames and the ARM9 pass by";
    // Writing ones to IF acknowledges the bits. Left pending, the frame and sync interrupts would
    // carry over into the next wake, which expects IF to be zero after its step.
    arm7.write(IF_ADDR, 4, ~0u);

    setLid(false);
    wake(IRQ_LID_OPEN);
    EXPECT_EQ(control() & kBacklights, kBacklights);
    EXPECT_EQ(arm7.peek(IE_ADDR), kAwake);
    EXPECT_EQ(arm7.powerChip().controlWrites(), writesAtStart + 2) << "one change each way";

    wake(IRQ_VBLANK);
    EXPECT_EQ(arm7.powerChip().controlWrites(), writesAtStart + 2) << "nothing while it stays open";
    EXPECT_FALSE(arm7.powerChip().powerOffWritten());
}

TEST_F(Companion, ClosedAgainAfterOpeningTurnsThemOffAgain) {
    companionStart();
    // Repeating the cycle without a new start shows that opening the lid restores the state from
    // which the next closing is noticed.
    for (int round = 0; round < 3; ++round) {
        setLid(true);
        wake(IRQ_VBLANK);
        EXPECT_EQ(control() & kBacklights, 0) << "round " << round;
        setLid(false);
        wake(IRQ_LID_OPEN);
        EXPECT_EQ(control() & kBacklights, kBacklights) << "round " << round;
    }
}

// What the ARM9 is sent after the line the inputs are read at: one word a frame.
struct InputCase {
    const char* what;
    // A button or pen bit that is set means released, so a case presses something by leaving its
    // bit out: EXTKEYIN_X with EXTKEYIN_PEN_UP leaves only Y pressed.
    u16 extkeyin;
    u16 touchX, touchY;
    u32 word;
};

class CompanionInputs : public Companion, public ::testing::WithParamInterface<InputCase> {};

// The two wakes follow the order of a frame: the vertical blank must leave the queue empty, and
// the line interrupt then adds exactly one word. The "nothing" case supplies touch readings with
// the pen up and still expects 0, so readings count only during a touch.
TEST_P(CompanionInputs, AreSentOnceAFrame) {
    const InputCase& c = GetParam();
    companionStart();
    arm7.poke(EXTKEYIN_ADDR, c.extkeyin);
    arm7.setTouchReadings(c.touchX, c.touchY);
    wake(IRQ_VBLANK);
    EXPECT_TRUE(arm7.sentWords().empty()) << "sent at the vertical blank, not the input line";
    wake(IRQ_VCOUNT);
    EXPECT_EQ(arm7.sentWords(), std::vector<u32>{c.word});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CompanionInputs,
    ::testing::Values(InputCase{"nothing", kReleased, 0x123, 0x456, 0},
                      InputCase{"x_and_y", EXTKEYIN_PEN_UP, 0, 0, COMPANION_X | COMPANION_Y},
                      InputCase{"only_y", EXTKEYIN_X | EXTKEYIN_PEN_UP, 0, 0, COMPANION_Y},
                      InputCase{"a_touch", EXTKEYIN_X | EXTKEYIN_Y, 0xABC, 0x123,
                                COMPANION_TOUCH | 0xABCu << COMPANION_RAW_X_SHIFT |
                                    0x123u << COMPANION_RAW_Y_SHIFT},
                      InputCase{"the_corner", EXTKEYIN_X | EXTKEYIN_Y, 0xFFF, 0,
                                COMPANION_TOUCH | 0xFFFu << COMPANION_RAW_X_SHIFT}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(Companion, SaysTheLidClosedBeforeItSleepsAndOpenWhenItWakes) {
    companionStart();
    setLid(true);
    wake(IRQ_VBLANK);
    EXPECT_EQ(arm7.sentWords(), std::vector<u32>{COMPANION_LID_CLOSED});
    // Empties the send queue so that the next check sees only the word sent on waking. The enable
    // bit goes along because the write replaces the register's control bits.
    arm7.write(IPCFIFOCNT_ADDR, 2, IPCFIFOCNT_ENABLE | IPCFIFOCNT_SEND_CLEAR);
    setLid(false);
    wake(IRQ_LID_OPEN);
    // Zero says everything at once: lid open, no button, no touch.
    EXPECT_EQ(arm7.sentWords(), std::vector<u32>{0});
}

TEST_F(Companion, AFullFifoMakesRoomForTheNewestWord) {
    companionStart();
    setLid(false);
    // Nothing reads the queue here, so 20 frames bring more words than its 16 places. A step that
    // waited for room would never return.
    for (int frame = 0; frame < 20; ++frame)
        wake(IRQ_VCOUNT);
    EXPECT_LE(arm7.sentWords().size(), 16u);
    EXPECT_FALSE(arm7.sentWords().empty());
}

} // namespace
