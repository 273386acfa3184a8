#include "open_machine.h"
#include <filesystem>

namespace {

std::string defaultRom(const char* argv0) {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::canonical("/proc/self/exe", ec);
    const std::filesystem::path dir =
        ec ? std::filesystem::path(argv0).parent_path() : self.parent_path();
    return (dir / ".." / "vexlo.nds").lexically_normal().string();
}

} // namespace

std::unique_ptr<Machine> openMachine(const ViewOptions& options, const char* argv0) {
    const MachineKind& kind = machineKind(options.machine);
    return kind.make(options.rom.empty() && kind.bootsRom ? defaultRom(argv0) : options.rom);
}
