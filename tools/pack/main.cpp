// vexlo-pack: the ARM9 and ARM7 programs (ELF executables or raw binaries) into one ROM file.
#include "output_file.h"
#include "rom.h"
#include <CLI/CLI.hpp>
#include <cstdio>

int main(int argc, char** argv) {
    CLI::App app{"vexlo-pack: write a Nintendo DS ROM from an ARM9 and an ARM7 program"};
    std::string arm9Path, arm7Path, outPath, title = "VEXLO";
    app.add_option("--arm9", arm9Path, "ARM9 ELF executable, or raw binary loaded at 0x02000000")
        ->required();
    app.add_option("--arm7", arm7Path, "ARM7 ELF executable, or raw binary loaded at 0x037F8000")
        ->required();
    app.add_option("-o,--output", outPath, "ROM file to write")->required();
    app.add_option("--title", title, "header title, at most 12 ASCII characters (default VEXLO)");
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "vexlo-pack: %s\n", e.what());
        return 2;
    }
    try {
        // The output is opened first: an unwritable path is refused before anything is read,
        // and nothing is left behind on any refusal.
        OutputFile out(outPath);
        const ProgramImage arm9 = readProgram(arm9Path, "ARM9 binary", rom::kArm9Area.start);
        const ProgramImage arm7 = readProgram(arm7Path, "ARM7 binary", rom::kArm7Wram.start);
        const std::vector<uint8_t> image = rom::build(arm9, arm7, title);
        out.write(image.data(), image.size());
        out.commit();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vexlo-pack: %s\n", e.what());
        return 1;
    }
    return 0;
}
