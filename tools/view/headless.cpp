/*
 * Runs a machine for a set number of frames with no window, giving each frame its keys and touch
 * from the key script and its screens to the checkpoints. Expected pictures are loaded before the
 * machine opens, so a bad one costs no emulation. The last screens go to the outputs, and the
 * checkpoints give the exit status.
 */
#include "headless.h"
#include "checkpoints.h"
#include "common/interrupt.h"
#include "open_machine.h"
#include "run_outputs.h"
#include <chrono>
#include <cstdio>
#include <memory>

namespace {

// A slow machine (an emulator on a ROM it runs slowly) says how far it has got this often.
constexpr std::chrono::seconds kProgressEvery{5};

} // namespace

int runHeadless(const ViewOptions& options, const char* argv0) {
    RunOutputs outputs(options, romPath(options, argv0));
    std::vector<Checkpoint> expect;
    for (const std::string& text : options.expect)
        expect.push_back(parseCheckpoint(text));
    Checkpoints checkpoints(std::move(expect), options.writeExpected, options.diffDir,
                            options.scale ? options.scale : 1);
    std::unique_ptr<Machine> machine = openMachine(options, argv0);
    const auto start = std::chrono::steady_clock::now();
    auto next = start + kProgressEvery;
    for (int64_t frame = 0; frame < options.frames; ++frame) {
        // Throwing here leaves before outputs.write, so an interrupted run does not reach it.
        throwIfInterrupted();
        const uint64_t at = uint64_t(frame);
        machine->runFrame(options.keys.keysAt(at), options.keys.touchAt(at),
                          options.keys.touchAt(at + 1));
        if (!checkpoints.empty())
            checkpoints.after(at, machine->screens());
        if (const auto now = std::chrono::steady_clock::now(); now >= next) {
            std::fprintf(stderr, "vexlo-view: %lld of %lld frames after %.0f s\n",
                         static_cast<long long>(frame + 1), static_cast<long long>(options.frames),
                         std::chrono::duration<double>(now - start).count());
            // Counted from now, so one very slow frame brings one line, not a burst of overdue
            // ones.
            next = now + kProgressEvery;
        }
    }
    outputs.write(machine->screens());
    return checkpoints.status();
}
