#include "open_machine.h"
#include <filesystem>

namespace {

// The ROM this build makes (each preset makes its own), else the one beside the build folder.
std::string defaultRom([[maybe_unused]] const char* argv0) {
#ifdef VEXLO_DEFAULT_ROM
    return VEXLO_DEFAULT_ROM;
#else
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::canonical("/proc/self/exe", ec);
    const std::filesystem::path dir =
        ec ? std::filesystem::path(argv0).parent_path() : self.parent_path();
    return (dir / ".." / "vexlo.nds").lexically_normal().string();
#endif
}

} // namespace

std::string romPath(const ViewOptions& options, const char* argv0) {
    const MachineKind& kind = machineKind(options.machine);
    return options.rom.empty() && kind.bootsRom ? defaultRom(argv0) : options.rom;
}

std::unique_ptr<Machine> openMachine(const ViewOptions& options, const char* argv0) {
    const std::string rom = romPath(options, argv0);
    // The hint is for the ROM this build makes, not for a ROM a user named.
    if (options.rom.empty() && !rom.empty() && !std::filesystem::exists(rom))
        throw std::runtime_error("no ROM at " + rom +
                                 " (build it with 'make build', or pass --machine sim)");
    return machineKind(options.machine).make(rom);
}
