/*
 * Picks the simulated console or the emulator, and finds a default ROM when none is named.
 */
#include "machine_factory.h"
#include "retro_machine.h"
#include "sim_machine.h"
#include <filesystem>

namespace {

// build/host/vexlo-view looks for build/vexlo.nds.
std::string defaultRom(const char* argv0) {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::canonical("/proc/self/exe", ec);
    const std::filesystem::path dir =
        ec ? std::filesystem::path(argv0).parent_path() : self.parent_path();
    // Purely textual: /src/build/host/../vexlo.nds becomes /src/build/vexlo.nds whether or not it
    // exists. A missing ROM is reported later, by makeRetroMachine.
    return (dir / ".." / "vexlo.nds").lexically_normal().string();
}

} // namespace

std::unique_ptr<Machine> makeMachine(const ViewOptions& options, const char* argv0) {
    if (options.sim)
        return makeSimMachine();
    return makeRetroMachine(options.rom.empty() ? defaultRom(argv0) : options.rom);
}
