// vexlo-console-bench: the console figures, in bus cycles, read from the screens of ROMs that
// time themselves with two cascaded hardware timers, in DeSmuME and in melonDS; and the time to
// the first picture in frames. Run from make bench.
#include "common/standard_streams.h"
#include "common/terminal_text.h"
#include "console/bench_rom.h"
#include "lines/rasterisers.h"
#include "machine/machine.h"
#include "nds/figures.h"
#include "nds/keys.h"
#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr uint16_t kR = KEY_R, kL = KEY_L;
// The mark of a figure that misses its target.
const std::string kMissed = "<< MISSED";

// A row of figures on the lower screen; throws if the row holds none.
const uint16_t* figuresIn(const Screens& screens, int row, const char* machine) {
    const uint16_t* p = lowerScreen(screens) + row * SCREEN_WIDTH;
    if (!holdsFigures(p))
        throw std::runtime_error(std::string(machine) + ": no figures in row " +
                                 std::to_string(row) + " of the lower screen");
    return p;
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
        if (std::equal(lowerScreen(picture), lowerScreen(picture) + SCREEN_PIXELS,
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
        std::string figure;
        std::vector<std::string> values;
        std::string against;
        // The most the figure may be, where it has a target: a figure above it is marked.
        uint32_t target = UINT32_MAX;
    };
    // A rasteriser on a segment: its row, and the range of its stores (one to four bus cycles
    // each). On the demo's segment the target is twice the stores' upper floor.
    auto drawingRow = [](const RasteriserRow& r, const BenchSegment& s, bool demo) {
        const uint32_t stores = uint32_t(r.storesPerColumn * s.visibleColumns);
        return Row{std::string(r.function) + ", " + s.name,
                   {},
                   number(stores) + " 16-bit VRAM stores: " + number(stores) + "-" +
                       number(4 * stores) + (demo ? "; target " + number(8 * stores) : ""),
                   demo ? 8 * stores : UINT32_MAX};
    };
    constexpr uint32_t kClearFloor = SCREEN_PIXELS, kClearTarget = kClearFloor * 115 / 100;
    std::vector<Row> rows = {{"clear, memset of " + number(2 * SCREEN_PIXELS) + " bytes",
                              {},
                              "floor " + number(kClearFloor) + ", target " + number(kClearTarget) +
                                  "; its 12-register bursts ~56,000 on a console",
                              kClearTarget}};
    // Where each segment's rows begin: the demo segment's beside the clear, the others' at the
    // end.
    size_t segmentRows[kBenchSegmentCount];
    auto addDrawingRows = [&](int s) {
        segmentRows[s] = rows.size();
        for (const RasteriserRow& r : kRasterisers)
            rows.push_back(drawingRow(r, kBenchSegments[s], s == 0));
    };
    addDrawingRows(0);
    const size_t timerRow = rows.size();
    rows.push_back({"timer read (subtracted above)", {}, ""});
    const size_t profileRow = rows.size();
    rows.push_back({"toggle frame, wait to wait (max)",
                    {},
                    "floor 50,720 (clear + anti-aliased stores), target 59,700; vertical blank "
                    "151,230",
                    59700});
    rows.push_back({"idle frame, wait to wait (max)", {}, "target under 1,000", 999});
    rows.push_back({"frames profiled / toggles", {}, ""});
    rows.push_back({"first picture, frame returned", {}, "target: the 2nd", 2});
    for (int s = 1; s < kBenchSegmentCount; ++s)
        addDrawingRows(s);
    try {
        for (const MachineKind* emu : emulators) {
            // Each emulator takes a while over its ROMs: said as it goes, on standard error.
            std::fprintf(stderr, "console bench: %s: the benchmark, profile and demo ROMs\n",
                         emu->name);
            const Screens bench =
                run(*emu, roms + "/bench.nds", std::vector<uint16_t>(6, 0)).back();
            const uint16_t* clear = figuresIn(bench, kBenchClearRow, emu->name);
            const Screens profiled =
                run(*emu, roms + "/profile.nds", pressEveryFifthFrame(150)).back();
            const uint16_t* profile = figuresIn(profiled, kProfileFiguresRow, emu->name);
            const std::vector<Screens> start = run(*emu, demo, std::vector<uint16_t>(6, 0));
            // A figure, marked where it is over its row's target.
            auto put = [&](size_t row, uint32_t value) {
                rows[row].values.push_back(number(value) +
                                           (value > rows[row].target ? " " + kMissed : ""));
            };
            put(0, readFigure(clear, kClearFigure));
            put(timerRow, readFigure(clear, kTimerReadFigure));
            put(profileRow, readFigure(profile, kLongestToggleFigure));
            put(profileRow + 1, readFigure(profile, kLongestIdleFigure));
            rows[profileRow + 2].values.push_back(number(readFigure(profile, kFramesFigure)) +
                                                  " / " +
                                                  number(readFigure(profile, kTogglesFigure)));
            const int first = firstPictureFrame(start, initial);
            rows[profileRow + 3].values.push_back(
                std::to_string(first) +
                (first == 0 || uint32_t(first) > rows[profileRow + 3].target ? " " + kMissed : ""));
            for (int s = 0; s < kBenchSegmentCount; ++s) {
                const uint16_t* drawn = figuresIn(bench, kBenchFirstSegmentRow + s, emu->name);
                for (int r = 0; r < kRasteriserCount; ++r)
                    put(segmentRows[s] + size_t(r), readFigure(drawn, r));
            }
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vexlo-console-bench: %s\n", e.what());
        return 1;
    }
    std::printf("console figures in bus cycles (%.6f MHz), second (warm) run\n",
                BUS_CLOCK_HZ / 1e6);
    std::printf("%-38s", "figure");
    for (const MachineKind* emu : emulators)
        std::printf(" %16s", emu->name);
    std::printf("   against\n");
    for (const Row& r : rows) {
        std::printf("%-38s", r.figure.c_str());
        for (const std::string& v : r.values)
            std::printf(" %16s", v.c_str());
        std::printf("   %s\n", r.against.c_str());
    }
    // Figures that never reached standard output (closed, a full disk) are a failure.
    try {
        flushStandardOutput();
    } catch (const std::exception& e) {
        printMessage("vexlo-console-bench", e.what());
        return 1;
    }
    return 0;
}
