// vexlo-console-bench: the console figures, in bus cycles, read from the screens of ROMs that
// time themselves with two cascaded hardware timers, in DeSmuME and in melonDS; and the time to
// the first picture in frames. Run from make bench.
#include "key_script.h"
#include "melonds_run.h"
#include "retro_core.h"
#include "sim_machine.h"
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int kPixels = 256 * 192;
constexpr uint16_t kMarker = 0x2A5A;
constexpr uint16_t kR = KEY_R, kL = KEY_L;

struct Figures {
    bool found = false;
    uint32_t values[4] = {};
};

// Four figures of two 15-bit pixels each after the marker, in a row of the lower screen.
Figures figuresIn(const uint16_t* screens, int row) {
    const uint16_t* p = screens + kPixels + row * 256;
    Figures f;
    f.found = p[0] == kMarker;
    for (int i = 0; i < 4; ++i)
        f.values[i] = uint32_t(p[1 + 2 * i]) | uint32_t(p[2 + 2 * i]) << 15;
    return f;
}

// Presses R or L every fifth frame, so that the profile sees many toggles and idle frames.
std::vector<uint16_t> pressEveryFifthFrame(int frames) {
    std::vector<uint16_t> keys(size_t(frames), 0);
    for (int f = 5; f < frames; f += 5)
        keys[size_t(f)] = (f / 5) % 3 ? kR : kL;
    return keys;
}

std::vector<retro::Frame> runDeSmuME(const std::string& rom, const std::vector<uint16_t>& keys) {
    retro::Core core(retro::defaultCorePath(), rom);
    std::vector<retro::Frame> frames;
    for (uint16_t k : keys) {
        core.runFrame(k);
        frames.push_back(core.frame());
    }
    return frames;
}

// The first frame (from 1) whose lower screen is the demo's initial picture, or 0.
int firstPictureFrame(const std::vector<retro::Frame>& frames, const uint16_t* picture,
                      int framesBefore) {
    for (size_t f = 0; f < frames.size(); ++f)
        if (std::equal(picture, picture + kPixels, frames[f].data() + kPixels))
            return int(f) + 1 + framesBefore;
    return 0;
}

struct Emulator {
    const char* name;
    std::vector<retro::Frame> (*run)(const std::string&, const std::vector<uint16_t>&);
    int skippedFrames; // frames the harness consumes before its first
};

std::string number(uint32_t v) {
    std::string digits = std::to_string(v), out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i && (digits.size() - i) % 3 == 0)
            out += ',';
        out += digits[i];
    }
    return out;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: vexlo-console-bench ROM_DIR DEMO_ROM\n");
        return 2;
    }
    const std::string roms = argv[1], demo = argv[2];
    const Emulator emulators[] = {{"melonDS", melonds::run, 1}, {"DeSmuME", runDeSmuME, 0}};
    const std::unique_ptr<Machine> sim = makeSimMachine();
    const std::vector<uint16_t> initial(sim->screens().begin() + kPixels, sim->screens().end());

    struct Row {
        const char* figure;
        std::string values[2];
        const char* against;
    } rows[] = {
        {"clear, memset of 98,304 bytes",
         {},
         "floor 49,152; an 8-register stmia loop ~58,000 on a console"},
        {"drawNormalLine, demo segment", {}, "196 16-bit VRAM stores: 196-784"},
        {"drawAALine, demo segment", {}, "392 16-bit VRAM stores: 392-1,568"},
        {"timer read (subtracted above)", {}, ""},
        {"toggle frame, wait to wait (max)", {}, "vertical blank 151,230"},
        {"idle frame, wait to wait (max)", {}, "goal under 1,000"},
        {"frames profiled / toggles", {}, ""},
        {"first picture, frame returned", {}, "goal: DeSmuME 2nd, melonDS 3rd"},
    };
    try {
        for (int e = 0; e < 2; ++e) {
            const Emulator& emu = emulators[e];
            const std::vector<retro::Frame> bench =
                emu.run(roms + "/bench.nds", std::vector<uint16_t>(6, 0));
            const Figures b = figuresIn(bench.back().data(), 0);
            const std::vector<retro::Frame> profile =
                emu.run(roms + "/profile.nds", pressEveryFifthFrame(150));
            const Figures p = figuresIn(profile.back().data(), 191);
            const std::vector<retro::Frame> start = emu.run(demo, std::vector<uint16_t>(6, 0));
            if (!b.found || !p.found)
                throw std::runtime_error(std::string(emu.name) + ": no figures on the screen");
            for (int i = 0; i < 4; ++i)
                rows[i].values[e] = number(b.values[i]);
            rows[4].values[e] = number(p.values[0]);
            rows[5].values[e] = number(p.values[1]);
            rows[6].values[e] = number(p.values[2]) + " / " + number(p.values[3]);
            rows[7].values[e] =
                std::to_string(firstPictureFrame(start, initial.data(), emu.skippedFrames));
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vexlo-console-bench: %s\n", e.what());
        return 1;
    }
    std::printf("console figures in bus cycles (33.513982 MHz), second (warm) run\n");
    std::printf("%-34s %12s %12s   %s\n", "figure", emulators[0].name, emulators[1].name,
                "against");
    for (const Row& r : rows)
        std::printf("%-34s %12s %12s   %s\n", r.figure, r.values[0].c_str(), r.values[1].c_str(),
                    r.against);
    return 0;
}
