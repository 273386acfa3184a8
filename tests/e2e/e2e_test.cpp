// The cases of cases.txt, run on the simulated console and on the ROM in the DeSmuME core: every
// frame's lower screen must be exactly the expected picture, the upper screen white.
#include "key_script.h"
#include "melonds_run.h"
#include "pictures.h"
#include "retro_machine.h"
#include "sim_machine.h"
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {

struct Case {
    std::string name, keys;
    std::vector<char> pictures; // 'p' or 'w' for each frame
};

std::vector<Case> readCases() {
    std::ifstream in(std::string(VEXLO_E2E_DIR) + "/cases.txt");
    std::vector<Case> cases;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream words(line);
        Case c;
        words >> c.name >> c.keys;
        if (c.keys == "-")
            c.keys.clear();
        for (std::string run; words >> run;) {
            const auto colon = run.find(':'), dash = run.find('-');
            const int first = std::stoi(run.substr(0, std::min(colon, dash)));
            const int last =
                dash < colon ? std::stoi(run.substr(dash + 1, colon - dash - 1)) : first;
            const std::string picture = run.substr(colon + 1);
            if (first != int(c.pictures.size()) || last < first ||
                (picture != "aliased" && picture != "antialiased"))
                throw std::runtime_error("cases.txt: bad run '" + run + "' in case " + c.name);
            c.pictures.insert(c.pictures.end(), size_t(last - first + 1),
                              picture == "aliased" ? 'p' : 'w');
        }
        cases.push_back(c);
    }
    if (cases.empty())
        throw std::runtime_error("cases.txt: no cases");
    return cases;
}

enum class Target { sim, desmume, melonds };

struct Param {
    Target target;
    std::string rom; // empty for the simulation
    std::string romName;
    Case c;
};

const std::string kRom = VEXLO_ROM_PATH;
// The same demo after a loader that left the console in a mess.
const std::string kDirtyRom = VEXLO_TEST_ROMS "/dirty-loader.nds";

// How many frames after the simulation an emulator shows a frame's result: the console's own
// scan sees a key after the vertical blank of the frame it was held in, and the redraw is in the
// next frame's output.
// melonDS's harness sees each picture one frame later again, through the frontend's screenshot.
int lagOf(Target t) {
    return t == Target::sim ? 0 : t == Target::desmume ? 1 : 2;
}

const char* nameOf(Target t) {
    return t == Target::sim ? "sim" : t == Target::desmume ? "desmume" : "melonds";
}

// melonDS runs in Node.js as a whole recorded run, whose frames then stand in for a machine's.
class RecordedMelonDS : public Machine {
  public:
    RecordedMelonDS(const std::string& rom, const std::vector<uint16_t>& keys)
        : frames_(melonds::run(rom, keys)) {}
    void runFrame(uint16_t) override { ++next_; }
    const Screens& screens() const override { return frames_.at(next_ - 1); }

  private:
    std::vector<melonds::Frame> frames_;
    size_t next_ = 0;
};

std::unique_ptr<Machine> machineFor(Target t, const std::string& rom,
                                    const keyscript::KeyScript& keys, int frames) {
    if (t == Target::sim)
        return makeSimMachine();
    if (t == Target::desmume)
        return makeRetroMachine(rom);
    std::vector<uint16_t> perFrame;
    for (int f = 0; f < frames; ++f)
        perFrame.push_back(keys.keysAt(uint64_t(f)));
    return std::make_unique<RecordedMelonDS>(rom, perFrame);
}

class EndToEnd : public ::testing::TestWithParam<Param> {};

TEST_P(EndToEnd, ShowsTheExpectedPictureInEveryFrame) {
    const Param& p = GetParam();
    const keyscript::KeyScript keys = keyscript::KeyScript::parse(p.c.keys);
    const int lag = lagOf(p.target);
    std::unique_ptr<Machine> machine =
        machineFor(p.target, p.rom, keys, int(p.c.pictures.size()) + lag);
    std::string seen, want(p.c.pictures.begin(), p.c.pictures.end());
    for (int f = 0; f < int(p.c.pictures.size()) + lag; ++f) {
        machine->runFrame(keys.keysAt(uint64_t(f)));
        if (f < lag)
            continue;
        const Screens& s = machine->screens();
        const uint16_t* lower = s.data() + 256 * 192;
        seen += expected::classify(lower);
        if (seen.back() == '?') {
            const expected::Picture w =
                seen.size() - 1 < want.size() && want[seen.size() - 1] == 'w'
                    ? expected::antialiasedPicture()
                    : expected::aliasedPicture();
            ADD_FAILURE() << "frame " << f - lag << ": "
                          << expected::describeDifference(lower, w.data(), 256 * 192);
        }
        ASSERT_TRUE(
            std::all_of(s.begin(), s.begin() + 256 * 192, [](uint16_t v) { return v == 0x7FFF; }))
            << "upper screen not white in frame " << f - lag;
    }
    EXPECT_EQ(seen, want) << p.c.keys;
}

std::vector<Param> params() {
    std::vector<Param> out;
    for (const Case& c : readCases()) {
        out.push_back({Target::sim, "", "", c});
        for (Target t : {Target::desmume, Target::melonds}) {
            out.push_back({t, kRom, "", c});
            if (c.name == "initial" || c.name == "toggle-by-r" || c.name == "alternating")
                out.push_back({t, kDirtyRom, "dirty_loader_", c});
        }
    }
    return out;
}

INSTANTIATE_TEST_SUITE_P(Cases, EndToEnd, ::testing::ValuesIn(params()), [](const auto& info) {
    std::string name =
        std::string(nameOf(info.param.target)) + "_" + info.param.romName + info.param.c.name;
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
});

// Time to the first picture: complete in the second frame DeSmuME returns, and in the third that
// melonDS's frontend returns (its first is an empty picture, which the harness skips).
TEST(MelonDSStartUp, ShowsTheFirstPictureInTheThirdFrame) {
    RecordedMelonDS m(kRom, {0, 0});
    m.runFrame(0);
    EXPECT_NE(expected::classify(m.screens().data() + 256 * 192), 'p')
        << "not already in the second";
    m.runFrame(0);
    EXPECT_EQ(expected::classify(m.screens().data() + 256 * 192), 'p');
}

// Time to the first picture: complete in the second frame the core returns.
TEST(DeSmuMEStartUp, ShowsTheFirstPictureInTheSecondFrame) {
    std::unique_ptr<Machine> m = makeRetroMachine(kRom);
    m->runFrame(0);
    EXPECT_NE(expected::classify(m->screens().data() + 256 * 192), 'p')
        << "not already in the first";
    m->runFrame(0);
    EXPECT_EQ(expected::classify(m->screens().data() + 256 * 192), 'p');
}

// Beside an ARM7 that never answers, the start-up gives up on it after 120 frames and goes on.
TEST(SilentCompanion, DelaysTheFirstPictureByTheHandshakeLimitOnly) {
    std::unique_ptr<Machine> m = makeRetroMachine(VEXLO_TEST_ROMS "/silent-arm7.nds");
    int first = -1;
    for (int f = 0; f < 140 && first < 0; ++f) {
        m->runFrame(0);
        if (expected::classify(m->screens().data() + 256 * 192) == 'p')
            first = f;
    }
    EXPECT_GE(first, 115) << "the start-up did not wait for the companion";
    EXPECT_LE(first, 125) << "the start-up waited past its limit";
    m->runFrame(KEY_R);
    m->runFrame(0);
    EXPECT_EQ(expected::classify(m->screens().data() + 256 * 192), 'w')
        << "the demo runs all the same";
}

} // namespace
