// vexlo-console-bench: the console figures, in bus cycles, read from the screens of ROMs that
// time themselves with two cascaded hardware timers, in DeSmuME and in melonDS; and the time to
// the first picture in frames. Run from make bench.
#include "machine.h"
#include "nds/keys.h"
#include "nds/timing.h"
#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr uint16_t kR = KEY_R, kL = KEY_L;

struct Figures {
    bool found = false;
    uint32_t values[4] = {};
};

// Four figures of two 15-bit pixels each after the marker, in a row of the lower screen.
Figures figuresIn(const Screens& screens, int row) {
    const uint16_t* p = lowerScreen(screens) + row * kScreenWidth;
    Figures f;
    f.found = p[0] == FIGURES_MARKER;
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

// The screens after each frame of keys.
std::vector<Screens> run(const MachineKind& kind, const std::string& rom,
                         const std::vector<uint16_t>& keys) {
    std::unique_ptr<Machine> machine = kind.make(rom);
    std::vector<Screens> frames;
    for (uint16_t k : keys) {
        machine->runFrame(k);
        frames.push_back(machine->screens());
    }
    return frames;
}

// The first frame (from 1) whose lower screen is the demo's initial picture, or 0.
int firstPictureFrame(const std::vector<Screens>& frames, const Screens& picture) {
    for (size_t f = 0; f < frames.size(); ++f)
        if (std::equal(lowerScreen(picture), lowerScreen(picture) + kScreenPixels,
                       lowerScreen(frames[f])))
            return int(f) + 1;
    return 0;
}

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
    std::vector<const MachineKind*> emulators;
    for (const MachineKind& k : machineKinds())
        if (k.bootsRom)
            emulators.push_back(&k);
    const Screens initial = run(machineKind("sim"), "", {0}).back();

    struct Row {
        const char* figure;
        std::vector<std::string> values;
        const char* against;
    } rows[] = {
        {"clear, memset of 98,304 bytes",
         {},
         "floor 49,152; its 12-register bursts ~56,000 on a console"},
        {"drawNormalLine, demo segment", {}, "196 16-bit VRAM stores: 196-784"},
        {"drawAALine, demo segment", {}, "392 16-bit VRAM stores: 392-1,568"},
        {"timer read (subtracted above)", {}, ""},
        {"toggle frame, wait to wait (max)",
         {},
         "floor 50,720 (clear + anti-aliased stores); vertical blank 151,230"},
        {"idle frame, wait to wait (max)", {}, "goal under 1,000"},
        {"frames profiled / toggles", {}, ""},
        {"first picture, frame returned", {}, "goal: the 2nd"},
        {"drawNormalLine, 16 columns", {}, "16 stores: 16-64"},
        {"drawAALine, 16 columns", {}, "32 stores: 32-128"},
        {"drawNormalLine, 60,001 clipped to 256", {}, "256 stores: 256-1,024"},
        {"drawAALine, 60,001 clipped to 256", {}, "512 stores: 512-2,048"},
    };
    try {
        for (const MachineKind* emu : emulators) {
            const std::vector<Screens> bench =
                run(*emu, roms + "/bench.nds", std::vector<uint16_t>(6, 0));
            const Figures b = figuresIn(bench.back(), 0), lengths = figuresIn(bench.back(), 1);
            const Figures p =
                figuresIn(run(*emu, roms + "/profile.nds", pressEveryFifthFrame(150)).back(), 191);
            const std::vector<Screens> start = run(*emu, demo, std::vector<uint16_t>(6, 0));
            if (!b.found || !p.found || !lengths.found)
                throw std::runtime_error(std::string(emu->name) + ": no figures on the screen");
            for (int i = 0; i < 4; ++i)
                rows[i].values.push_back(number(b.values[i]));
            rows[4].values.push_back(number(p.values[0]));
            rows[5].values.push_back(number(p.values[1]));
            rows[6].values.push_back(number(p.values[2]) + " / " + number(p.values[3]));
            rows[7].values.push_back(std::to_string(firstPictureFrame(start, initial)));
            for (int i = 0; i < 4; ++i)
                rows[8 + i].values.push_back(number(lengths.values[i]));
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vexlo-console-bench: %s\n", e.what());
        return 1;
    }
    std::printf("console figures in bus cycles (33.513982 MHz), second (warm) run\n");
    std::printf("%-38s", "figure");
    for (const MachineKind* emu : emulators)
        std::printf(" %12s", emu->name);
    std::printf("   against\n");
    for (const Row& r : rows) {
        std::printf("%-38s", r.figure);
        for (const std::string& v : r.values)
            std::printf(" %12s", v.c_str());
        std::printf("   %s\n", r.against);
    }
    return 0;
}
