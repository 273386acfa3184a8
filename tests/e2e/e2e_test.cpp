// The cases of cases.txt on every machine of the table: every frame's lower screen must be
// exactly the expected picture, the upper screen white. Then what only a ROM shows: how soon the
// first picture comes, and a start-up beside an ARM7 that never answers.
#include "keyscript/key_script.h"
#include "machine/machine.h"
#include "nds/video.h"
#include "support/cases.h"
#include "support/pictures.h"
#include "support/test_names.h"
#include <gtest/gtest.h>
#include <map>

namespace {

using expected::Case;
using expected::letters;
using expected::Picture;
using expected::readCases;

// The ROMs of the cases by name.
const std::map<std::string, std::string> kRoms = {
    {"demo", VEXLO_ROM_PATH},
    {"dirty-loader", VEXLO_TEST_ROMS "/dirty-loader.nds"},
    {"white-fade", VEXLO_TEST_ROMS "/white-fade.nds"}};

struct Param {
    const MachineKind* machine;
    std::string rom; // a name of kRoms, or empty for the demo built in
    Case c;
};

bool allWhite(const uint16_t* screen) {
    return std::all_of(screen, screen + SCREEN_PIXELS, [](uint16_t v) { return v == kWhite; });
}

void PrintTo(const Param& p, std::ostream* os) {
    *os << p.machine->name << " " << (p.rom.empty() ? "built-in" : p.rom) << " " << p.c.name;
}

class EndToEnd : public ::testing::TestWithParam<Param> {};

TEST_P(EndToEnd, ShowsTheExpectedPictureInEveryFrame) {
    const Param& p = GetParam();
    const keyscript::KeyScript keys = keyscript::KeyScript::parse(p.c.keys);
    const int lag = p.machine->lag, frames = int(p.c.pictures.size());
    std::unique_ptr<Machine> machine = p.machine->make(p.rom.empty() ? "" : kRoms.at(p.rom));
    std::string seen;
    for (int f = 0; f < frames + lag; ++f) {
        machine->runFrame(keys.keysAt(uint64_t(f)));
        if (f < lag)
            continue;
        const int shown = f - lag;
        const uint16_t* lower = lowerScreen(machine->screens());
        seen += expected::letterOf(lower);
        if (seen.back() == '?') {
            const expected::Screen& want = expected::screenOf(p.c.pictures[size_t(shown)]);
            ADD_FAILURE() << "frame " << shown << ": "
                          << expected::describeDifference(lower, want.data(), SCREEN_PIXELS);
        }
        ASSERT_TRUE(allWhite(upperScreen(machine->screens())))
            << "upper screen not white in frame " << shown;
    }
    EXPECT_EQ(seen, letters(p.c.pictures)) << p.c.keys;
}

std::vector<Param> params() {
    std::vector<Param> out;
    for (const Case& c : readCases())
        for (const MachineKind& m : machineKinds()) {
            if (!m.bootsRom) {
                out.push_back({&m, "", c});
                continue;
            }
            for (const std::string& rom : c.roms) {
                if (!kRoms.count(rom))
                    throw std::runtime_error("cases.txt: case " + c.name + " names no ROM " + rom);
                out.push_back({&m, rom, c});
            }
        }
    return out;
}

INSTANTIATE_TEST_SUITE_P(Cases, EndToEnd, ::testing::ValuesIn(params()), [](const auto& info) {
    const Param& p = info.param;
    return expected::identifier(std::string(p.machine->name) + "_" +
                                (p.rom.empty() || p.rom == "demo" ? "" : p.rom + "_") + p.c.name);
});

std::vector<MachineKind> romMachines() {
    std::vector<MachineKind> out;
    for (const MachineKind& m : machineKinds())
        if (m.bootsRom)
            out.push_back(m);
    return out;
}

// The frame (from 0) whose lower screen first shows picture, within frames, or -1.
int firstFrameShowing(Machine& m, Picture picture, int frames) {
    for (int f = 0; f < frames; ++f) {
        m.runFrame(0);
        if (expected::classify(lowerScreen(m.screens())) == picture)
            return f;
    }
    return -1;
}

class RomStartUp : public ::testing::TestWithParam<MachineKind> {};

// The start-up and the first drawing fit in the first frame: the first frame a machine returns
// is still the boot's, the second shows the picture.
TEST_P(RomStartUp, ShowsTheFirstPictureInTheSecondFrame) {
    std::unique_ptr<Machine> m = GetParam().make(VEXLO_ROM_PATH);
    EXPECT_EQ(firstFrameShowing(*m, Picture::aliased, 10), 1);
}

// Beside an ARM7 that never answers, the start-up gives up on it after 120 frames and goes on.
TEST_P(RomStartUp, BesideASilentCompanionWaitsForTheHandshakeLimitOnly) {
    std::unique_ptr<Machine> m = GetParam().make(VEXLO_TEST_ROMS "/silent-arm7.nds");
    const int first = firstFrameShowing(*m, Picture::aliased, 140);
    EXPECT_GE(first, 115) << "the start-up did not wait for the companion";
    EXPECT_LE(first, 125) << "the start-up waited past its limit";
    m->runFrame(KEY_R);
    for (int f = 0; f < GetParam().lag; ++f)
        m->runFrame(0);
    EXPECT_EQ(expected::classify(lowerScreen(m->screens())), Picture::antialiased)
        << "the demo runs all the same";
}

INSTANTIATE_TEST_SUITE_P(Machines, RomStartUp, ::testing::ValuesIn(romMachines()),
                         [](const auto& info) { return expected::identifier(info.param.name); });

class RomLid : public ::testing::TestWithParam<MachineKind> {};

// The lid probe's lower screen is white while the companion answers the ARM9 and black while it
// does not: with the lid closed over frames 10-24 it idles, and the opening wakes it.
TEST_P(RomLid, IdlesTheCompanionWhileTheLidIsClosed) {
    const MachineKind& kind = GetParam();
    if (!kind.lidInterrupt)
        GTEST_SKIP() << kind.name << " has no lid that raises the lid-open interrupt";
    std::unique_ptr<Machine> m = kind.make(VEXLO_TEST_ROMS "/lid-probe.nds");
    const keyscript::KeyScript keys = keyscript::KeyScript::parse("LID@10-24");
    std::string seen;
    for (int f = 0; f < 40 + kind.lag; ++f) {
        m->runFrame(keys.keysAt(uint64_t(f)));
        if (f < kind.lag)
            continue;
        const uint16_t* lower = lowerScreen(m->screens());
        seen += allWhite(lower) ? 'W' : expected::classify(lower) == Picture::blank ? 'B' : '?';
    }
    // A frame on either side of each change is the companion's to catch up in.
    EXPECT_EQ(seen.substr(2, 8), std::string(8, 'W')) << seen;
    EXPECT_EQ(seen.substr(12, 12), std::string(12, 'B')) << seen;
    EXPECT_EQ(seen.substr(27), std::string(seen.size() - 27, 'W')) << seen;
}

INSTANTIATE_TEST_SUITE_P(Machines, RomLid, ::testing::ValuesIn(romMachines()),
                         [](const auto& info) { return expected::identifier(info.param.name); });

} // namespace
