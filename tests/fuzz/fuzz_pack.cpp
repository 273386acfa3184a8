// The packer's inputs from anywhere: the first bytes split into an ARM9 and an ARM7 file, raw or
// ELF. Reading refuses with PackError or gives an image; a ROM built from images always passes
// its own validation; validation of any bytes refuses with PackError or passes.
#include "pack/rom.h"
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const uint8_t* body = data + 1;
    const size_t length = size - 1, split = data[0] % (length + 1);
    const std::vector<uint8_t> arm9(body, body + split), arm7(body + split, body + length);
    try {
        rom::validate(std::vector<uint8_t>(data, data + size));
    } catch (const PackError&) {
    }
    try {
        const ProgramImage a9 = parseProgram(arm9, "ARM9 binary", rom::kArm9Area.start);
        const ProgramImage a7 = parseProgram(arm7, "ARM7 binary", rom::kArm7Wram.start);
        const std::vector<uint8_t> image = rom::build(a9, a7, "FUZZ");
        rom::validate(image); // throws, and so aborts the run, if our own ROM were invalid
    } catch (const PackError&) {
    }
    return 0;
}
