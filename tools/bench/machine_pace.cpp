// vexlo-machine-bench: what one frame costs on every machine of the table, on the ROM, the way
// the viewer runs it: the start (the machine made and its first frame) apart, then milliseconds
// a frame over the frames after it, R or L pressed once a second. Run from make bench.
//   vexlo-machine-bench ROM [FRAMES]
#include "common/standard_streams.h"
#include "common/terminal_text.h"
#include "machine/machine.h"
#include "nds/io.h"
#include "nds/keys.h"
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

namespace {

// What a frame may cost headless, on average; and at worst, the console's frame time, within which
// a window shows every frame in its time.
constexpr double kTargetMs = 5;
constexpr double kWorstTargetMs = 1000 / FRAMES_PER_SECOND;

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

struct Pace {
    double startMs, meanMs, medianMs, worstMs;
};

Pace measure(const MachineKind& kind, const std::string& rom, int frames) {
    const Clock::time_point begun = Clock::now();
    std::unique_ptr<Machine> machine = kind.make(rom);
    machine->runFrame(0);
    const double startMs = msSince(begun);
    std::vector<double> each;
    const Clock::time_point all = Clock::now();
    for (int f = 1; f <= frames; ++f) {
        const Clock::time_point t = Clock::now();
        machine->runFrame(f % 60 == 0 ? ((f / 60) % 2 ? KEY_R : KEY_L) : 0);
        each.push_back(msSince(t));
    }
    const double total = msSince(all);
    std::sort(each.begin(), each.end());
    return {startMs, total / frames, each[each.size() / 2], each.back()};
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: vexlo-machine-bench ROM [FRAMES]\n");
        return 2;
    }
    const std::string rom = argv[1];
    int frames = 600;
    if (argc == 3) {
        char* end = nullptr;
        const long n = std::strtol(argv[2], &end, 10);
        if (end == argv[2] || *end != '\0' || n < 1 || n > 1000000) {
            std::fprintf(stderr, "vexlo-machine-bench: FRAMES must be a whole number from 1 to "
                                 "1000000\n");
            return 2;
        }
        frames = int(n);
    }
    std::printf("Milliseconds a frame on each machine, %d frames after the first, R or L once a "
                "second (targets: at most %.0f ms a frame headless on average, and at worst the "
                "%.2f ms a window at the console's %.2f frames a second has for each)\n",
                frames, kTargetMs, kWorstTargetMs, FRAMES_PER_SECOND);
    std::printf("%-10s %10s %10s %10s %10s\n", "machine", "start ms", "mean ms", "median ms",
                "worst ms");
    int status = 0;
    for (const MachineKind& kind : machineKinds()) {
        std::fflush(stdout);
        try {
            const Pace p = measure(kind, rom, frames);
            const std::string missed = std::string(p.meanMs > kTargetMs ? " mean" : "") +
                                       (p.worstMs > kWorstTargetMs ? " worst" : "");
            std::printf("%-10s %10.1f %10.3f %10.3f %10.2f%s\n", kind.name, p.startMs, p.meanMs,
                        p.medianMs, p.worstMs,
                        missed.empty() ? "" : ("  << MISSED:" + missed).c_str());
        } catch (const std::exception& e) {
            std::printf("%-10s %s\n", kind.name, e.what());
            status = 1;
        }
    }
    // Figures that never reached standard output (closed, a full disk) are a failure.
    try {
        flushStandardOutput();
    } catch (const std::exception& e) {
        printMessage("vexlo-machine-bench", e.what());
        return 1;
    }
    return status;
}
