// The cases of cases.txt, run on the simulated console and on the ROM in the DeSmuME core: every
// frame's lower screen must be exactly the expected picture, the upper screen white.
#include "key_script.h"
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

char pictureOn(const uint16_t* lower) {
    static const expected::Picture plain = expected::aliasedPicture();
    static const expected::Picture aa = expected::antialiasedPicture();
    if (std::equal(plain.begin(), plain.end(), lower))
        return 'p';
    if (std::equal(aa.begin(), aa.end(), lower))
        return 'w';
    return '?';
}

enum class Target { sim, desmume };

struct Param {
    Target target;
    Case c;
};

// How many frames after the simulation an emulator shows a frame's result: the console's own
// scan sees a key after the vertical blank of the frame it was held in, and the redraw is in the
// next frame's output.
int lagOf(Target t) {
    return t == Target::sim ? 0 : 1;
}

std::unique_ptr<Machine> machineFor(Target t) {
    return t == Target::sim ? makeSimMachine() : makeRetroMachine(VEXLO_ROM_PATH);
}

class EndToEnd : public ::testing::TestWithParam<Param> {};

TEST_P(EndToEnd, ShowsTheExpectedPictureInEveryFrame) {
    const Param& p = GetParam();
    const keyscript::KeyScript keys = keyscript::KeyScript::parse(p.c.keys);
    std::unique_ptr<Machine> machine = machineFor(p.target);
    const int lag = lagOf(p.target);
    std::string seen, want(p.c.pictures.begin(), p.c.pictures.end());
    for (int f = 0; f < int(p.c.pictures.size()) + lag; ++f) {
        machine->runFrame(keys.keysAt(uint64_t(f)));
        if (f < lag)
            continue;
        const Screens& s = machine->screens();
        const uint16_t* lower = s.data() + 256 * 192;
        seen += pictureOn(lower);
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
    for (const Case& c : readCases())
        for (Target t : {Target::sim, Target::desmume})
            out.push_back({t, c});
    return out;
}

INSTANTIATE_TEST_SUITE_P(Cases, EndToEnd, ::testing::ValuesIn(params()), [](const auto& info) {
    std::string name =
        std::string(info.param.target == Target::sim ? "sim_" : "desmume_") + info.param.c.name;
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
});

// Time to the first picture: complete in the second frame the core returns.
TEST(DeSmuMEStartUp, ShowsTheFirstPictureInTheSecondFrame) {
    std::unique_ptr<Machine> m = makeRetroMachine(VEXLO_ROM_PATH);
    m->runFrame(0);
    EXPECT_NE(pictureOn(m->screens().data() + 256 * 192), 'p') << "not already in the first";
    m->runFrame(0);
    EXPECT_EQ(pictureOn(m->screens().data() + 256 * 192), 'p');
}

} // namespace
