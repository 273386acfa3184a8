// The demo's main on the simulated console: its set-up, and the toggle rules as the key scripts
// of cases.txt with the picture each frame must show.
#include "keyscript/key_script.h"
#include "sim/console.h"
#include "sim/demo_entry.h"
#include "support/cases.h"
#include "support/pictures.h"
#include <algorithm>
#include <gtest/gtest.h>

namespace {

using sim::Access;
using sim::Console;

// What one frame left behind. The frames start after boot, so the picture main draws before its
// first wait is not among them.
struct Frame {
    char picture;
    // Found by comparing the bank before and after the frame, so storing the values it already
    // held leaves this false.
    bool bankWritten;
    sim::CallCounts calls; // in this frame alone
    std::vector<Access> log;
};

// Boots the demo and runs frames with the script, observing each.
std::vector<Frame> run(const std::string& script, int frames) {
    const keyscript::KeyScript keys = keyscript::KeyScript::parse(script);
    Console console;
    // Declared after console, so the recording ends before the registers it refers to are
    // destroyed.
    const sim::AccessRecording recording(console.registers());
    console.boot(vexloMain);
    std::vector<Frame> out;
    for (int f = 0; f < frames; ++f) {
        const std::vector<uint16_t> before(console.bankA(), console.bankA() + SCREEN_PIXELS);
        const sim::CallCounts callsBefore = console.calls();
        // Drops the accesses of boot or of the previous frame, so the copy taken below holds this
        // frame's alone.
        console.registers().log().clear();
        console.runFrame(keys.keysAt(f));
        const sim::CallCounts after = console.calls();
        // The values follow the member order of Frame. The call counts run on from boot, so each
        // is stored as the difference across this frame.
        out.push_back({expected::letterOf(console.bankA()),
                       !std::equal(before.begin(), before.end(), console.bankA()),
                       {after.waits - callsBefore.waits, after.scans - callsBefore.scans,
                        after.keysDownQueries - callsBefore.keysDownQueries,
                        after.keysHeldQueries - callsBefore.keysHeldQueries},
                       console.registers().log()});
    }
    console.shutdown();
    return out;
}

// One letter a frame, so a whole run can be compared with a string such as "pwwpww".
std::string pictures(const std::vector<Frame>& frames) {
    std::string s;
    for (const Frame& f : frames)
        s += f.picture;
    return s;
}

// No frame is run here: boot comes back with main at its first wait, as the counts of one wait and
// no key scan confirm. The register values and the log are therefore those of the set-up alone.
TEST(DemoSetUp, LeavesTheDisplayRegistersAndThePlainPicture) {
    Console console;
    const sim::AccessRecording recording(console.registers());
    console.boot(vexloMain);
    sim::RegisterFile& regs = console.registers();
    // The register held 0x8203 before; only bit 15, which selects the engine shown on the upper
    // screen, has been cleared.
    EXPECT_EQ(regs.peek(POWCNT1.address), 0x0203u);
    EXPECT_EQ(regs.peek(DISPCNT.address), 0x00020000u);
    EXPECT_EQ(regs.peek(VRAMCNT_A.address), 0x80u);
    EXPECT_EQ(regs.peek(DISPCNT_SUB.address), 0u) << "main never writes the sub engine";
    // lcdSwap is one 16-bit read and one 16-bit write; nothing else is touched before the wait.
    EXPECT_EQ(regs.log(), (std::vector<Access>{{POWCNT1.address, 2, false, 0x8203},
                                               {POWCNT1.address, 2, true, 0x0203},
                                               {DISPCNT.address, 4, true, 0x20000},
                                               {VRAMCNT_A.address, 1, true, 0x80}}));
    EXPECT_EQ(expected::letterOf(console.bankA()), 'p') << "drawn before the first wait";
    EXPECT_EQ(console.calls().waits, 1);
    EXPECT_EQ(console.calls().scans, 0);

    const sim::BothScreens screens = console.screens();
    // The upper screen comes first in the array, the lower one SCREEN_PIXELS later.
    EXPECT_TRUE(std::all_of(screens.begin(), screens.begin() + SCREEN_PIXELS, [](uint16_t p) {
        return p == kWhite;
    })) << "the upper screen shows the idle sub engine";
    EXPECT_EQ(expected::letterOf(screens.data() + SCREEN_PIXELS), 'p')
        << "the lower screen shows bank A";
    console.shutdown();
}

// Each case of cases.txt, frame by frame: its picture, the bank written only in a frame that
// switches, and one wait and one key scan a frame.
class Toggles : public ::testing::TestWithParam<expected::Case> {};

TEST_P(Toggles, ShowThePictureOfEachFrame) {
    const expected::Case& c = GetParam();
    const std::vector<Frame> frames = run(c.keys, int(c.pictures.size()));
    EXPECT_EQ(pictures(frames), expected::letters(c.pictures)) << c.keys;
    for (size_t f = 0; f < frames.size(); ++f) {
        // Frame 0 has no earlier frame to compare with, so it is held against 'p', the picture
        // that boot leaves.
        const bool toggled = frames[f].picture != (f ? frames[f - 1].picture : 'p');
        EXPECT_EQ(frames[f].bankWritten, toggled) << "frame " << f;
        EXPECT_EQ(frames[f].calls.waits, 1) << "frame " << f;
        EXPECT_EQ(frames[f].calls.scans, 1) << "frame " << f;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Toggles, ::testing::ValuesIn(expected::readCases()),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so the hyphens have to go.
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

// The number of queries shows the order of the questions: a new L settles the matter with one, and
// R is asked about only when L is not new. In frame 4 R is still held from frame 3, so the switch
// is due to L alone.
TEST(DemoFrames, AskKeysDownOnceWhenLIsNewAndTwiceOtherwise) {
    // Frame 0 nothing, 1 L (one query), 2 nothing, 3 R (two queries), 4 L new beside R held.
    const std::vector<Frame> frames = run("L@1,R@3,L+R@4", 6);
    std::vector<int> queries;
    for (const Frame& f : frames)
        queries.push_back(f.calls.keysDownQueries);
    EXPECT_EQ(queries, (std::vector<int>{2, 1, 2, 2, 1, 2}));
    EXPECT_EQ(pictures(frames), "pwwpww");
}

// The scan looks whether the companion sent anything (nothing: the simulated console has no
// ARM7), then reads the keys.
TEST(DemoFrames, AnIdleFrameTouchesOnlyTheKeys) {
    const std::vector<Frame> frames = run("", 3);
    constexpr u32 kNothingSent = IPCFIFOCNT_ENABLE | IPCFIFOCNT_SEND_EMPTY | IPCFIFOCNT_RECV_EMPTY;
    for (const Frame& f : frames)
        EXPECT_EQ(f.log, (std::vector<Access>{{IPCFIFOCNT.address, 2, false, kNothingSent},
                                              {KEYINPUT.address, 2, false, 0x03FF}}));
}

TEST(DemoFrames, DivideOncePerAntiAliasedDrawingAndNeverForThePlainOne) {
    // Frame 2 lets go of R, which makes frame 3 a new press. Frame 1 thus switches to the
    // anti-aliased picture and frame 3 back to the plain one.
    const std::vector<Frame> frames = run("R@1,R@3", 5);
    for (size_t f = 0; f < frames.size(); ++f) {
        std::vector<Access> divider;
        // Keeps the writes to the divider's registers and the read of its result. Other reads,
        // such as polling DIVCNT, are left out, so the test does not fix how many there are.
        for (const Access& a : frames[f].log)
            if (a.address >= DIVCNT.address && a.address < DIVCNT.address + 0x30 &&
                (a.write || a.address == DIV_RESULT_L.address))
                divider.push_back(a);
        // The numerator is the height of 155 times 256 and the denominator the width of 195. The
        // quotient, 203.48, is cut to 203, the slope in 256ths of a row for each column.
        if (f == 1)
            EXPECT_EQ(divider, (std::vector<Access>{{DIVCNT.address, 2, true, 0},
                                                    {DIV_NUMER_L.address, 4, true, 39680},
                                                    {DIV_DENOM_L.address, 4, true, 195},
                                                    {DIV_RESULT_L.address, 4, false, 203}}));
        else
            EXPECT_TRUE(divider.empty()) << "frame " << f;
    }
}

// Checked straight after boot, before any frame could draw over the bank. One leftover pixel would
// turn the letter into '?'.
TEST(DemoFrames, ClearTheUninitialisedBankBeforeTheFirstPicture) {
    Console console;
    console.boot(vexloMain);
    // Nothing of the start-up pattern survives: the picture is exact, black included.
    EXPECT_EQ(expected::letterOf(console.bankA()), 'p');
    console.shutdown();
}

} // namespace
